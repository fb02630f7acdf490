#pragma once
// Where "mirelo.ini" is found and how its bytes become settings.
//
// The file is looked for in the working folder first, so a record system
// that starts the program in the clinic's folder gets that folder's file;
// then in the user's configuration folder and in the machine's, so a start
// from the desktop menu (in the home folder) still finds the clinic's
// settings.
//
// A file written in UTF-8 is read as UTF-8 and converted to CP932, the code
// of every text of the letter; anything that conversion cannot carry over is
// named as a problem, never passed over in silence. Relative folders in a
// file found elsewhere than the working folder are taken from the file's own
// folder.

#include "letter/Letter.h"
#include "letter/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirelo {

// The three places, in the order they are looked in.
enum class SettingsPlace {
    WorkingFolder, // the folder the program is started in
    User,          // $XDG_CONFIG_HOME/mirelo, by default ~/.config/mirelo; on Windows %APPDATA%\mirelo
    System,        // /etc/mirelo; on Windows %PROGRAMDATA%\mirelo
    None,          // no file in any of them
};

struct SettingsPlaces {
    QString workingFolder;
    QString userFolder;
    QString systemFolder;

    // The places of this process: the current folder, $XDG_CONFIG_HOME/mirelo
    // (~/.config/mirelo when the variable is unset, empty or relative) and
    // /etc/mirelo, on Windows %APPDATA%\mirelo and %PROGRAMDATA%\mirelo; or
    // for the machine's the folder $MIRELO_SYSTEM_SETTINGS_DIR names instead.
    static SettingsPlaces standard();

    QString folder(SettingsPlace place) const;
    // The settings file's path in each place, in lookup order.
    QStringList candidates() const;
};

// The first place that holds something named "mirelo.ini" (a file, or
// anything else there, which is then named as a file that cannot be read);
// None when no place does.
SettingsPlace findSettingsFile(const SettingsPlaces &places);

// A key of the settings file, as --check reports it.
struct SettingsKey {
    QByteArray key;  // with its "="
    QString meaning; // what it sets, in a few words
    bool list;       // may stand on many lines, each adding one; else the last line counts
};

// Every key the reader knows, in the order --check shows them; a key the
// reader learns is added here too.
const QList<SettingsKey> &settingsKeys();

// The key's row, or none when the reader does not know it.
const SettingsKey *settingsKey(const QByteArray &key);

enum class SettingsEncoding {
    Cp932,
    Utf8, // begins with a byte-order mark, or is valid UTF-8 with a character beyond ASCII
};

// How the clinic wrote a file of its set-up (mirelo.ini, teikei.txt).
SettingsEncoding settingsEncoding(const QByteArray &data);

// A line of the file with a key the reader knows, and its value (CP932).
struct SettingsLine {
    int lineNumber = 0; // the line of the file it stands on, from 1
    QByteArray key;     // up to and including the first "="
    QByteArray value;
};

struct SettingsFile {
    SettingsPlace place = SettingsPlace::None;
    QString path; // the file read, absolute; empty when none was found
    ReadFailure failure = ReadFailure::None;
    SettingsEncoding encoding = SettingsEncoding::Cp932;
    // The lines of known keys, as CP932: of a single key its last line, of
    // the list keys as many as the reader takes.
    QList<SettingsLine> lines;
    Clinic clinic; // what it gives, relative folders taken from the file's folder
    // What went wrong in reading it: a file that cannot be read, a setting's
    // line cut at the piece size, bytes that are not UTF-8, a character the
    // letter's code cannot hold, a folder that cannot be written in the
    // letter's code. The first few lines are named, the rest counted.
    QStringList problems;
};

// The settings file's content, found at `path` in `place`. Pieces are cut in
// the file's own bytes, also in a UTF-8 file; each is then converted to CP932
// (a character CP932 lacks becomes 〓, and is named). Outside the working
// folder, a qmxpath= or densipath= that is not absolute is put after the
// file's folder (of the file a link leads to) and a separator.
SettingsFile readSettingsFile(const QByteArray &bytes, SettingsPlace place, const QString &path);

// The settings as start-up reads them: the first file of `places`, read;
// the built-in lists only when there is none.
SettingsFile loadSettingsFile(const SettingsPlaces &places = SettingsPlaces::standard());

// The settings file's lines of `key`, in file order.
QList<SettingsLine> settingsLines(const SettingsFile &file, const QByteArray &key);

} // namespace mirelo
