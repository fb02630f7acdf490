/*
 * Turns a decoded letter, the clinic's settings and the user's additions into the data of an
 * electronic referral, together with a list of the problems found. checkReferral() drives it: it
 * first writes the character forms into the texts, then fills and checks the data field by field,
 * and last lets readSections() assemble the texts from fields already filled. A problem does not
 * stop the run, so one pass reports them all. The data may therefore be incomplete or hold a
 * malformed value, and is to be read together with the problem list.
 */
#include "ereferral/ReferralData.h"

#include "ereferral/DocumentText.h"
#include "ereferral/ReferralCodes.h"
#include "ereferral/ReferralDates.h"
#include "letter/FieldCaption.h"

namespace mirelo {

namespace {

// Appends to the caller's list through a reference, so the helpers can report a problem and still
// return a plain value. The list must outlive the Checker.
class Checker {
public:
    explicit Checker(QList<ReferralProblem> &problems) : m_problems(problems) {}
    void add(ReferralProblemKind kind, const QString &value = {}) { m_problems += referralProblem(kind, value); }

private:
    QList<ReferralProblem> &m_problems;
};

// Expects the text without end blanks, since the comparison is exact. Any other text, an empty one
// included, gives "unknown" and raises no problem.
QString genderOf(const QString &sex)
{
    if (sex == u"男" || sex == u"男性")
        return QStringLiteral("male");
    if (sex == u"女" || sex == u"女性")
        return QStringLiteral("female");
    return QStringLiteral("unknown");
}

// The destination's code: the caller's, else the byouincode= line of the
// hospital. Every byouincode= line is checked, so a broken one is found
// before the day it is needed.
QString destinationCode(const QString &hospital, const Clinic &clinic, const ReferralInput &input, Checker &check)
{
    for (const QByteArray &line : clinic.hospitalCodes) {
        if (!parseHospitalCodeLine(line))
            check.add(ReferralProblemKind::HospitalCodeLineMalformed, documentText(line));
    }
    // Without a hospital name the code is not looked at, not even one the caller gave, so a single
    // missing name is reported once.
    if (hospital.isEmpty()) {
        check.add(ReferralProblemKind::DestinationMissing);
        return {};
    }
    // A code given by the caller goes before the settings and is returned even when malformed; the
    // problem added here is what marks it.
    if (const QString given = input.destinationCode.trimmed(); !given.isEmpty()) {
        if (!isInstitutionCode(given))
            check.add(ReferralProblemKind::DestinationCodeMalformed, given);
        return given;
    }
    const QStringList codes = codesOfHospital(clinic.hospitalCodes, hospital);
    if (codes.isEmpty())
        check.add(ReferralProblemKind::DestinationCodeMissing, hospital);
    else if (codes.size() > 1)
        check.add(ReferralProblemKind::DestinationCodeAmbiguous, hospital);
    // With two different codes for one name no choice is made: the code stays empty and the
    // problem says it is ambiguous. The same code on two lines counts once and is taken.
    return codes.size() == 1 ? codes.first() : QString();
}

std::optional<NameParts> patientName(const QString &name, const ReferralInput &input, Checker &check)
{
    // The user's split is asked for, and taken, only for a name without a blank.
    if (const auto split = splitName(name))
        return split;
    // givenNameSplit() takes the split only when its two parts joined are exactly this name, so a
    // split that was typed for another name is not used and the name is reported as not split.
    if (input.name) {
        if (const auto given = givenNameSplit(*input.name, name))
            return given;
    }
    check.add(name.isEmpty() ? ReferralProblemKind::PatientNameMissing : ReferralProblemKind::PatientNameNotSplit,
              name);
    return std::nullopt;
}

void readAddress(const QString &address, const ReferralInput &input, ReferralData &data, Checker &check)
{
    const SplitAddress split = splitAddress(address);
    data.addressText = split.text;
    data.postalCode = split.postalCode;
    // Tested before the user's parts: a state and city typed by hand do not make up for an address
    // that is missing from the letter.
    if (split.text.isEmpty()) {
        check.add(ReferralProblemKind::AddressMissing);
        return;
    }
    // The user's parts replace the ones split from the text, and the outcome of the split is then
    // ignored. They must pass the checks themselves, or the city is reported as undecided again.
    if (input.address) {
        data.addressParts = {input.address->state.trimmed(), input.address->city.trimmed()};
        if (!checkState(data.addressParts.state) || !checkCity(data.addressParts.city))
            check.add(ReferralProblemKind::AddressCityUndecided, split.text);
        return;
    }
    data.addressParts = split.parts;
    if (split.outcome == SplitAddress::NoPrefecture)
        check.add(ReferralProblemKind::AddressWithoutPrefecture, split.text);
    else if (split.outcome == SplitAddress::Undecided)
        check.add(ReferralProblemKind::AddressCityUndecided, split.text);
}

// The lines of a section: each without blanks at its ends, the blank ones
// kept between written ones but never at the ends; "記載なし" when no line
// holds anything.
QStringList sectionLines(const QStringList &rows)
{
    QStringList lines;
    for (const QString &row : rows)
        lines += withoutEndBlanks(row);
    // Only the ends are cleared: the rows "", "a", "", "b", "" become "a", "", "b". Rows that are
    // all blank leave an empty list, which orNothingWritten() turns into the fixed text.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList orNothingWritten(const QStringList &lines)
{
    return lines.isEmpty() ? QStringList{kNothingWritten} : lines;
}

// The printable prescriptions in their groups: a group ends with a line that
// begins with a half-width blank (its usage line). A group is sent only when
// it holds a printable drug: a usage line whose drugs are all ticked, or
// that stands alone, is not sent; blank lines are not sent.
QList<QStringList> prescriptionGroups(const QList<TextEntry> &prescriptions)
{
    QList<QStringList> groups;
    QStringList group;
    bool drug = false;
    for (const TextEntry &e : prescriptions) {
        // Read from the text as it stands, because withoutEndBlanks() takes away the very blank
        // that marks a usage line.
        const bool usage = e.text.startsWith(u' ');
        const QString line = withoutEndBlanks(e.text);
        if (!e.unprinted && !line.isEmpty()) {
            // Exactly one leading blank is put back, so a usage line stays recognizable however
            // far it was indented.
            group += usage ? u' ' + line : line;
            drug = drug || !usage;
        }
        // Runs for ticked usage lines too: they are not sent but still end their group, which
        // keeps the next drug out of it. For "A", " x", "B" (ticked), " y", "C" the groups are "A"
        // with " x", and "C" alone; " y" is dropped because no drug was kept before it.
        if (usage) {
            if (drug)
                groups += group;
            group.clear();
            drug = false;
        }
    }
    // The last drugs may have no usage line after them; they still make a group.
    if (drug)
        groups += group;
    return groups;
}

// The section texts and the clinical items, as the document sends them.
void readSections(const LetterTexts &letter, const ReferralInput &input, ReferralData &data)
{
    // Reads clinicName, physicianName, destination and department from `data`, so checkReferral()
    // must have filled them before.
    data.fromLines = QStringList{data.clinicName} + sectionLines(letter.clinicAddress);
    // An empty QString compares equal to QString(), so this drops an empty clinic name and also
    // the blank lines that sectionLines() keeps between written ones.
    data.fromLines.removeAll(QString());
    data.fromLines += data.physicianName;
    // The doctor's line is the text as the letter has it, with title and honorific, not the name
    // that doctorName() took out of it.
    data.toLines = QStringList{data.destination, data.department, withoutEndBlanks(letter.referralDoctor)};
    data.toLines.removeAll(QString());
    const QString purpose = withoutEndBlanks(letter.purpose);
    data.purpose = purpose.isEmpty() ? kNothingWritten : purpose;
    for (const TextEntry &e : letter.diseases) {
        if (const QString name = withoutEndBlanks(e.text); !e.unprinted && !name.isEmpty())
            data.diseases += Disease{name, isSuspected(name)};
    }
    data.prescriptions = prescriptionGroups(letter.prescriptions);
    data.letterBody = orNothingWritten(sectionLines(letter.letterBody));
    data.remarks = sectionLines(letter.remarks);
    data.pagePdf = input.page.pdf;
    // The note speaks of the attached PDF, so it is added only when there is one and something did
    // not fit on it. An empty line sets it apart from the letter's own remarks.
    if (!data.pagePdf.isEmpty() && !input.page.notPrinted.isEmpty()) {
        if (!data.remarks.isEmpty())
            data.remarks += QString();
        data.remarks += QStringLiteral("添付の紹介状（PDF）には次の記載が入りきっていません。"
                                       "この電子紹介状の各セクションにはすべて記載しています。");
        data.remarks += input.page.notPrinted;
    }
}

} // namespace

bool isSuspected(const QString &disease)
{
    // 疑い, 疑, の疑い, (疑), （疑）, 疑い例, 疑診 ...: every usual mark holds 疑.
    return disease.contains(u'疑');
}

CheckedReferral checkReferral(const LetterTexts &decoded, const Clinic &clinic, const ReferralInput &input)
{
    // Comes before any field is read, so names, dates and addresses are checked with the forms
    // already written in, and `unsendable` holds only the characters still without one.
    const LetterTexts letter = withCharacterForms(decoded, input.characterForms);
    CheckedReferral checked;
    ReferralData &data = checked.data;
    Checker check(checked.problems);

    data.clinicCode = QString::fromLatin1(clinic.institutionCode.trimmed());
    if (data.clinicCode.isEmpty())
        check.add(ReferralProblemKind::ClinicCodeMissing);
    else if (!isInstitutionCode(data.clinicCode))
        check.add(ReferralProblemKind::ClinicCodeMalformed, documentText(clinic.institutionCode.trimmed()));

    data.patientNumber = withoutEndBlanks(letter.patientNumber);
    if (data.patientNumber.isEmpty())
        check.add(ReferralProblemKind::PatientNumberMissing);
    if (const auto name = patientName(withoutEndBlanks(letter.patientName), input, check))
        data.patientName = *name;
    data.gender = genderOf(withoutEndBlanks(letter.sex));

    const QString letterDateText = withoutEndBlanks(letter.letterDate);
    const DateReading letterDate = readLetterDate(letterDateText);
    // An empty date is reported as missing, and whatever problem the reader found in the empty
    // text is passed over, so one gap does not give two problems.
    if (letterDateText.isEmpty())
        check.add(ReferralProblemKind::LetterDateMissing);
    else if (letterDate.problem)
        check.add(*letterDate.problem, letterDateText);
    data.letterDate = letterDate.date;

    const QString birthDateText = withoutEndBlanks(letter.birthDate);
    // The birth date is read with the letter date beside it, which is why the letter date comes
    // first; when that has no valid date, none is passed on.
    const DateReading birth =
        readBirthDate(birthDateText, letterDate.date.isValid() ? std::optional(letterDate.date) : std::nullopt);
    if (birthDateText.isEmpty())
        check.add(ReferralProblemKind::BirthDateMissing);
    else if (birth.problem)
        check.add(*birth.problem, birthDateText);
    data.birthDate = birth.date;
    readAddress(letter.address, input, data, check);

    data.destination = withoutEndBlanks(letter.referralHospital);
    data.destinationCode = destinationCode(data.destination, clinic, input, check);
    data.department = withoutEndBlanks(letter.department);
    data.doctor = doctorName(letter.referralDoctor);

    data.clinicName = withoutEndBlanks(letter.clinicName);
    if (data.clinicName.isEmpty())
        check.add(ReferralProblemKind::ClinicNameMissing);
    data.clinicContact = clinicContact(letter.clinicAddress);
    data.physicianName = singleSpaced(letter.physicianName);
    if (data.physicianName.isEmpty())
        check.add(ReferralProblemKind::PhysicianNameMissing);

    if (const QString insurance = input.insurance.trimmed(); insurance.isEmpty()) {
        check.add(ReferralProblemKind::InsuranceMissing);
    } else if (const auto id = insuranceMemberId(insurance)) {
        data.insuranceId = *id;
    } else {
        check.add(ReferralProblemKind::InsuranceMalformed, insurance);
    }
    // The kana name is optional: left blank it raises no problem and stays unset, unlike the
    // insurance identifier above. Once something is typed, it must be kana with a blank between
    // the two names.
    if (!input.kana.trimmed().isEmpty()) {
        data.kanaName = kanaName(input.kana);
        if (!data.kanaName)
            check.add(ReferralProblemKind::KanaMalformed, input.kana.trimmed());
    }
    // Added directly because these problems carry two values, the field's caption and the
    // character's code, and Checker::add() takes one. An empty `character` marks bytes that stand
    // for no character.
    for (const UnsendableCharacter &u : letter.unsendable)
        checked.problems += referralProblem(u.character.character.isEmpty() ? ReferralProblemKind::UndefinedBytes
                                                                            : ReferralProblemKind::UserDefinedCharacter,
                                            fieldCaption(u.field), u.character.code);
    readSections(letter, input, data);
    return checked;
}

} // namespace mirelo
