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

void saveAndExit(LetterContext &ctx, TodaysLetter todays)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    // Without a number the letter would be saved as "-<month><day>.mrl",
    // which belongs to no patient.
    if (number.isEmpty()) {
        ctx.host.showMessage(noPatientNumberMessage());
        return;
    }
    if (const QString problem = savedNameProblem(number); !problem.isEmpty()) {
        ctx.host.showMessage(problem);
        return;
    }
    // A letter that would read back otherwise is not written, and the export
    // stays: it may be the only whole copy.
    if (!savedLetterReadsBack(ctx))
        return;

    const Date today = ctx.state.today;
    LetterFileSave save;
    save.folder = nativePath(saveFolderPath(ctx.state.workFolder));
    save.path = nativePath(savedLetterPath(ctx.state.workFolder, number, today.month, today.day));
    save.bytes = writeSavedLetter(ctx.fields);
    save.today = QDate(today.year, today.month, today.day);
    save.replaceTodays = todays == TodaysLetter::Replace;
    save.handedOverFile = ctx.state.commandLineFile;

    // A letter that did not reach the disk whole is reported, and the window
    // and the command-line file stay, so the save can be given again.
    const SaveOutcome outcome = saveLetterFile(save);
    for (const QString &message : outcome.messages)
        ctx.host.showMessage(message);
    if (outcome.saved)
        ctx.host.closeMainWindow();
}

} // namespace mirelo
