#include "SaveCommands.h"

#include "AtomicFile.h"
#include "Paths.h"
#include "SavedLetter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace mirelo {

namespace {

QString folderNotCreatedMessage() { return QStringLiteral("保存フォルダが作成できません"); }
QString notWrittenMessage() { return QStringLiteral("保存ファイルに書き込めません"); }
QString tempNotDeletedMessage() { return QStringLiteral("一時ファイル削除できません"); }
QString noPatientNumberMessage() { return QStringLiteral("患者番号が入力されていません"); }

// A control character (a NUL above all) cuts or garbles the name the file
// system sees.
bool holdsControlCharacter(const QByteArray &number)
{
    return std::any_of(number.begin(), number.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}

// The patient number comes from outside and becomes part of the file name.
// Whatever it holds, the save writes only into the save folder: a name that
// would lead elsewhere (a separator in it, or a number that names a folder)
// or that the file system would cut (a control character) is treated like a
// name the file system cannot open. The check looks at the native path, as
// the file system will see it, and takes "/" and "\" as separators on every
// platform.
bool staysInSaveFolder(const QString &file, const QString &saveFolder, const QByteArray &patientNumber)
{
    if (patientNumber == "." || patientNumber == ".." || holdsControlCharacter(patientNumber))
        return false;
    const QString prefix = saveFolder + nativePath(dirSeparator());
    if (!file.startsWith(prefix))
        return false;
    const QStringView name = QStringView(file).sliced(prefix.size());
    return !name.contains(u'/') && !name.contains(u'\\');
}

// The new letter is written under a temporary name beside today's name; a
// temporary file that a killed save left there is removed first. A folder
// under today's name is a name the letter cannot take.
std::unique_ptr<AtomicFile> openForWriting(const QString &path, bool nameUsable)
{
    if (!nameUsable || nameKind(path) == NameKind::Folder)
        return nullptr;
    removeLeftTemporaryFiles(path);
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open())
        return nullptr;
    return file;
}

// The name holds no year, and month and day run together (1 November and
// 11 January both give 111), so today's name can belong to a letter of
// another day. Such a letter is moved aside, never replaced: its new name
// keeps the patient's prefix, so the open dialog still lists it, and adds its
// own date with the year (123-111.20261101.mrl, then 123-111.20261101-2.mrl
// and so on). A letter written today is replaced as usual. Anything else
// under today's name that is not a folder (a link, a FIFO) is moved aside the
// same way, dated today, so the save never writes through a link
// to a place outside the save folder.
bool keepLetterOfAnotherDay(const QString &path, const Date &today)
{
    const NameKind kind = nameKind(path);
    if (kind == NameKind::Absent)
        return true;
    const QDate todayDate(today.year, today.month, today.day);
    const QFileInfo old(path);
    const QDate written = kind == NameKind::RegularFile ? old.lastModified().date() : todayDate;
    if (kind == NameKind::RegularFile && written == todayDate)
        return true;

    QString stem = old.fileName();
    if (stem.endsWith(QLatin1String(".mrl")))
        stem.chop(4);
    const QString base = old.dir().filePath(stem + u'.' + written.toString(QStringLiteral("yyyyMMdd")));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + QLatin1String(".mrl")
                                     : base + u'-' + QString::number(n) + QLatin1String(".mrl");
        if (nameKind(aside) != NameKind::Absent)
            continue;
        // The name is moved, never what a link points at.
        return renameName(path, aside);
    }
    return false;
}

} // namespace

void saveAndExit(LetterContext &ctx)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    // Without a number the letter would be saved as "-<month><day>.mrl",
    // which belongs to no patient.
    if (number.isEmpty()) {
        ctx.host.showMessage(noPatientNumberMessage());
        return;
    }
    const Date today = ctx.state.today;
    const QString path = nativePath(savedLetterPath(ctx.state.workFolder, number, today.month, today.day));
    const QString saveFolder = nativePath(ctx.state.workFolder + "mirelo");
    const bool nameUsable = staysInSaveFolder(path, saveFolder, number);

    std::unique_ptr<AtomicFile> file = openForWriting(path, nameUsable);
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

    // The new letter is whole on disk before anything under today's name is
    // moved, and it takes the name in one rename. A letter that did not reach
    // the disk whole is reported, and the window and the command-line file
    // stay, so the save can be given again.
    if (!file->write(writeSavedLetter(ctx.fields)) || !file->finish() || !keepLetterOfAnotherDay(path, today)
        || !file->commit()) {
        ctx.host.showMessage(notWrittenMessage());
        return;
    }

    if (!ctx.state.commandLineFile.isEmpty() && !QFile::remove(ctx.state.commandLineFile))
        ctx.host.showMessage(tempNotDeletedMessage());
    ctx.host.closeMainWindow();
}

} // namespace mirelo
