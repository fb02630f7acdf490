#pragma once
// 診療情報提供料(I) is claimed once a month for a patient and a destination:
// which letters count for it, and what the save tells when a letter is the
// patient's second to a destination in a month.
//
// The destination is the hospital: its 医療機関コード when the row or the
// settings know it, else its name without its end blanks, so that two
// departments of one hospital are one destination. The month is the letter
// date's (its first save's when the letter date does not read as a date). A
// letter saved again is still one letter: a row counts once, whatever its
// saves.

#include "ledger/LedgerIndex.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace mirelo {

// The destination `entry` counts for; `hospitalCodeLines` are the settings'
// byouincode= lines.
QString feeDestination(const LedgerEntry &entry, const QList<QByteArray> &hospitalCodeLines);

// For each of `rows`, whether it counts for the fee: the first saved of the
// rows of its patient, destination and month.
QList<bool> countsForFee(const QList<LedgerRow> &rows, const QList<QByteArray> &hospitalCodeLines);

// The rows of the patient of `entry` saved to its destination in its
// month, other than the letter `ownFile` itself, among `candidates`: the
// earliest first.
QList<LedgerRow> sameMonthLetters(const LedgerEntry &entry, const QString &ownFile, const QList<LedgerRow> &candidates,
                                  const QList<QByteArray> &hospitalCodeLines);

// What the save tells when `earlier` (the earliest of sameMonthLetters())
// went to the same destination in the same month: the letter is saved all
// the same.
QString sameMonthMessage(const LedgerEntry &saved, const LedgerRow &earlier);

// The letters of `patientNumber` (CP932) in the save folder that may hold
// the letters of `month`: those under the names of the days from the first
// of that month to `today` (at most to ten days past its end), and their
// dated names. Only these names are looked up, so the cost does not grow
// with the folder.
QList<LedgerRow> patientLettersOfMonth(const QString &saveFolder, const QByteArray &patientNumber, const QDate &month,
                                       const QDate &today);

} // namespace mirelo
