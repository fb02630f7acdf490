#pragma once
// The questions the window asks before its save writes anything, so that a
// letter is never filed under another patient or put silently in place of
// another letter of the same day. The batch tool's save does not ask.

#include "letter/LetterContext.h"
#include "saved/SaveCommands.h"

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
    // The saved letter this window filled itself from, or empty.
    QString openedFile;
};

// Asks before the save, in this order: when ファイル名 is not the patient
// loaded, whether to save under it all the same; when today's letter of that
// number exists, was written today and is not the one this window opened,
// whether to replace it or keep both (the save then moves the older one aside
// under the name a letter of another day gets). Gives what the save is to do
// with today's letter, or nothing when the physician turned back. Nothing on
// disk changes here.
std::optional<TodaysLetter> confirmSave(LetterContext &ctx, const LetterOrigin &origin);

} // namespace mirelo
