/*
 * Turns the letter, the clinic's settings and the caller's input into the checked values a
 * referral document is built from. checkReferral fills one ReferralData field after another and
 * hands the same Checker to its helpers, so problems from the whole letter collect in one list
 * instead of stopping at the first. A field that fails may stay empty or keep the malformed value,
 * so the data is usable only when the list is empty. The letter's texts are decoded before they
 * are tested.
 */
#include "ereferral/ReferralData.h"

#include "ereferral/DocumentText.h"
#include "ereferral/ReferralCodes.h"
#include "ereferral/ReferralDates.h"
#include "letter/TextCodec.h"

namespace mirelo {

namespace {

class Checker {
public:
    explicit Checker(QList<ReferralProblem> &problems) : m_problems(problems) {}
    void add(ReferralProblemKind kind, const QString &value = {}) { m_problems += referralProblem(kind, value); }

private:
    // Refers to the list inside the CheckedReferral being filled, so a Checker must not outlive
    // that object.
    QList<ReferralProblem> &m_problems;
};

QString genderOf(const QString &sex)
{
    if (sex == u"男" || sex == u"男性")
        return QStringLiteral("male");
    if (sex == u"女" || sex == u"女性")
        return QStringLiteral("female");
    // Any other text, an empty one included, becomes "unknown" without a problem being added, so
    // the sex does not hold up a referral.
    return QStringLiteral("unknown");
}

// The destination's code: the caller's, else the byouincode= line of the
// hospital. Every byouincode= line is checked, so a broken one is found
// before the day it is needed.
QString destinationCode(const Letter &letter, const Clinic &clinic, const ReferralInput &input, Checker &check)
{
    // This loop runs before the early returns below, so broken lines are reported even when the
    // letter names no hospital or the caller gives a code.
    for (const QByteArray &line : clinic.hospitalCodes) {
        if (!parseHospitalCodeLine(line))
            check.add(ReferralProblemKind::HospitalCodeLineMalformed, documentText(line));
    }
    const QString hospital = trimmedText(letter.referralHospital);
    if (hospital.isEmpty()) {
        check.add(ReferralProblemKind::DestinationMissing);
        return {};
    }
    if (const QString given = input.destinationCode.trimmed(); !given.isEmpty()) {
        if (!isInstitutionCode(given))
            check.add(ReferralProblemKind::DestinationCodeMalformed, given);
        // A malformed code is returned as well; the problem just added keeps it out of a document.
        // The settings are not consulted as a fallback, so what the caller typed is what gets
        // reported.
        return given;
    }
    const QStringList codes = codesOfHospital(clinic.hospitalCodes, hospital);
    if (codes.isEmpty())
        check.add(ReferralProblemKind::DestinationCodeMissing, hospital);
    else if (codes.size() > 1)
        check.add(ReferralProblemKind::DestinationCodeAmbiguous, hospital);
    // With several codes none is chosen, since picking the first would send the referral to a
    // guessed institution.
    return codes.size() == 1 ? codes.first() : QString();
}

std::optional<NameParts> patientName(const Letter &letter, const ReferralInput &input, Checker &check)
{
    const QString name = trimmedText(letter.patientName);
    // A split from the caller takes precedence over the blank in the letter's name. If one of its
    // halves is blank, the name counts as not split, even where the letter's own name could be
    // split.
    if (input.name) {
        const NameParts given{singleSpaced(input.name->family), singleSpaced(input.name->given)};
        if (!given.family.isEmpty() && !given.given.isEmpty())
            return given;
    } else if (const auto split = splitName(name)) {
        return split;
    }
    check.add(name.isEmpty() && !input.name ? ReferralProblemKind::PatientNameMissing
                                            : ReferralProblemKind::PatientNameNotSplit,
              name);
    return std::nullopt;
}

void readAddress(const Letter &letter, const ReferralInput &input, ReferralData &data, Checker &check)
{
    // Text and postal code come from the letter in either case; the caller's input replaces only
    // the state and city.
    const SplitAddress split = splitAddress(documentText(letter.address));
    data.addressText = split.text;
    data.postalCode = split.postalCode;
    if (split.text.isEmpty()) {
        check.add(ReferralProblemKind::AddressMissing);
        return;
    }
    if (input.address) {
        data.addressParts = {input.address->state.trimmed(), input.address->city.trimmed()};
        if (data.addressParts.state.isEmpty() || data.addressParts.city.isEmpty())
            check.add(ReferralProblemKind::AddressCityUndecided, split.text);
        // Returning here skips the outcome of the automatic split, which no longer matters once
        // the caller has decided state and city.
        return;
    }
    data.addressParts = split.parts;
    if (split.outcome == SplitAddress::NoPrefecture)
        check.add(ReferralProblemKind::AddressWithoutPrefecture, split.text);
    else if (split.outcome == SplitAddress::Undecided)
        check.add(ReferralProblemKind::AddressCityUndecided, split.text);
}

} // namespace

CheckedReferral checkReferral(const Letter &letter, const Clinic &clinic, const ReferralInput &input)
{
    CheckedReferral checked;
    ReferralData &data = checked.data;
    Checker check(checked.problems);

    data.clinicCode = QString::fromLatin1(clinic.institutionCode.trimmed());
    if (data.clinicCode.isEmpty())
        check.add(ReferralProblemKind::ClinicCodeMissing);
    else if (!isInstitutionCode(data.clinicCode))
        check.add(ReferralProblemKind::ClinicCodeMalformed, documentText(clinic.institutionCode.trimmed()));

    data.patientNumber = trimmedText(letter.patientNumber);
    if (data.patientNumber.isEmpty())
        check.add(ReferralProblemKind::PatientNumberMissing);
    if (const auto name = patientName(letter, input, check))
        data.patientName = *name;
    data.gender = genderOf(trimmedText(letter.sex));

    // Read before the birth date, which is compared with it. An unreadable letter date gives an
    // empty optional, so that comparison is skipped and the letter date's own problem is added
    // further down.
    const std::optional<QDate> letterDate = parseLetterDate(letter.letterDate);
    const BirthDateReading birth = readBirthDate(letter.birthDate, letterDate);
    data.birthDate = birth.date;
    // An empty birth date is reported as missing, and whatever readBirthDate found wrong with it
    // is dropped, so one cause gives one problem.
    if (trimmedText(letter.birthDate).isEmpty())
        check.add(ReferralProblemKind::BirthDateMissing);
    else if (birth.problem)
        check.add(*birth.problem, trimmedText(letter.birthDate));
    readAddress(letter, input, data, check);

    data.destination = trimmedText(letter.referralHospital);
    data.destinationCode = destinationCode(letter, clinic, input, check);
    data.doctorName = doctorName(documentText(letter.referralDoctor));
    if (letterDate)
        data.letterDate = *letterDate;
    else if (trimmedText(letter.letterDate).isEmpty())
        check.add(ReferralProblemKind::LetterDateMissing);
    else
        check.add(ReferralProblemKind::LetterDateUnreadable, trimmedText(letter.letterDate));

    data.clinicName = trimmedText(letter.clinicName);
    if (data.clinicName.isEmpty())
        check.add(ReferralProblemKind::ClinicNameMissing);
    data.physicianName = singleSpaced(documentText(letter.physicianName));
    if (data.physicianName.isEmpty())
        check.add(ReferralProblemKind::PhysicianNameMissing);

    if (const QString insurance = input.insurance.trimmed(); insurance.isEmpty()) {
        check.add(ReferralProblemKind::InsuranceMissing);
    } else if (const auto id = insuranceMemberId(insurance)) {
        data.insuranceId = *id;
    } else {
        check.add(ReferralProblemKind::InsuranceMalformed, insurance);
    }
    // The kana name is optional: empty input adds no problem and leaves kanaName unset, while
    // input that is given must be kana with a blank between its two parts.
    if (!input.kana.trimmed().isEmpty()) {
        data.kanaName = splitName(fullWidthKatakana(input.kana));
        if (!data.kanaName)
            check.add(ReferralProblemKind::KanaMalformed, input.kana.trimmed());
    }
    return checked;
}

} // namespace mirelo
