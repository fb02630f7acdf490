/*
 * Reads the whole ledger, works out which rows count for the fee, and returns the requested rows
 * as CSV together with the reading's notes and problems, which stay unfiltered.
 */
#include "LedgerCommands.h"

#include "ledger/LedgerCsv.h"
#include "ledger/LedgerFilter.h"
#include "ledger/LedgerIndex.h"
#include "ledger/MonthFee.h"
#include "letter/Paths.h"
#include "saved/SavedLetter.h"

namespace mirelo::batch {

LedgerOutput ledgerOutput(const Clinic &clinic, const RunContext &state, const LedgerRequest &request)
{
    const Ledger ledger = readLedger(nativePath(saveFolderPath(state.workFolder)));
    // The fee is counted over the whole ledger, then the rows are filtered.
    const QList<bool> counts = countsForFee(ledger.rows, clinic.hospitalCodes);
    const LedgerFilter filter{request.month, request.patientNumber, false};
    QList<LedgerRow> rows;
    QList<bool> rowCounts;
    // `counts` runs parallel to ledger.rows, so both are picked by the same index: if rows 0 and 2
    // match, flags 0 and 2 go with them.
    for (qsizetype i = 0; i < ledger.rows.size(); ++i) {
        if (matches(ledger.rows[i], filter)) {
            rows.append(ledger.rows[i]);
            rowCounts.append(counts[i]);
        }
    }
    return {ledgerCsv(rows, rowCounts), ledger.notes, ledger.problems};
}

} // namespace mirelo::batch
