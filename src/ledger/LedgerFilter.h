#pragma once
// Which rows of the ledger are shown, and which of them wait too long for
// their reply.

#include "ledger/LedgerIndex.h"

#include <QDate>
#include <QString>
#include <optional>

namespace mirelo {

struct LedgerFilter {
    std::optional<QDate> month; // the letter date's month (any day of it); none: every month
    QString patientNumber;      // exactly this patient; empty: every patient
    bool replyPending = false;  // only the rows without a reply
};

bool matches(const LedgerRow &row, const LedgerFilter &filter);

// The rows of `rows` that `filter` lets through, in their order.
QList<LedgerRow> filtered(const QList<LedgerRow> &rows, const LedgerFilter &filter);

// The letter has no reply and was first saved more than `days` days before
// `today`.
bool replyOverdue(const LedgerRow &row, int days, const QDate &today);

// "2027-01": a month as --month gives it; none when it is not one.
std::optional<QDate> parseMonth(const QString &text);

} // namespace mirelo
