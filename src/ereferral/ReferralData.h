#pragma once
// The letter as its document's data: every datum the document carries, in
// the form the document writes it, read from the letter's decoded texts, the
// clinic's settings and the caller's input, with every problem found on the
// way. The document builder only formats this.

#include "ereferral/AddressParts.h"
#include "ereferral/ClinicContact.h"
#include "ereferral/LetterTexts.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralDocument.h"
#include "ereferral/ReferralProblem.h"
#include "letter/Letter.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

// What a section says when the letter leaves it empty.
inline const QString kNothingWritten = QStringLiteral("記載なし");

struct Disease {
    QString name;   // as entered, without blanks at its ends
    bool suspected; // marked 疑い, 疑, (疑) ...
    friend bool operator==(const Disease &, const Disease &) = default;
};

struct ReferralData {
    QString clinicCode;      // 10 digits
    QString destinationCode; // 10 digits
    QDate letterDate;
    QString patientNumber;
    NameParts patientName;
    std::optional<NameParts> kanaName;
    QDate birthDate;
    QString gender; // male, female, unknown
    QString addressText;
    QString postalCode; // empty when the address had none
    AddressParts addressParts;
    QString insuranceId; // 8 digits:記号:番号:枝番
    QString clinicName;
    ClinicContact clinicContact;
    QString physicianName;
    QString destination;
    QString department;
    std::optional<NameParts> doctor; // the destination's doctor, when the letter names one

    // The section texts, one line each, never only blanks.
    QStringList fromLines;            // 920: the clinic, its address rows, the physician
    QStringList toLines;              // 910: the destination, its department, the doctor as written
    QString purpose;                  // 950
    QList<Disease> diseases;          // 340: the printable ones
    QList<QStringList> prescriptions; // 430: the printable groups; none: no section
    QStringList letterBody;           // 360
    QStringList remarks;              // 220; empty: no section
    QByteArray pagePdf;               // 230; empty: no section
};

struct CheckedReferral {
    ReferralData data; // only whole when there is no problem
    QList<ReferralProblem> problems;
};

CheckedReferral checkReferral(const LetterTexts &letter, const Clinic &clinic, const ReferralInput &input);
inline CheckedReferral checkReferral(const Letter &letter, const Clinic &clinic, const ReferralInput &input)
{
    return checkReferral(decodeLetter(letter), clinic, input);
}

// Whether a disease name marks the disease as suspected: 疑い, 疑, の疑い,
// (疑), （疑）, 疑い例, before or after the name.
bool isSuspected(const QString &disease);

} // namespace mirelo
