#pragma once
// Why an electronic referral cannot be made: each missing or malformed datum
// as a kind the window can place beside its box and a sentence it can show.
// The letter itself is never refused for these; only its electronic form is.

#include <QList>
#include <QString>

namespace mirelo {

enum class ReferralProblemKind {
    ClinicCodeMissing,         // kikancode=
    ClinicCodeMalformed,       // kikancode=
    HospitalCodeLineMalformed, // a byouincode= line
    ClinicNameMissing,
    PhysicianNameMissing,
    DestinationMissing,
    DestinationCodeMissing,   // neither byouincode= nor the caller gives it
    DestinationCodeAmbiguous, // two byouincode= lines give the hospital different codes
    DestinationCodeMalformed, // the code the caller gave
    PatientNumberMissing,
    PatientNameMissing,
    PatientNameNotSplit, // no blank between family and given name, and no split given
    KanaMalformed,       // the kana name the caller gave
    BirthDateMissing,
    BirthDateUnreadable,
    BirthDateWithoutEra,
    BirthDateOutsideEra,
    BirthDateAfterLetterDate,
    LetterDateMissing,
    LetterDateUnreadable,
    LetterDateOutsideEra,
    AddressMissing,
    AddressWithoutPrefecture,
    AddressCityUndecided,
    InsuranceMissing,
    InsuranceMalformed,
    // A user-defined character (the gaiji area) no form is given for, and
    // bytes that stand for no character: the text names the field and the
    // character's code.
    UserDefinedCharacter,
    UndefinedBytes,
};

struct ReferralProblem {
    ReferralProblemKind kind;
    QString text; // one line, e.g. 紹介先「北部病院」の医療機関コードが設定にありません
    friend bool operator==(const ReferralProblem &, const ReferralProblem &) = default;
};

// The problem of `kind`, its sentence naming `value` (the text at fault) where it has one.
ReferralProblem referralProblem(ReferralProblemKind kind, const QString &value = {});
// The same for a problem of a character in a field: the field's caption and
// the character's code.
ReferralProblem referralProblem(ReferralProblemKind kind, const QString &field, const QString &value);

// "電子紹介状を作成できません", then one line per problem.
QString refusalMessage(const QList<ReferralProblem> &problems);

} // namespace mirelo
