#include "startup/StartUp.h"

#include "import/Import.h"
#include "letter/Letter.h"
#include "letter/LetterError.h"
#include "saved/SaveCommands.h"
#include "saved/SaveGuards.h"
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

std::optional<TodaysLetter> confirmSave(LetterContext &ctx, const LetterOrigin &origin)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);
    if (savesUnderAnotherPatient(number, origin)) {
        const QString typed = codec::decode(number);
        QString loaded = codec::decode(origin.patientNumber);
        if (!origin.patientName.isEmpty())
            loaded += QStringLiteral("（%1）").arg(codec::decode(origin.patientName));
        Question q;
        q.text = QStringLiteral("ファイル名 %1 は読み込んだ患者 %2 と違います。\n"
                                "この内容をファイル名 %1 で保存しますか？")
                     .arg(typed.isEmpty() ? QStringLiteral("（空欄）") : typed, loaded);
        q.answers = {QStringLiteral("保存する"), QStringLiteral("キャンセル")};
        q.safeDefault = 1;
        q.wayBack = 1;
        if (ctx.host.ask(q) != 0)
            return std::nullopt;
    }
    const std::optional<QString> todays =
        todaysLetterWrittenElsewhere(number, ctx.state.workFolder, ctx.state.today, origin);
    if (!todays)
        return TodaysLetter::Replace;
    Question q;
    q.text = QStringLiteral("本日の %1 はすでにあります。\n"
                            "両方残すと、前の文書は日付を付けた名前で残ります。")
                 .arg(*todays);
    q.answers = {QStringLiteral("両方残す"), QStringLiteral("置き換える"), QStringLiteral("キャンセル")};
    q.safeDefault = 0;
    q.wayBack = 2;
    switch (ctx.host.ask(q)) {
    case 0: return TodaysLetter::Keep;
    case 1: return TodaysLetter::Replace;
    default: return std::nullopt;
    }
}

void saveAndExit(LetterContext &ctx, TodaysLetter todays)
{
    const SaveOutcome outcome = saveLetter(letterOf(ctx.fields), ctx.state, todays);
    for (const QString &message : outcome.messages)
        ctx.host.showMessage(message);
    if (outcome.saved)
        ctx.host.closeMainWindow();
}

std::optional<QString> openSavedLetter(LetterContext &ctx)
{
    const std::optional<QString> chosen =
        ctx.host.chooseSavedLetter(openDialogSetup(ctx.fields.text(Field::PatientNumber), ctx.state.workFolder));
    if (!chosen)
        return std::nullopt;
    // The letter being written is emptied only once the chosen file has been
    // read whole: a cancel or an unreadable file leaves it as it was.
    const OpenOutcome opened = openSavedLetter(*chosen, ctx.state.today);
    if (opened.failure != ReadFailure::None) {
        ctx.host.showMessage(unknownFileMessage());
        return std::nullopt;
    }
    showLetter(ctx.fields, opened.read.letter);
    if (opened.read.error)
        throw LetterError(*opened.read.error);
    return chosen;
}

} // namespace mirelo
