/*
 * Fills in the referral data that can be had without asking, and stores what was given once a
 * letter is saved. knownReferralInput() tries the sources for each datum in order of rank and
 * notes which one supplied it. rememberInput() applies the same form checks before it stores
 * anything, so a malformed entry is not offered again as a remembered one.
 */
#include "ereferral/KnownInput.h"

#include "ereferral/DocumentText.h"
#include "ereferral/LetterTexts.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralCodes.h"

namespace mirelo {

namespace {

bool isKanaName(const QString &kana)
{
    return kanaName(kana).has_value();
}

bool splitsName(const NameParts &parts, const QString &name)
{
    return givenNameSplit(parts, name).has_value();
}

// The patient's name as the document's check reads it (user-defined
// characters in the forms given for them) when it has no blank; else empty.
QString nameWithoutBlank(const Letter &letter, const QMap<QString, QString> &characterForms)
{
    // The character forms are put in before the name is tested, so a split is compared with the
    // name as the document will show it.
    const QString name = withoutEndBlanks(withCharacterForms(decodeLetter(letter), characterForms).patientName);
    return name.isEmpty() || splitName(name) ? QString() : name;
}

} // namespace

QString exportLineValue(const QByteArray &line)
{
    const QString text = documentText(line);
    // Leading blanks are skipped first; otherwise the first of them would pass for the end of a
    // label. A line "  1234" has no blank after its text and gives "1234", while "A B C" gives "B
    // C".
    qsizetype from = 0;
    while (from < text.size() && isBlank(text[from]))
        ++from;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isBlank(text[i]))
            return withoutEndBlanks(text.sliced(i + 1));
    }
    return withoutEndBlanks(text);
}

KnownInput knownReferralInput(const Letter &letter, const Clinic &clinic, const ExtraExportTexts &extras,
                              const RememberedInput &remembered)
{
    KnownInput known;
    const RememberedPatient *before = remembered.patient(letter.patientNumber);

    const QString kana = trimmedText(extras.kana);
    // A well-formed export value wins, then a remembered one. A malformed export value is used
    // only when nothing is remembered, so it can still be corrected by hand.
    if (isKanaName(kana)) {
        known.input.kana = kana;
        known.kana = InputOrigin::Export;
    } else if (before && !before->kana.isEmpty()) {
        known.input.kana = before->kana;
        known.kana = InputOrigin::Remembered;
    } else if (!kana.isEmpty()) {
        known.input.kana = kana;
        known.kana = InputOrigin::Export;
    }

    const QStringList parts{exportLineValue(extras.insurer), exportLineValue(extras.symbol),
                            exportLineValue(extras.number), exportLineValue(extras.branch)};
    // Empty parts keep their colons, so the position tells which part is which: 12, 34, 567 and no
    // branch give "12:34:567:". Four empty parts give ":::", which counts as no value at all
    // below.
    const QString insurance = parts.join(u':');
    if (insuranceMemberId(insurance)) {
        known.input.insurance = insurance;
        known.insurance = InputOrigin::Export;
    } else if (before && !before->insurance.isEmpty()) {
        known.input.insurance = before->insurance;
        known.insurance = InputOrigin::Remembered;
    } else if (insurance != u":::") {
        known.input.insurance = insurance;
        known.insurance = InputOrigin::Export;
    }

    const QString hospital = trimmedText(letter.referralHospital);
    const QStringList codes = codesOfHospital(clinic.hospitalCodes, hospital);
    // Only a single match is taken. With two or more the settings are ambiguous, and the
    // remembered code is not used either, so the destination stays unknown.
    if (codes.size() == 1) {
        known.input.destinationCode = codes.first();
        known.destinationCode = InputOrigin::Settings;
    } else if (const QString code = remembered.hospitalCode(hospital); codes.isEmpty() && !code.isEmpty()) {
        known.input.destinationCode = code;
        known.destinationCode = InputOrigin::Remembered;
    }

    // Must come before the name is worked out, because nameWithoutBlank() uses these forms.
    if (before)
        known.input.characterForms = before->characters;
    const QString name = nameWithoutBlank(letter, known.input.characterForms);
    // The remembered split is dropped if the letter's name has changed since or now has a blank of
    // its own.
    if (before && before->name && !name.isEmpty() && splitsName(*before->name, name)) {
        known.input.name = before->name;
        known.name = InputOrigin::Remembered;
    }
    return known;
}

void rememberInput(RememberedInput &remembered, const Letter &letter, const Clinic &clinic, const ReferralInput &input)
{
    // Without a patient number nothing is kept, not even the hospital's code further down.
    if (letter.patientNumber.isEmpty())
        return;
    // Starts empty, and a field is filled only if its input passes the check, so a malformed value
    // leaves its field empty.
    RememberedPatient patient{letter.patientNumber, {}, {}, std::nullopt, {}};
    if (const QString kana = input.kana.trimmed(); isKanaName(kana))
        patient.kana = kana;
    if (const QString insurance = input.insurance.trimmed(); insuranceMemberId(insurance))
        patient.insurance = insurance;
    const QString name = nameWithoutBlank(letter, input.characterForms);
    if (input.name && !name.isEmpty() && splitsName(*input.name, name))
        patient.name = input.name;
    for (auto it = input.characterForms.cbegin(); it != input.characterForms.cend(); ++it) {
        // Stores the form characterForm() returns, not the text as typed; an entry it doesn't
        // accept is left out.
        if (const std::optional<QString> form = characterForm(it.value()))
            patient.characters.insert(it.key(), *form);
    }
    if (!patient.kana.isEmpty() || !patient.insurance.isEmpty() || patient.name || !patient.characters.isEmpty())
        remembered.remember(patient);

    const QString hospital = trimmedText(letter.referralHospital);
    const QString code = input.destinationCode.trimmed();
    // A hospital with any code in the settings is not remembered, since knownReferralInput() would
    // never use the remembered code while that line is there.
    if (!hospital.isEmpty() && isInstitutionCode(code) && codesOfHospital(clinic.hospitalCodes, hospital).isEmpty())
        remembered.remember(RememberedHospital{hospital, code});
}

} // namespace mirelo
