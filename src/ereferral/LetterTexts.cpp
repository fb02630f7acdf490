#include "ereferral/LetterTexts.h"

#include "ereferral/DocumentText.h"

namespace mirelo {

QString decodeForDocument(const QByteArray &cp932, Field field, QList<UnsendableCharacter> &unsendable)
{
    QStringList codes;
    const QString text = documentText(cp932, &codes);
    for (const QString &code : codes) {
        const UnsendableCharacter u{field, code};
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
            QList<UnsendableCharacter> ignored;
            out += TextEntry{decodeForDocument(e.text, field, e.unprinted ? ignored : u), e.unprinted};
        }
        return out;
    };
    t.patientNumber = one(letter.patientNumber, Field::PatientNumber);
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

} // namespace mirelo
