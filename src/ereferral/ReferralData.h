#pragma once
// The data of a document that must have a form before anything is written:
// the codes, the patient's identifiers, name, birth date and address, the
// dates, read from the letter, the clinic's settings and the caller's input,
// with every problem found on the way.

#include "ereferral/AddressParts.h"
#include "ereferral/PersonName.h"
#include "ereferral/ReferralDocument.h"
#include "ereferral/ReferralProblem.h"
#include "letter/Letter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace mirelo {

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
    QString physicianName;
    QString destination;
    QString doctorName; // the destination's doctor, empty when the letter names none
};

struct CheckedReferral {
    ReferralData data; // only whole when there is no problem
    QList<ReferralProblem> problems;
};

CheckedReferral checkReferral(const Letter &letter, const Clinic &clinic, const ReferralInput &input);

} // namespace mirelo
