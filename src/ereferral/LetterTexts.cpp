/*
 * Decodes a letter's byte fields into text and gathers the characters that cannot be sent in one
 * list for the whole letter. decodeLetter() passes its fields through decodeForDocument(), which
 * appends to that list, so the order of the calls is the order of the list. withCharacterForms()
 * works afterwards on its own copy of the texts: it writes the typed forms in and keeps in the
 * list what has no usable form.
 */
#include "ereferral/LetterTexts.h"

#include "ereferral/DocumentText.h"
#include "saved/SaveFolder.h"

#include <utility>

namespace mirelo {

QString decodeForDocument(const QByteArray &cp932, Field field, QList<UnsendableCharacter> &unsendable)
{
    QList<Unsendable> found;
    const QString text = documentText(cp932, &found);
    for (const Unsendable &c : found) {
        const UnsendableCharacter u{field, c};
        // The comparison covers field and character together: one character found twice in the
        // address is listed once, but found in the address and the remarks it is listed twice.
        if (!unsendable.contains(u))
            unsendable += u;
    }
    return text;
}

LetterTexts decodeLetter(const Letter &letter)
{
    LetterTexts t;
    QList<UnsendableCharacter> &u = t.unsendable;
    auto one = [&u](const QByteArray &bytes, Field field) { return decodeForDocument(bytes, field, u); };
    auto rows = [&u](const QList<QByteArray> &bytes, Field field) {
        QStringList out;
        for (const QByteArray &row : bytes)
            out += decodeForDocument(row, field, u);
        return out;
    };
    auto entries = [&u](const QList<Entry> &list, Field field) {
        QList<TextEntry> out;
        for (const Entry &e : list) {
            // A ticked entry is still decoded and kept with its flag, but its finds go into a list
            // that is thrown away, so a character in a line that is not sent raises no problem.
            QList<UnsendableCharacter> ignored;
            out += TextEntry{decodeForDocument(e.text, field, e.unprinted ? ignored : u), e.unprinted};
        }
        return out;
    };
    // The number as a saved letter's name on Linux writes it: numbers whose
    // bytes differ but read alike (an IBM code and its NEC copy) stay two
    // patients. Its letter case is the patient's own on every platform ("A1"
    // stays "A1" where file names would write it "{41}1").
    t.patientNumber = one(fileNameOfNumber(letter.patientNumber, fs::NameRules{}), Field::PatientNumber);
    t.patientName = one(letter.patientName, Field::PatientName);
    t.sex = one(letter.sex, Field::Sex);
    t.birthDate = one(letter.birthDate, Field::BirthDate);
    t.address = one(letter.address, Field::Address);
    t.referralHospital = one(letter.referralHospital, Field::ReferralHospital);
    t.department = one(letter.department, Field::Department);
    t.referralDoctor = one(letter.referralDoctor, Field::ReferralDoctor);
    t.letterDate = one(letter.letterDate, Field::LetterDate);
    t.purpose = one(letter.purpose, Field::Purpose);
    t.diseases = entries(letter.diseases, Field::Diseases);
    t.prescriptions = entries(letter.prescriptions, Field::Prescriptions);
    t.letterBody = rows(letter.letterBody, Field::LetterBody);
    t.remarks = rows(letter.remarks, Field::Remarks);
    t.clinicAddress = rows(letter.clinicAddress, Field::ClinicAddress);
    t.clinicName = one(letter.clinicName, Field::ClinicName);
    t.physicianName = one(letter.physicianName, Field::PhysicianName);
    return t;
}

Result<void> checkCharacterForm(const QString &form)
{
    if (withoutEndBlanks(form).isEmpty())
        return Failure(QStringLiteral("電子紹介状での書き方を入力してください"));
    for (const char32_t c : form.toUcs4()) {
        // The private-use characters lie in U+E000 to U+F8FF and in planes 15 and 16, which is
        // everything from U+F0000 up. The text is walked as UCS-4 because a character of those
        // planes is two surrogates in a QString and would slip past a test of single QChars.
        if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return Failure(QStringLiteral("外字と制御文字は入れられません"));
    }
    return {};
}

std::optional<QString> characterForm(const QString &typed)
{
    if (!checkCharacterForm(typed))
        return std::nullopt;
    return withFullWidthKatakana(withoutEndBlanks(typed));
}

LetterTexts withCharacterForms(LetterTexts texts, const QMap<QString, QString> &forms)
{
    QList<UnsendableCharacter> left;
    QMap<QString, QString> used; // character to its form
    for (const UnsendableCharacter &u : std::as_const(texts.unsendable)) {
        // A code that `forms` does not hold gives an empty string, which characterForm() refuses,
        // so characters without an entry and those with a faulty one both stay in the list.
        const std::optional<QString> form = characterForm(forms.value(u.character.code));
        // Bytes that stand for no character have an empty `character`: there is nothing to search
        // for in the texts, so they stay listed whatever form was typed.
        if (u.character.character.isEmpty() || !form)
            left += u;
        else
            used.insert(u.character.character, *form);
    }
    texts.unsendable = left;
    if (used.isEmpty())
        return texts;
    // The replacements run one after another over the same text. A form holds no private-use
    // character, so what one replacement writes is not taken up by the next, and the order of the
    // map does not matter.
    auto mend = [&used](QString &text) {
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            text.replace(it.key(), it.value());
    };
    // These three loops must name every text member of LetterTexts: a field left out would keep
    // its character while `unsendable` no longer reports it.
    for (QString *text : {&texts.patientNumber, &texts.patientName, &texts.sex, &texts.birthDate, &texts.address,
                          &texts.referralHospital, &texts.department, &texts.referralDoctor, &texts.letterDate,
                          &texts.purpose, &texts.clinicName, &texts.physicianName})
        mend(*text);
    for (QList<TextEntry> *list : {&texts.diseases, &texts.prescriptions}) {
        for (TextEntry &e : *list)
            mend(e.text);
    }
    for (QStringList *rows : {&texts.letterBody, &texts.remarks, &texts.clinicAddress}) {
        for (QString &row : *rows)
            mend(row);
    }
    return texts;
}

} // namespace mirelo
