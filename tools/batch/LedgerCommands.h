#pragma once
// mirelo-batch's ledger commands: --ledger (the ledger as CSV on standard
// output) and --reply (a reply recorded for a saved letter).

#include "letter/Letter.h"
#include "letter/RunContext.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirelo::batch {

struct LedgerRequest {
    std::optional<QDate> month; // --month YYYY-MM
    QString patientNumber;      // --patient N
};

struct LedgerOutput {
    QByteArray csv;
    QStringList notes;    // what the reading of the index has to tell; no failure
    QStringList problems; // letters or side files that could not be read
};

// The ledger of the clinic's save folder, filtered, as CSV.
LedgerOutput ledgerOutput(const Clinic &clinic, const RunContext &state, const LedgerRequest &request);

// Records the reply for the letter saved as `letterFile`; the messages of
// what went wrong, none when it is recorded.
QStringList recordReplyOf(const QString &letterFile, const QDate &date, const QString &note);

} // namespace mirelo::batch
