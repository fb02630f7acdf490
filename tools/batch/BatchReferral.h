#pragma once
// The electronic referral in mirelo-batch: the document's input from the
// options over what is known without asking, and --fhir's document.

#include "BatchOptions.h"
#include "ereferral/ReferralDocument.h"
#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"
#include "letter/Result.h"
#include "saved/LetterSide.h"
#include "letter/RunContext.h"

#include <QDateTime>
#include <QString>

namespace mirelo::batch {

// --insurance, --kana and --destination-code stand over the export's lines,
// what was given for the patient or the hospital before (the save folder's
// remembered input) and byouincode=. The split of a name without a blank is
// only ever what was given before: the batch has no way to ask for one.
ReferralInput referralInput(const Options &options, const Letter &letter, const Clinic &clinic,
                            const ExtraExportTexts &extras, const RunContext &state);

// --fhir's document: the next version of the document of the saved letter
// it was read from (`opened`) when that had one (what --save would send
// now), else a new one; or why not (its problems, a side file that cannot
// be read).
Result<QByteArray> referralDocument(const Letter &letter, const Clinic &clinic, const ReferralInput &input,
                                    const RunContext &state, const OpenedLetter &opened, const QDateTime &now);

// The message for a --fhir file that could not be written ("-": standard output).
QString referralNotWrittenMessage(const QString &path);

} // namespace mirelo::batch
