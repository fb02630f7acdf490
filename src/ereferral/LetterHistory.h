#pragma once
// The patient's earlier letters as the window and mirelo-batch list them:
// the save folder's letters of the number, newest first, each with whether
// its electronic referral went with it.

#include "saved/PatientLetters.h"

namespace mirelo {

// Whether an electronic referral went with the saved letter at `path`: its
// side file records the document.
bool electronicReferralSent(const QString &savedLetterPath);

// patientLetters() newest first (by the letter date when it reads as one,
// else by the day it was saved; then by the time the file was written, then
// by name), each with whether its electronic referral went with it.
QList<EarlierLetter> letterHistory(const QByteArray &patientNumber, const QByteArray &workFolder);

} // namespace mirelo
