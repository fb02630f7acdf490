#pragma once
// What happens when the main window is created, before it is shown. Shared by
// the window program and mirelo-batch.

#include "letter/LetterContext.h"

#include <QStringList>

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

} // namespace mirelo
