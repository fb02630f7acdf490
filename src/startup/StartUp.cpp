#include "startup/StartUp.h"

#include "import/Import.h"
#include "letter/Letter.h"
#include "letter/LetterError.h"
#include "settings/Settings.h"
#include "letter/TextCodec.h"

namespace mirelo {

namespace {

// The settings into the window's fields: every pick list holds the built-in
// items and the settings' own, the first hospital and the first physician are
// shown, and the clinic's particulars are filled.
void applyClinic(LetterFields &fields, WindowState &state, const Clinic &clinic)
{
    for (Field f : {Field::ReferralHospital, Field::Department, Field::ReferralDoctor, Field::Purpose,
                    Field::PhysicianName}) {
        fields.clearItems(f);
        for (const QByteArray &item : clinic.lists.items(f))
            fields.appendItem(f, item);
    }
    fields.showItem0(Field::ReferralHospital);
    fields.showItem0(Field::PhysicianName);
    for (const QByteArray &line : clinic.address)
        fields.appendLine(Field::ClinicAddress, line);
    fields.caretToStart(Field::ClinicAddress);
    fields.setText(Field::ClinicName, clinic.name);
    fields.setText(Field::WorkFolderDisplay, clinic.workFolder);
    state.workFolder = clinic.workFolder;
}

} // namespace

void startUp(LetterContext &ctx, const QStringList &arguments)
{
    applyClinic(ctx.fields, ctx.state, loadSettings());
    ctx.state.today = ctx.host.today();
    ctx.fields.setText(Field::LetterDate, letterDateText(ctx.state.today));
    ctx.state.commandLineFile.clear();
    const QString first = arguments.value(0);
    if (!first.isEmpty()) {
        ctx.state.commandLineFile = first;
        // Only the fields the import replaces are shown, so its base needs
        // nothing but the number.
        Letter base;
        base.patientNumber = ctx.fields.text(Field::PatientNumber);
        const ImportOutcome imported = importExportFile(first, base, ctx.state.today, true);
        if (imported.failure != ReadFailure::None) {
            ctx.host.showMessage(noExportMessage());
            return;
        }
        showLetter(ctx.fields, imported.read.letter, importedFields());
        if (imported.read.error)
            throw LetterError(*imported.read.error);
    }
}

bool importByNumber(LetterContext &ctx)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    if (number.isEmpty())
        throw LetterError(noPatientNumberError());
    Letter base;
    base.patientNumber = number;
    const ImportOutcome imported = importByNumber(number, ctx.state.workFolder, base, ctx.state.today,
                                                  !ctx.state.commandLineFile.isEmpty());
    if (imported.failure != ReadFailure::None) {
        ctx.host.showMessage(noExportMessage());
        return false;
    }
    showLetter(ctx.fields, imported.read.letter, importedFields());
    if (imported.read.error)
        throw LetterError(*imported.read.error);
    return true;
}

} // namespace mirelo
