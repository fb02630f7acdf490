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

QString letterSaveRefusal(const Letter &letter)
{
    const QByteArray &number = letter.patientNumber;
    // Without a number the letter would be saved as "-<month><day>.mrl",
    // which belongs to no patient.
    if (number.isEmpty())
        return noPatientNumberMessage();
    if (const QString problem = savedNameProblem(number); !problem.isEmpty())
        return problem;
    // A letter that would read back otherwise is not written, and the export
    // stays: it may be the only whole copy.
    return savedLetterProblems(letter);
}

SaveOutcome saveLetter(const Letter &letter, const RunContext &state, TodaysLetter todays, const OpenedLetter &opened)
{
    if (const QString refusal = letterSaveRefusal(letter); !refusal.isEmpty())
        return {false, {refusal}};
    const QByteArray &number = letter.patientNumber;

    const Date today = state.today;
    LetterFileSave save;
    save.folder = nativePath(saveFolderPath(state.workFolder));
    save.path = nativePath(savedLetterPath(state.workFolder, number, today.month, today.day));
    save.bytes = writeSavedLetter(letter);
    save.patientNumber = number;
    save.today = QDate(today.year, today.month, today.day);
    save.replaceTodays = todays == TodaysLetter::Replace;
    save.handedOverFile = state.commandLineFile;
    save.opened = opened;
    // A letter that did not reach the disk whole is reported, and the
    // command-line file stays, so the save can be given again.
    return saveLetterFile(save);
}

} // namespace mirelo
