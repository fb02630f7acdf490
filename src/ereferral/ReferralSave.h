#pragma once
// The save with densipath= set, for the window and mirelo-batch alike: the
// letter, its side file, its document in densipath= and what was given for
// it, all in the save's one hold of the save folder's lock, so that two
// saves of one patient never mix their letters and documents. The paper
// letter is never held back by its document: a document that cannot be
// made or written leaves the saved letter as a plain save would, and the
// messages say why.

#include "ereferral/ReferralDocument.h"
#include "letter/Letter.h"
#include "letter/RunContext.h"
#include "saved/SaveCommands.h"

#include <QDateTime>

namespace mirelo {

struct DocumentRequest {
    // false: the letter alone (紙の紹介状のみ保存); what was given is still
    // kept for the next time.
    bool send = true;
    ReferralInput input; // what the document needs that the letter lacks
};

// Saves the letter (saveLetter(), with `opened` the saved letter it was
// read from). Without densipath= that is all. With it, in the same hold of
// the lock: what a killed or failed write of this letter's document (or of
// the letter it replaces) left in densipath= removed; the document written
// into densipath=, as the next version of this letter's document when it
// had one, else as a new document, its identity and the names of its write
// recorded in the letter's side file before the document becomes visible;
// and what `request` gives for the patient and the destination remembered in
// the save folder (RememberedInput).
//
// `steps` run in the same hold of the lock once the document has its
// identity, before the letter and its side file are written, `stepsAfter`
// once the document is written: where another part of the program writes its
// own key of the side object (a ledger's row of the letter).
//
// As saveLetter(): a Failure when the letter is not saved; else what went
// wrong after it was, why no document was written among it.
Result<QStringList> saveLetterAndDocument(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                          const Clinic &clinic, const DocumentRequest &request, const QDateTime &now,
                                          const OpenedLetter &opened = {}, const QList<SaveStep> &steps = {},
                                          const QList<SaveStep> &stepsAfter = {});

// The identity the save would send for `letter` read from `opened` (none:
// a new letter) now, without giving out its version: what --fhir writes.
Result<DocumentIdentity> documentIdentityFor(const RunContext &state, const OpenedLetter &opened,
                                             const QByteArray &patientNumber);

// The moment a document of a save on `today` carries: that day (the one the
// letter's name holds) at the current local time.
QDateTime documentTime(const QDate &today);

} // namespace mirelo
