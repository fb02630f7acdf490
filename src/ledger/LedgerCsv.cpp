/*
 * Joins the ledger's titles and cells into CSV bytes, one line at a time, with each cell passing
 * through csvCell().
 */
#include "ledger/LedgerCsv.h"

#include "ledger/LedgerColumns.h"

namespace mirelo {

QByteArray csvCell(const QString &text)
{
    QString cell = text;
    // Done before the quoting, so that the ' lands inside the quotes: =A1,B1 becomes "'=A1,B1".
    if (!cell.isEmpty() && QStringLiteral("=+-@\t\r").contains(cell.front()))
        cell.prepend(u'\'');
    if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
        cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return cell.toUtf8();
}

QByteArray ledgerCsv(const QList<LedgerRow> &rows, const QList<bool> &countsForFee)
{
    QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF");
    auto line = [&csv](const QStringList &cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                csv += ',';
            csv += csvCell(cells[i]);
        }
        csv += "\r\n";
    };
    line(ledgerColumnTitles());
    // value() gives false past the end, so a shorter countsForFee marks the remaining rows as not
    // counting.
    for (qsizetype i = 0; i < rows.size(); ++i)
        line(ledgerCells(rows[i], countsForFee.value(i)));
    return csv;
}

} // namespace mirelo
