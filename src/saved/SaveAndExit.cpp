#include "saved/SaveCommands.h"

#include "letter/AtomicFile.h"
#include "letter/Names.h"
#include "letter/Paths.h"
#include "saved/SaveCheck.h"
#include "saved/SavedLetter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace mirelo {

namespace {

QString folderNotCreatedMessage()
{
    return QStringLiteral("保存フォルダが作成できません");
}
QString tempNotDeletedMessage()
{
    return QStringLiteral("一時ファイル削除できません");
}
QString noPatientNumberMessage()
{
    return QStringLiteral("患者番号が入力されていません");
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

// Moves the saved letter at `path` aside under a name of its own: the name
// keeps the patient's prefix, so the open dialog still lists it, and adds the
// date it was written with the year (123-111.20261101.mrl, then
// 123-111.20261101-2.mrl and so on). Never replaces a file; false when the
// letter could not be moved. The name is moved, never what a link points at.
bool moveLetterAside(const QString &path, const QDate &written)
{
    const QFileInfo old(path);
    const QString extension = u'.' + savedLetterExtension();
    QString stem = old.fileName();
    if (stem.endsWith(extension))
        stem.chop(extension.size());
    const QString base = old.dir().filePath(stem + u'.' + written.toString(QStringLiteral("yyyyMMdd")));
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = n == 1 ? base + extension : base + u'-' + QString::number(n) + extension;
        if (nameKind(aside) == NameKind::Absent)
            return renameName(path, aside);
    }
    return false;
}

// Makes room for the new letter under today's name. The name holds no year,
// and month and day run together (1 November and 11 January both give 111),
// so today's name can belong to a letter of another day. Such a letter is
// moved aside, never replaced; a letter written today is replaced, unless the
// physician chose to keep it. Anything else under today's name that is not a
// folder (a link, a FIFO) is moved aside the same way, dated today, so the
// save never writes through a link to a place outside the save folder.
bool makeRoom(const QString &path, const Date &today, TodaysLetter todays)
{
    const NameKind kind = nameKind(path);
    if (kind == NameKind::Absent)
        return true;
    const QDate todayDate(today.year, today.month, today.day);
    const QDate written = kind == NameKind::RegularFile ? QFileInfo(path).lastModified().date() : todayDate;
    if (kind == NameKind::RegularFile && written == todayDate && todays == TodaysLetter::Replace)
        return true;
    return moveLetterAside(path, written);
}

} // namespace

QString savedLetterNotWrittenMessage()
{
    return QStringLiteral("保存ファイルに書き込めません");
}

SaveOutcome saveLetter(const Letter &letter, const WindowState &state, TodaysLetter todays)
{
    const QByteArray &number = letter.patientNumber;
    // Without a number the letter would be saved as "-<month><day>.mrl",
    // which belongs to no patient.
    if (number.isEmpty())
        return {false, {noPatientNumberMessage()}};
    // A letter that would read back otherwise is not written, and the export
    // stays: it may be the only whole copy.
    if (const QString problems = savedLetterProblems(letter); !problems.isEmpty())
        return {false, {problems}};

    const Date today = state.today;
    const QString path = nativePath(savedLetterPath(state.workFolder, number, today.month, today.day));
    const QString saveFolder = nativePath(saveFolderPath(state.workFolder));
    const bool nameUsable = isPlainFileName(number);

    std::unique_ptr<AtomicFile> file = openForWriting(path, nameUsable);
    if (!file) {
        // Only the last folder is made; one that exists already is a failure too.
        if (!QDir().mkdir(saveFolder))
            return {false, {folderNotCreatedMessage()}};
        file = openForWriting(path, nameUsable);
        if (!file)
            return {false, {savedLetterNotWrittenMessage()}};
    }

    // The new letter is whole on disk before anything under today's name is
    // moved, and it takes the name in one rename. A letter that did not reach
    // the disk whole is reported, and the window and the command-line file
    // stay, so the save can be given again.
    if (!file->write(writeSavedLetter(letter)) || !file->finish() || !makeRoom(path, today, todays)
        || !file->commit())
        return {false, {savedLetterNotWrittenMessage()}};

    SaveOutcome saved{true, {}};
    if (!state.commandLineFile.isEmpty() && !QFile::remove(state.commandLineFile))
        saved.messages << tempNotDeletedMessage();
    return saved;
}

} // namespace mirelo
