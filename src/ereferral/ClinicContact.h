#pragma once
// The clinic's address block (ClinicAddress, the syozai= lines) taken apart
// into the clinic's postal address and its telephone and fax numbers.

#include <QByteArray>
#include <QList>
#include <QString>

namespace mirelo {

struct Telecom {
    QString system; // phone or fax
    QString value;  // 03-0000-0000
    friend bool operator==(const Telecom &, const Telecom &) = default;
};

struct ClinicContact {
    QString addressText; // the address rows joined by a blank, without the postal code
    QString postalCode;  // NNN-NNNN, or empty
    QList<Telecom> telecoms;
    friend bool operator==(const ClinicContact &, const ClinicContact &) = default;
};

// A row that begins with TEL, FAX, 電話, ファックス or ファクス (half or full
// width, any case; ℡ too) gives the numbers in it, each to the words before
// it ("TEL/FAX 03-0000-0000" gives both); every other row is address.
ClinicContact clinicContact(const QList<QByteArray> &rows);

} // namespace mirelo
