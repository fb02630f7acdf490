#pragma once
// What one run of the export import keeps while it reads: created afresh by
// each importExport() and dropped at its end, so nothing of it reaches the
// next import.

#include <QByteArray>
#include <QList>

namespace mirelo {

struct ImportState {
    qint64 lineNumber = 0; // counts reads of at most 62 bytes, from 1

    // Lines so far from which "$", "%" and "&" were cut; they never decrease.
    qint64 diseaseMarks = 0;
    qint64 prescriptionMarks = 0;
    qint64 referenceMarks = 0;

    // Cleaned prescription lines, indexed from 0; group references copy from here.
    QList<QByteArray> gatheredPrescriptions;
};

} // namespace mirelo
