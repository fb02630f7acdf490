#pragma once
// Why an electronic referral cannot be made: each missing or malformed datum
// as a kind the window can place beside its box and a sentence it can show.
// The letter itself is never refused for these; only its electronic form is.

#include "letter/Field.h"

#include <QList>
#include <QString>
#include <optional>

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
    // A user-defined character (the gaiji area) or a byte that stands for no
    // character: the text names the field and the character.
    UnsendableCharacter,
};

struct ReferralProblem {
    ReferralProblemKind kind;
    QString text; // one line, e.g. 紹介先「北部病院」の医療機関コードが設定にありません
    friend bool operator==(const ReferralProblem &, const ReferralProblem &) = default;
};

// The problem of `kind`, its sentence naming `value` (the text at fault) where it has one.
ReferralProblem referralProblem(ReferralProblemKind kind, const QString &value = {});

// The letter field whose box the problem belongs beside; none for the
// settings and for the data the letter does not hold (insurance, kana).
std::optional<Field> fieldOfProblem(ReferralProblemKind kind);

// "電子紹介状を作成できません", then one line per problem.
QString refusalMessage(const QList<ReferralProblem> &problems);

} // namespace mirelo
