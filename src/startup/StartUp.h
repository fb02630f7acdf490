#pragma once
// What happens when the main window is created, before it is shown. Shared by
// the window program and mirelo-batch.

#include "letter/LetterContext.h"
#include "saved/SaveCommands.h"
#include "saved/SaveGuards.h"

#include <QStringList>

#include <optional>

namespace mirelo {

// Empties ReferralHospital's items, loads the settings, takes today's date from
// the host, writes LetterDate, records the command-line file from the first
// argument and imports it. `arguments` are the command-line arguments without
// the program name. An error ends it where it happened; the caller shows it
// (runCommand).
void startUp(LetterContext &ctx, const QStringList &arguments);

// 新規: imports the export of the patient number the letter shows; true when
// the export was read into the letter. An empty number raises LetterError and
// changes nothing.
bool importByNumber(LetterContext &ctx);

// The window's questions before its save (another patient, today's letter
// written elsewhere); what the save is to do with today's letter, or nothing
// when the physician turned back.
std::optional<TodaysLetter> confirmSave(LetterContext &ctx, const LetterOrigin &origin);

// txtで保存終了 on the fields: shows the save's messages and closes the window
// once the letter is saved.
void saveAndExit(LetterContext &ctx, TodaysLetter todays = TodaysLetter::Replace);

// 保存から on the fields: the file dialog, then the letter read from the chosen
// file; the file it was filled from, nothing when cancelled or unreadable.
std::optional<QString> openSavedLetter(LetterContext &ctx);

} // namespace mirelo
