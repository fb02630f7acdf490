#pragma once
// mirelo-batch's ledger command: --ledger (the ledger as CSV on standard
// output). --reply records its reply through recordReply() as the window does.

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

} // namespace mirelo::batch
