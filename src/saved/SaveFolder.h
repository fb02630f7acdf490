#pragma once
// The save folder's own operations, on plain paths, bytes and dates: the file
// name a patient number gives, and the save of a letter's bytes under
// today's name.
//
// A save holds the folder's lock file ".mirelo.lock" from its first look at
// the folder to its last rename, so saves into one folder (from several
// desks, or a record system that starts the program twice) run one after
// the other. It looks up only its own names (the lock file, the letter's
// temporary name, today's name and the names a letter is moved aside to),
// never the whole folder, so it costs the same in a folder of any size.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace mirelo {

// The bytes of a patient number as they go into a file name (CP932). A
// character whose code the encoder writes itself stays as it is, so every
// such number keeps its name; a code the encoder never writes (an IBM
// extension such as FA 4A for Ⅰ, which it writes as the NEC code 87 54)
// becomes its bytes in hexadecimal between braces, "{FA4A}", so numbers
// whose bytes differ get names of their own. Braces, not square brackets:
// the open dialog's filter "<number>*.mrl" would read those as a set.
QByteArray fileNameOfNumber(const QByteArray &number);

// Why `number` (CP932) cannot name a saved letter: a separator or control
// character in it, "." or "..", or a name longer than the file system
// takes, with room for the longest name the save gives it. Empty when it can.
QString savedNameProblem(const QByteArray &number);

// The folder's lock file, ".mirelo.lock" in the folder of `pathInFolder`
// (a letter's path): what writes beside the letters holds it too.
QString folderLockPath(const QString &pathInFolder);

// "保存ファイルに書き込めません": a saved letter could not be written or moved.
QString savedLetterNotWrittenMessage();

struct LetterFileSave {
    QString folder;   // the save folder; made when missing, its parent must exist
    QString path;     // today's name in it
    QByteArray bytes; // the saved letter
    QDate today;
    // A regular file under today's name written today is replaced; anything
    // else there (a letter of another day, a link) is moved aside under a
    // name that keeps its date, and so is today's letter without this.
    bool replaceTodays = true;
    // The file the letter came from, deleted once the letter is saved unless
    // it is a file of the save folder (the letter itself among them, under
    // any spelling of its path). Empty for none.
    QString handedOverFile;
};

struct SaveOutcome {
    bool saved = false;   // the letter is on disk under today's name
    QStringList messages; // to show, in order: each failure's own, or what went wrong after the save
    friend bool operator==(const SaveOutcome &, const SaveOutcome &) = default;
};

// What became of the letter that stood under today's name.
struct LetterPlacement {
    QString movedAside;    // the name it was moved aside to, or empty
    bool replaced = false; // today's letter, replaced by the new one
};

// Saves the letter; a failure leaves the folder as it was, and the file handed
// over stays. `placement`, when given, learns what became of the letter
// under today's name.
SaveOutcome saveLetterFile(const LetterFileSave &save, LetterPlacement *placement = nullptr);

} // namespace mirelo
