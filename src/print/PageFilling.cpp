/*
 * Copies a letter's fields into the text objects of the page and answers the reverse question,
 * which field an object shows. Both directions read one label table, so they agree on the labels.
 * Filling sets the single-value labels and two boxes outright, then empties the disease boxes and
 * prescription columns before handing them to routines that only append. What does not fit comes
 * back as messages, and the page is still filled with the rest.
 */
#include "print/PageFilling.h"

#include "print/PrescriptionPacking.h"
#include "letter/TextCodec.h"

namespace mirelo {
namespace {

constexpr int kDiseasesPerBox = 3;
// Must not exceed kDiseasesPerBox times the number of disease boxes, or the box index in
// distributeDiseases runs past the array.
constexpr int kMaxDiseases = 9;

struct LabelSource {
    const char *label;
    Field field;
};

const LabelSource FieldLabels[] = {
    {page::ReferralHospitalLabel, Field::ReferralHospital},
    {page::DepartmentLabel, Field::Department},
    {page::ReferralDoctorLabel, Field::ReferralDoctor},
    {page::LetterDateLabel, Field::LetterDate},
    {page::PatientNameLabel, Field::PatientName},
    {page::SexLabel, Field::Sex},
    {page::BirthDateLabel, Field::BirthDate},
    {page::AgeLabel, Field::Age},
    {page::AddressLabel, Field::Address},
    {page::PurposeLabel, Field::Purpose},
    {page::PhysicianNameLabel, Field::PhysicianName},
    {page::ClinicNameLabel, Field::ClinicName},
};

} // namespace

std::optional<Field> fieldShownBy(QByteArrayView object)
{
    for (const LabelSource &s : FieldLabels)
        if (object == s.label)
            return s.field;
    for (const char *box : page::DiseaseBoxes)
        if (object == box)
            return Field::Diseases;
    for (const char *column : page::PrescriptionColumns)
        if (object == column)
            return Field::Prescriptions;
    // fillPage does not write this box; createPrintPage sets it once from the letter body.
    if (object == page::LetterTextBox)
        return Field::LetterBody;
    if (object == page::RemarksBox)
        return Field::Remarks;
    if (object == page::ClinicAddressBox)
        return Field::ClinicAddress;
    // The caption lookup in PrintCommands.cpp ends the program on this result, so a text object
    // that can fall short needs a field here.
    return std::nullopt;
}

QStringList fillPage(LetterPage &page, const Letter &letter)
{
    // A doctor's honorific, written straight after the name.
    static const QByteArray Honorific = codec::encode(QStringLiteral("御侍史")).value();

    for (const LabelSource &s : FieldLabels) {
        QByteArray text = letter.text(s.field);
        if (s.field == Field::ReferralDoctor)
            text += Honorific;
        page.setText(s.label, text);
    }
    page.setLines(page::RemarksBox, letter.remarks);
    page.setLines(page::ClinicAddressBox, letter.clinicAddress);
    // The same page is filled again at every print, so without this emptying the appended lines
    // would pile up.
    for (const char *box : page::DiseaseBoxes)
        page.empty(box);
    for (const char *column : page::PrescriptionColumns)
        page.empty(column);
    QStringList messages;
    if (!distributeDiseases(letter, page))
        messages << tooManyDiseasesMessage();
    if (!packPrescriptions(letter, page))
        messages << prescriptionsLeftOutMessage();
    return messages;
}

QString tooManyDiseasesMessage()
{
    return QStringLiteral("病名多すぎます");
}

bool distributeDiseases(const Letter &letter, LetterPage &page)
{
    int count = 0; // printable diseases met so far
    for (const Entry &e : letter.diseases) {
        // Skipped before counting, so an unprinted disease uses up no line.
        if (e.unprinted)
            continue;
        if (++count > kMaxDiseases)
            return false;
        // Integer division picks the box: the third disease gives 2 / 3 = 0, the fourth 3 / 3 = 1.
        page.appendLine(page::DiseaseBoxes[(count - 1) / kDiseasesPerBox], e.text);
    }
    return true;
}

} // namespace mirelo
