#include "SaveCommands.h"

#include "LetterAside.h"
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
// another day. Such a letter is moved aside, never replaced. A letter written
// today is replaced as usual.
bool keepLetterOfAnotherDay(const QString &path, const Date &today)
{
    const QFileInfo old(path);
    if (!old.exists())
        return true;
    const QDate written = old.lastModified().date();
    if (written == QDate(today.year, today.month, today.day))
        return true;
    return moveLetterAside(path, written);
}

// Writes the bytes and puts the new file in place of the old one, only when
// every byte reached the file. write() only fills Qt's buffer; a short write
// to the disk (a full disk, a size limit) shows in flush(), which commit()
// would not report, so flush() is the check that matters. On any failure the
// new file is dropped and the old one stays.
bool writeWhole(QSaveFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
    const QString saveFolder = nativePath(saveFolderPath(ctx.state.workFolder));
    const bool nameUsable = isPlainFileName(number);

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
