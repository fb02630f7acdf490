#pragma once
// The two commands over saved letters: the save (txtで保存終了) and the
// reading of a saved letter (保存から). They return what happened; the window
// or mirelo-batch shows the messages and decides whether to close.

#include "letter/Letter.h"
#include "letter/Result.h"
#include "letter/TextFile.h"
#include "letter/RunContext.h"
#include "saved/SaveFolder.h"

#include <QString>
#include <QStringList>

namespace mirelo {

// What the save does with a letter written today that holds today's name.
enum class TodaysLetter {
    Replace, // the new letter takes its place
    Keep     // it is moved aside under a dated name, as a letter of another day is
};

// Writes the letter into the save folder and deletes the command-line file
// (never a file of the save folder). A letter that would read back otherwise,
// a number that cannot name a file, a folder that cannot be made or a letter
// that does not reach the disk whole is not saved, and nothing is deleted;
// the Failure names the cause. A saved letter gives what went wrong after it
// was saved (saveLetterFile()). The new letter is written whole before
// anything under today's name is moved.
// A letter read from a saved letter (`opened`) stays that letter, with its
// identity, when the save finds it still there; any other is a new letter.
Result<QStringList> saveLetter(const Letter &letter, const RunContext &state,
                               TodaysLetter todays = TodaysLetter::Replace, const OpenedLetter &opened = {});

// Whether the save takes the letter itself, or why it refuses it (no number,
// a number that cannot name a file, a letter that would read back
// otherwise): the window asks this before it asks anything more of the save.
// A name is held to the file system of the save folder of `state`.
Result<void> checkLetterForSave(const Letter &letter, const RunContext &state);

// The save saveLetter() gives the save folder, for a save that adds steps
// of its own (LetterFileSave::beforeWrite, afterWrite); or why the letter is
// refused.
Result<LetterFileSave> letterFileSave(const Letter &letter, const RunContext &state, TodaysLetter todays,
                                      const OpenedLetter &opened);

// What the saved-letter open dialog starts with.
struct OpenDialogSetup {
    QString folder;        // the folder it starts in: the save folder
    QString defaultSuffix; // added to a typed name that has none, without its dot
    QString
        fileName; // initial text of the file-name box, "<number>-*.mrl" ("*.mrl" without a number): "*" limits the list
    friend bool operator==(const OpenDialogSetup &, const OpenDialogSetup &) = default;
};
OpenDialogSetup openDialogSetup(const QByteArray &patientNumber, const QByteArray &workFolder);

// A saved letter read from the file chosen (and the error that ended its
// reading early), or, when the file cannot be read, unknownFileMessage() with
// why as its cause. `opened`, when given, gets which letter it is, for the
// save.
Result<LetterRead> openSavedLetter(const QString &path, const QDate &today, OpenedLetter *opened = nullptr);

// "ファイル不明です": the chosen file could not be read.
QString unknownFileMessage();

} // namespace mirelo
