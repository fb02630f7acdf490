#pragma once
// The two commands over saved letters.

#include "letter/LetterContext.h"
#include "saved/SaveFolder.h"

#include <QString>
#include <optional>

namespace mirelo {

// What the save does with a letter written today that holds today's name.
enum class TodaysLetter {
    Replace, // the new letter takes its place
    Keep     // it is moved aside under a dated name, as a letter of another day is
};

// txtで保存終了: writes the letter into the save folder, deletes the
// command-line file and closes the main window. Failures are reported in
// message boxes and keep the window open. The new letter is written whole
// before anything under today's name is moved.
void saveAndExit(LetterContext &ctx, TodaysLetter todays = TodaysLetter::Replace);

// 保存から: offers the saved letters in the open dialog and fills the letter
// from the chosen one; gives the file it was filled from, nothing when the
// dialog was cancelled or the file could not be read.
std::optional<QString> openSavedLetter(LetterContext &ctx);

} // namespace mirelo
