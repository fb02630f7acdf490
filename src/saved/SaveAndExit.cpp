#include "SaveCommands.h"

#include "Paths.h"
#include "SaveCheck.h"
#include "SavedLetter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace mirelo {

namespace {

QString folderNotCreatedMessage() { return QStringLiteral("保存フォルダが作成できません"); }
QString notWrittenMessage() { return QStringLiteral("保存ファイルに書き込めません"); }
QString tempNotDeletedMessage() { return QStringLiteral("一時ファイル削除できません"); }

// The patient number comes from outside and becomes part of the file name.
// Whatever it holds, the save writes only into the save folder: a name that
// would lead elsewhere (a separator in it, or a number that names a folder)
// is treated like a name the file system cannot open. The check looks at the
// native path, as the file system will see it, and takes "/" and "\" as
// separators on every platform.
bool staysInSaveFolder(const QString &file, const QString &saveFolder, const QByteArray &patientNumber)
{
    if (patientNumber == "." || patientNumber == "..")
        return false;
    const QString prefix = saveFolder + nativePath(dirSeparator());
    if (!file.startsWith(prefix))
        return false;
    const QStringView name = QStringView(file).sliced(prefix.size());
    return !name.contains(u'/') && !name.contains(u'\\');
}

// The new file is written beside the old one and replaces it in one step at
// commit, so a failed write leaves the old letter as it was.
std::unique_ptr<QSaveFile> openForWriting(const QString &path, bool nameUsable)
{
    if (!nameUsable)
        return nullptr;
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return nullptr;
    return file;
}

// The name holds no year, and month and day run together (1 November and
// 11 January both give 111), so today's name can belong to a letter of
// another day. Such a letter is moved aside, never replaced: its new name
// keeps the patient's prefix, so the open dialog still lists it, and adds its
// own date with the year (123-111.20261101.mrl, then 123-111.20261101-2.mrl
// and so on). A letter written today is replaced as usual.
bool keepLetterOfAnotherDay(const QString &path, const Date &today)
{
    const QFileInfo old(path);
    if (!old.exists())
        return true;
    const QDate written = old.lastModified().date();
    if (written == QDate(today.year, today.month, today.day))
        return true;

    QString stem = old.fileName();
    if (stem.endsWith(QLatin1String(".mrl")))
        stem.chop(4);
    const QString base = old.dir().filePath(stem + u'.' + written.toString(QStringLiteral("yyyyMMdd")));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + QLatin1String(".mrl")
                                     : base + u'-' + QString::number(n) + QLatin1String(".mrl");
        if (QFileInfo::exists(aside))
            continue;
        // rename never replaces an existing file.
        if (QFile::rename(path, aside))
            return true;
        if (!QFileInfo::exists(aside))
            return false;
    }
    return false;
}

// Writes the bytes and puts the new file in place of the old one, only when
// every byte reached the file. A short write (a full disk, a size limit) can
// go unreported by write() and commit(), so the flush and the size on disk
// are checked before the commit; on any failure the new file is dropped and
// the old one stays.
bool writeWhole(QSaveFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

void saveAndExit(LetterContext &ctx)
{
    // A letter that would read back otherwise is not written, and the export
    // stays: it may be the only whole copy.
    if (!savedLetterReadsBack(ctx))
        return;

    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    const Date today = ctx.state.today;
    const QString path = nativePath(savedLetterPath(ctx.state.workFolder, number, today.month, today.day));
    const QString saveFolder = nativePath(ctx.state.workFolder + "mirelo");
    const bool nameUsable = staysInSaveFolder(path, saveFolder, number);

    std::unique_ptr<QSaveFile> file = openForWriting(path, nameUsable);
    if (!file) {
        // Only the last folder is made; one that exists already is a failure too.
        if (!QDir().mkdir(saveFolder)) {
            ctx.host.showMessage(folderNotCreatedMessage());
            return;
        }
        file = openForWriting(path, nameUsable);
        if (!file) {
            ctx.host.showMessage(notWrittenMessage());
            return;
        }
    }

    if (!keepLetterOfAnotherDay(path, today)) {
        file->cancelWriting();
        ctx.host.showMessage(notWrittenMessage());
        return;
    }

    // A letter that did not reach the disk whole is reported, and the window
    // and the command-line file stay, so the save can be given again.
    if (!writeWhole(*file, writeSavedLetter(ctx.fields))) {
        ctx.host.showMessage(notWrittenMessage());
        return;
    }

    if (!ctx.state.commandLineFile.isEmpty() && !QFile::remove(ctx.state.commandLineFile))
        ctx.host.showMessage(tempNotDeletedMessage());
    ctx.host.closeMainWindow();
}

} // namespace mirelo
