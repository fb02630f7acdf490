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

#include "letter/Result.h"
#include "files/FileSystem.h"
#include "saved/LetterSide.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace mirelo {

class FolderLock;

// As long as a save waits for the folder's lock: a save holds it for a
// moment, one that holds it this long is stuck.
inline constexpr std::chrono::seconds kSaveLockWait{10};

// The lock `lock` of `folder` is held, or why it is not, in words.
Result<void> checkLockHeld(const FolderLock &lock, const QString &folder);

// The bytes of a patient number as they go into a file name (CP932). A
// character whose code the encoder writes itself stays as it is, so every
// such number keeps its name; a code the encoder never writes (an IBM
// extension such as FA 4A for Ⅰ, which it writes as the NEC code 87 54)
// becomes its bytes in hexadecimal between braces, "{FA4A}", so numbers
// whose bytes differ get names of their own. Braces, not square brackets:
// the open dialog's filter "<number>-*.mrl" would read those as a set.
// Where the file system ignores letter case (Windows), a capital letter is
// written so too ("A1" as "{41}1"), so that numbers that differ in case only
// keep letters of their own.
QByteArray fileNameOfNumber(const QByteArray &number, const fs::NameRules &rules = fs::nameRules());

// Why `number` (CP932) cannot name a saved letter: a character the file
// system refuses (named), a separator or control character in it, "." or
// "..", or a name longer than the folder's file system takes (the rules'
// longest), with room for the longest name the save gives it; or nothing
// wrong.
Result<void> checkSavedName(const QByteArray &number, const fs::NameRules &rules = fs::nameRules());

// The folder's lock file, ".mirelo.lock" in the folder of `pathInFolder`
// (a letter's path): what writes beside the letters holds it too.
QString folderLockPath(const QString &pathInFolder);

// "保存ファイルに書き込めません": a saved letter could not be written or moved.
QString savedLetterNotWrittenMessage();

// What a step of the save sees and may change, under the folder's lock.
struct SavingLetter {
    QString path;     // today's name, where the letter goes
    QByteArray bytes; // the saved letter
    // The side object written beside the letter: the one of the letter it
    // continues (all its keys), or a new letter's. A step adds or changes
    // its own keys; "letter" is the save's.
    QJsonObject side;
    // The side object of the letter that today's name held and that this
    // one replaces (not the letter it continues); empty for none.
    QJsonObject replaced;
};

// A step of another part of the program inside the save's one hold of the
// lock; it gives the messages to show, and cannot stop the save.
using SaveStep = std::function<QStringList(SavingLetter &)>;

struct LetterFileSave {
    QString folder;           // the save folder; made when missing, its parent must exist
    QString path;             // today's name in it
    QByteArray bytes;         // the saved letter
    QByteArray patientNumber; // CP932, as the letter holds it
    QDate today;
    // A regular file under today's name written today is replaced; anything
    // else there (a letter of another day, a link) is moved aside under a
    // name that keeps its date, and so is today's letter without this.
    bool replaceTodays = true;
    // The file the letter came from, deleted once the letter is saved unless
    // it is a file of the save folder (the letter itself among them, under
    // any spelling of its path). Empty for none.
    QString handedOverFile;
    // The saved letter this one was read from: the letter keeps its identity
    // when that file still holds it and is of the same patient, else the
    // letter is a new one.
    OpenedLetter opened;
    // Steps before the letter and its side file are written (they may edit
    // the side object), and after both have their names (the side file is
    // written again when a step changed it).
    QList<SaveStep> beforeWrite;
    QList<SaveStep> afterWrite;
};

// Saves the letter. Gives what went wrong once the letter was on disk under
// today's name (a step's message, a side file or a handed-over file left),
// to show in order; a Failure when the letter was not saved, which leaves
// the folder as it was and the file handed over where it is.
Result<QStringList> saveLetterFile(const LetterFileSave &save);

} // namespace mirelo
