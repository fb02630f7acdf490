#include "PageFilling.h"

#include "PrescriptionPacking.h"
#include "TextCodec.h"

namespace mirelo {
namespace {

constexpr int DiseasesPerBox = 3;
constexpr int MaxDiseases = 9;

struct LabelSource {
    const char *label;
    Field field;
};

const LabelSource FieldLabels[] = {
    {"QRLabel2", Field::ReferralHospital}, {"QRLabel3", Field::Department},
    {"QRLabel4", Field::ReferralDoctor},   {"QRLabel5", Field::LetterDate},
    {"QRLabel10", Field::PatientName},     {"QRLabel11", Field::Sex},
    {"QRLabel12", Field::BirthDate},       {"QRLabel13", Field::Age},
    {"QRLabel21", Field::Address},         {"QRLabel22", Field::Purpose},
    {"QRLabel23", Field::PhysicianName},   {"QRLabel24", Field::ClinicName},
};

} // namespace

void QuickRep1NeedData(LetterPage &page, const LetterFields &letter, Host &host)
{
    // A doctor's honorific, written straight after the name.
    static const QByteArray Honorific = codec::encode(QStringLiteral("御侍史")).bytes;

    for (const LabelSource &s : FieldLabels) {
        QByteArray text = letter.text(s.field);
        if (s.field == Field::ReferralDoctor)
            text += Honorific;
        page.setText(s.label, text);
    }
    page.setLines("QRMemo9", letter.lines(Field::Remarks));
    page.setLines("QRMemo10", letter.lines(Field::ClinicAddress));
    for (const char *box : page::DiseaseBoxes)
        page.empty(box);
    for (const char *column : page::PrescriptionColumns)
        page.empty(column);
    DistributeDiseases(letter, page, host);
    PackPrescriptions(letter, page, host);
}

void DistributeDiseases(const LetterFields &letter, LetterPage &page, Host &host)
{
    int count = 0; // printable diseases met so far
    const int n = letter.entryCount(Field::Diseases);
    for (int i = 0; i < n; ++i) {
        if (letter.unprinted(Field::Diseases, i))
            continue;
        ++count;
        if (count > MaxDiseases) {
            host.showMessage(QStringLiteral("病名多すぎます"));
            return;
        }
        page.appendLine(page::DiseaseBoxes[(count - 1) / DiseasesPerBox], letter.entry(Field::Diseases, i));
    }
}

} // namespace mirelo
