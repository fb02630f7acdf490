#pragma once
// What the window looks at before its save writes anything, so that a letter
// is never filed under another patient or put silently in place of another
// letter of the same day. The window asks; mirelo-batch's save does not.

#include "saved/LetterSide.h"

#include <QDate>

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirelo {

// What the window knows of where its letter came from.
struct LetterOrigin {
    // The patient last loaded by the start-up import, 新規 or 保存から (CP932);
    // an empty number when none was.
    QByteArray patientNumber;
    QByteArray patientName;
    // The saved letter this window filled itself from, or none.
    OpenedLetter opened;
};

// The letter is to be saved under a number other than the patient loaded
// (ファイル名 typed over a loaded patient without 新規).
bool savesUnderAnotherPatient(const QByteArray &patientNumber, const LetterOrigin &origin);

// Today's letter of `patientNumber` exists, was written today and is not the
// one this window opened (a second letter for the patient, to another hospital
// say): its file name. A letter of another day under today's name is moved
// aside by the save itself and gives nothing.
std::optional<QString> todaysLetterWrittenElsewhere(const QByteArray &patientNumber, const QByteArray &workFolder,
                                                    const QDate &today, const LetterOrigin &origin);

} // namespace mirelo
