/*
 * Gathers what an electronic referral needs beyond the letter and builds its document. main()
 * calls referralInput() first, may put the printed page into the result, and then passes that to
 * referralDocument(). Nothing is kept between the two calls.
 */
#include "BatchReferral.h"

#include "ereferral/DocumentIdentity.h"
#include "ereferral/ReferralSave.h"
#include "ereferral/KnownInput.h"
#include "ereferral/RememberedInput.h"
#include "letter/Paths.h"
#include "saved/SavedLetter.h"

namespace mirelo::batch {

ReferralInput referralInput(const Options &options, const Letter &letter, const Clinic &clinic,
                            const ExtraExportTexts &extras, const RunContext &state)
{
    // Remembered input that cannot be loaded counts as empty: the referral goes on without it, and
    // no message comes from here.
    const RememberedInput remembered =
        loadRememberedInput(rememberedInputPath(state.workFolder)).value_or(RememberedInput{});
    ReferralInput input = knownReferralInput(letter, clinic, extras, remembered).input;
    // Presence decides, not content: an option given with an empty text still replaces the known
    // value.
    if (options.insurance)
        input.insurance = *options.insurance;
    if (options.kana)
        input.kana = *options.kana;
    if (options.destinationCode)
        input.destinationCode = *options.destinationCode;
    return input;
}

Result<QByteArray> referralDocument(const Letter &letter, const Clinic &clinic, const ReferralInput &input,
                                    const RunContext &state, const OpenedLetter &opened, const QDateTime &now)
{
    // The identity comes first because the document is built around it; without one, nothing is
    // built.
    const Result<DocumentIdentity> identity = documentIdentityFor(state, opened, letter.patientNumber);
    if (!identity)
        return identity.failure();
    return buildReferralDocument(letter, clinic, input, *identity, now);
}

QString referralNotWrittenMessage(const QString &path)
{
    return path == QLatin1String("-") ? QStringLiteral("電子紹介状を標準出力に書き込めません")
                                      : QStringLiteral("電子紹介状を「%1」に書き込めません").arg(path);
}

} // namespace mirelo::batch
