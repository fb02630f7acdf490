#pragma once
// The ledger's columns, as the window's table and the CSV file show them.

#include "ledger/LedgerIndex.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo {

enum class LedgerColumn {
    SavedAt,
    PatientNumber,
    PatientName,
    LetterDate,
    Hospital,
    Department,
    Doctor,
    Purpose,
    Sent,
    DocumentFile,
    DocumentId,
    DocumentVersion,
    Reply,
    ReplyDate,
    ReplyNote,
    Fee,
    History,
    File,
};
inline constexpr int kLedgerColumnCount = int(LedgerColumn::File) + 1;

// The column's title ("保存日時", "患者番号" ...).
QString ledgerColumnTitle(LedgerColumn column);
QStringList ledgerColumnTitles();

// The document the letter last sent (the one the service holds), if any.
std::optional<SentDocument> lastDocument(const LedgerEntry &entry);

// The cell of `row` in `column`; `countsForFee` whether the row counts
// for the month's fee.
QString ledgerCell(const LedgerRow &row, LedgerColumn column, bool countsForFee);
QStringList ledgerCells(const LedgerRow &row, bool countsForFee);

} // namespace mirelo
