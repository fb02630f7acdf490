/*
 * Decides which ledger rows are shown and which are overdue for a reply; a part of the filter left
 * unset holds no row back.
 */
#include "ledger/LedgerFilter.h"

#include <QRegularExpression>

namespace mirelo {

bool matches(const LedgerRow &row, const LedgerFilter &filter)
{
    if (filter.replyPending && row.entry.reply)
        return false;
    if (!filter.patientNumber.isEmpty() && row.entry.patientNumber != filter.patientNumber)
        return false;
    if (filter.month) {
        const QDate month = feeMonth(row.entry);
        if (month.year() != filter.month->year() || month.month() != filter.month->month())
            return false;
    }
    return true;
}

QList<LedgerRow> filtered(const QList<LedgerRow> &rows, const LedgerFilter &filter)
{
    QList<LedgerRow> shown;
    for (const LedgerRow &row : rows)
        if (matches(row, filter))
            shown.append(row);
    return shown;
}

bool replyOverdue(const LedgerRow &row, int days, const QDate &today)
{
    // Strictly more: with 30 days, a letter first saved on 1 January is not overdue on 31 January
    // (30 days) but is on 1 February (31). Needs at least one save.
    return !row.entry.reply && row.entry.saves.first().at.date().daysTo(today) > days;
}

std::optional<QDate> parseMonth(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})-([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern lets 2027-13 through; QDate finds it invalid, so the result is none.
    const QDate month(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    return month.isValid() ? std::optional<QDate>(month) : std::nullopt;
}

} // namespace mirelo
