#pragma once
// The save as the window and mirelo-batch give it, with the letter's row of
// the ledger; and the recording of a reply.

#include "ereferral/ReferralSave.h"
#include "ledger/LedgerIndex.h"
#include "letter/Result.h"

namespace mirelo {

// Saves the letter and, with densipath=, its document
// (saveLetterAndDocument()), its row in the side object the save writes
// beside it under the save folder's lock; then adds the row to the index. A
// letter saved again (a correction) keeps its row, adds this save to it and
// keeps its reply; a letter moved aside keeps its side file, and so its
// row; any other save is a row of its own. When another letter of the patient went to the same
// destination in the letter's month, a message says so; the save stands.
// Gives saveLetterAndDocument()'s result, that message last.
Result<QStringList> saveWithLedger(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                   const Clinic &clinic, const DocumentRequest &request, const QDateTime &now,
                                   const OpenedLetter &opened = {});

// 返書受領: the reply to the letter saved as `letterPath`, recorded in its
// side file (under the save folder's lock) and the index; the row as it now
// stands. A reply recorded again replaces the earlier one.
Result<LedgerRow> recordReply(const QString &letterPath, const LedgerReply &reply);

} // namespace mirelo
