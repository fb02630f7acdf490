#pragma once
// The settings file "mirelo.ini": pick-list suggestions, the clinic's own
// particulars and the record system's work folder. Read once at start-up.

#include "letter/LetterFields.h"
#include "letter/WindowState.h"

#include <QString>

namespace mirelo {

// The settings file's name; it is read from the current working directory.
inline QString settingsFileName()
{
    return QStringLiteral("mirelo.ini");
}

// Reads the settings file at `path` (by default the settings file in the
// current working directory) into the letter's pick lists and clinic fields and
// into the work folder (state.workFolder). A file that cannot be opened is
// passed over in silence.
void loadSettings(LetterFields &fields, WindowState &state, const QString &path = settingsFileName());

// The same on settings-file content already in memory.
void loadSettingsData(LetterFields &fields, WindowState &state, const QByteArray &data);

} // namespace mirelo
