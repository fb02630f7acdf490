#pragma once
// The settings file "mirelo.ini": pick-list suggestions, the clinic's own
// particulars and its folders. Read once at start-up, never written.

#include "letter/Letter.h"

#include <QByteArray>
#include <QString>

namespace mirelo {

// The settings file's name; SettingsFile.h says where it is looked for.
inline QString settingsFileName()
{
    return QStringLiteral("mirelo.ini");
}

// What settings-file content gives, on top of the built-in pick lists. Lines
// the reader cannot use (no key it knows, a key in another case, a blank
// before the key or its "=") are passed over, as are list lines past the
// reader's bound.
Clinic readSettings(const QByteArray &data);

// hensyokigen=: a number of days, 1 to 9999 in ASCII digits; none otherwise.
std::optional<int> replyDaysOf(const QByteArray &value);

// Start-up reads the file through loadSettingsFile() (SettingsFile.h), which
// finds it, decodes it and tells its problems.

} // namespace mirelo
