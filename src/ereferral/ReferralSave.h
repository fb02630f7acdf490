#pragma once
// The save with densipath= set, for the window and mirelo-batch alike: the
// letter saved and checked as always, the export deleted, and only then its
// electronic referral written into densipath=. The paper letter is never
// held back by its document: a document that cannot be made or written
// leaves the saved letter as a plain save would, and the messages say why.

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

// Saves the letter (saveLetter()). Without densipath= that is all. With it,
// once the letter is saved, under the save folder's lock: the document
// written into densipath= (as saveReferralDocument() writes it), sent as
// the next version of today's document of this letter when the letter was
// saved again under today's name, as a new document otherwise (also when
// `todays` kept the earlier letter of today beside it); the identity kept
// beside the letter; and what `request` gives for the patient and the
// destination remembered in the save folder (RememberedInput).
SaveOutcome saveLetterAndDocument(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                  const Clinic &clinic, const DocumentRequest &request, const QDateTime &now);

// The moment a document of a save on `today` carries: that day (the one the
// letter's name holds) at the current local time.
QDateTime documentTime(const Date &today);

} // namespace mirelo
