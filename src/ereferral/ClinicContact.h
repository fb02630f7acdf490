#pragma once
// The clinic's address block (ClinicAddress, the syozai= lines) taken apart
// into the clinic's postal address and its telephone and fax numbers.

#include <QList>
#include <QString>
#include <QStringList>

namespace mirelo {

struct Telecom {
    QString system; // phone, fax, email or url
    QString value;  // 03-0000-0000, info@example.jp, https://example.jp/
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
// it ("TEL/FAX 03-0000-0000" gives both); a row that holds an e-mail address
// or a web address (http://, https://, www.) gives those, whatever label
// stands before them; every other row is address. The rows are the
// decoded ClinicAddress rows.
ClinicContact clinicContact(const QStringList &rows);

} // namespace mirelo
