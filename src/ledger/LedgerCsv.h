#pragma once
// The ledger's rows as a CSV file a Japanese spreadsheet opens as it stands:
// UTF-8 with a byte-order mark, a header row in Japanese, CR LF after every
// row. A cell is quoted when it holds a comma, a quote or a line break (a
// quote doubled), and one that begins as a formula would (=, +, -, @, a tab
// or a carriage return) is written with a leading ', so that no spreadsheet
// runs what a name or a note holds.

#include "ledger/LedgerIndex.h"

#include <QByteArray>
#include <QList>

namespace mirelo {

// `countsForFee` runs beside `rows` (countsForFee() of MonthFee.h).
QByteArray ledgerCsv(const QList<LedgerRow> &rows, const QList<bool> &countsForFee);

// One cell as the file holds it.
QByteArray csvCell(const QString &text);

} // namespace mirelo
