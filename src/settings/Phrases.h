#pragma once
// The phrases a clinic writes every day (定型文), offered in the letter text.
//
// The clinic keeps its own in "teikei.txt" beside mirelo.ini (in the folder
// where mirelo.ini was found), written in Shift-JIS or UTF-8 as mirelo.ini
// may be: one phrase per paragraph, paragraphs apart by an empty line, of any
// length. A settings line is cut into pieces and has no escapes, so phrases
// do not go into mirelo.ini. A physician's own phrases are in a file of the
// program's own in the user's configuration folder, "jibun-teikei.txt"
// (UTF-8), and come after the clinic's.

#include "letter/Result.h"
#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirelo {

inline QString clinicPhrasesFileName()
{
    return QStringLiteral("teikei.txt");
}
inline QString ownPhrasesFileName()
{
    return QStringLiteral("jibun-teikei.txt");
}

struct Phrases {
    QStringList clinic; // teikei.txt, in file order
    QStringList own;    // the physician's own, in the order added
    QStringList all() const { return clinic + own; }
    friend bool operator==(const Phrases &, const Phrases &) = default;
};

// The paragraphs of a phrase file, each with its line breaks as LF and
// without blanks at its ends; a file beginning with a byte-order mark or
// holding valid UTF-8 is read as UTF-8, any other as Shift-JIS.
QStringList readPhrases(const QByteArray &bytes);

// teikei.txt in the folder of the settings file found; empty when none was.
QString clinicPhrasesPath(const SettingsFile &settings);
// The physician's own phrases in the user's configuration folder.
QString ownPhrasesPath(const SettingsPlaces &places);

// Both files read; a missing one gives no phrases.
Phrases loadPhrases(const SettingsFile &settings, const SettingsPlaces &places);

// A text made one phrase: line breaks as LF, empty lines left out (an empty
// line would end the paragraph), blanks at its ends trimmed.
QString asPhrase(const QString &text);

// Adds the text as a phrase of the physician's own at the end of the file at
// `path`, which is made (and its folder) when missing, and written whole or
// not at all.
Result<void> addOwnPhrase(const QString &path, const QString &text);

} // namespace mirelo
