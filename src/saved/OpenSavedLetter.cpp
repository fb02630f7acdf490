#include "saved/SaveCommands.h"

#include "letter/Names.h"
#include "letter/Paths.h"
#include "saved/SaveFolder.h"
#include "saved/SavedLetter.h"
#include "letter/TextCodec.h"
#include "letter/TextFile.h"

namespace mirelo {

namespace {

// Every field a saved letter fills. The pick lists keep their items and the
// work-folder display is not touched.
void emptyLetter(LetterFields &fields)
{
    for (Field f : {Field::PatientNumber, Field::LetterDate, Field::PatientName, Field::BirthDate, Field::Address,
                    Field::Sex, Field::Age, Field::ClinicName, Field::ReferralHospital, Field::Purpose,
                    Field::Department, Field::ReferralDoctor, Field::PhysicianName})
        fields.setText(f, QByteArray());
    for (Field f : {Field::Diseases, Field::Prescriptions, Field::ClinicAddress, Field::LetterBody, Field::Remarks})
        fields.clear(f);
}

} // namespace

std::optional<QString> openSavedLetter(LetterContext &ctx)
{
    const QByteArray number = ctx.fields.text(Field::PatientNumber);

    OpenDialogSetup setup;
    setup.folder = nativePath(saveFolderPath(ctx.state.workFolder));
    setup.defaultSuffix = savedLetterExtension();
    setup.fileName = codec::decode(fileNameOfNumber(number)) + QLatin1String("*.") + savedLetterExtension();
    const std::optional<QString> chosen = ctx.host.chooseSavedLetter(setup);
    if (!chosen)
        return std::nullopt;

    // The letter being written is emptied only once the chosen file has been
    // read whole: a cancel or an unreadable file leaves it as it was.
    const std::optional<QByteArray> data = readWholeFile(*chosen);
    if (!data) {
        ctx.host.showMessage(QStringLiteral("ファイル不明です"));
        return std::nullopt;
    }
    emptyLetter(ctx.fields);
    readSavedLetter(*data, ctx);
    return chosen;
}

} // namespace mirelo
