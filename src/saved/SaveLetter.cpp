#include "saved/SaveCommands.h"

#include "letter/Paths.h"
#include "saved/SaveCheck.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"

namespace mirelo {

namespace {

QString noPatientNumberMessage()
{
    return QStringLiteral("患者番号が入力されていません");
}

} // namespace

Result<void> checkLetterForSave(const Letter &letter, const RunContext &state)
{
    const QByteArray &number = letter.patientNumber;
    // Without a number the letter would be saved as "-<month><day>.mrl",
    // which belongs to no patient.
    if (number.isEmpty())
        return Failure(noPatientNumberMessage());
    if (Result<void> named = checkSavedName(number, fs::nameRules(nativePath(saveFolderPath(state.workFolder))));
        !named)
        return named;
    // A letter that would read back otherwise is not written, and the export
    // stays: it may be the only whole copy.
    return checkReadsBack(letter);
}

Result<LetterFileSave> letterFileSave(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                      const OpenedLetter &opened)
{
    if (const Result<void> taken = checkLetterForSave(letter, state); !taken)
        return taken.failure();
    const QByteArray &number = letter.patientNumber;

    const QDate today = state.today;
    LetterFileSave save;
    save.folder = nativePath(saveFolderPath(state.workFolder));
    save.path = nativePath(savedLetterPath(state.workFolder, number, today.month(), today.day()));
    save.bytes = writeSavedLetter(letter);
    save.patientNumber = number;
    save.today = today;
    save.replaceTodays = todays == TodaysLetter::Replace;
    save.handedOverFile = state.commandLineFile;
    save.opened = opened;
    return save;
}

Result<QStringList> saveLetter(const Letter &letter, const RunContext &state, TodaysLetter todays,
                               const OpenedLetter &opened)
{
    const Result<LetterFileSave> save = letterFileSave(letter, state, todays, opened);
    if (!save)
        return save.failure();
    // A letter that did not reach the disk whole is reported, and the
    // command-line file stays, so the save can be given again.
    return saveLetterFile(*save);
}

} // namespace mirelo
