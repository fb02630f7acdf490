#pragma once
// The two commands over saved letters.

#include "LetterContext.h"

#include <QString>
#include <optional>

namespace mirelo {

// txtで保存終了: writes the letter into the save folder, deletes the
// command-line file and closes the main window. Failures are reported in
// message boxes and keep the window open.
void saveAndExit(LetterContext &ctx);

// "保存ファイルに書き込めません": a saved letter could not be written or moved.
QString savedLetterNotWrittenMessage();

// 保存から: offers the saved letters in the open dialog and fills the letter
// from the chosen one; gives the file it was filled from, nothing when the
// dialog was cancelled or the file could not be read.
std::optional<QString> openSavedLetter(LetterContext &ctx);

} // namespace mirelo
