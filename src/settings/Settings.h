#pragma once
// The settings file "mirelo.ini": pick-list suggestions, the clinic's own
// particulars and the record system's work folder. Read once at start-up.

#include "LetterFields.h"
#include "WindowState.h"

#include <QString>

namespace mirelo {

// Reads the settings file at `path` (by default "mirelo.ini" in the current
// working directory) into the letter's pick lists and clinic fields and into
// the work folder (state.workFolder). A file that cannot be opened is passed over in silence.
void loadSettings(LetterFields &fields, WindowState &state,
                  const QString &path = QStringLiteral("mirelo.ini"));

// The same on settings-file content already in memory.
void loadSettingsData(LetterFields &fields, WindowState &state, const QByteArray &data);

} // namespace mirelo
