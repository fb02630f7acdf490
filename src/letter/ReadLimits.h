#pragma once
// The bounds of what the file readers take in. No real settings file, export
// or saved letter comes near them; they keep a hostile or broken file from
// making the program's memory grow without end.

#include <QtGlobal>

namespace mirelo {

// A file larger than this is refused like a file that cannot be opened.
constexpr qint64 kMaxReadFileSize = 8 * 1024 * 1024;

// The most entries or lines a reader puts into one list (Diseases,
// Prescriptions, a multi-line field, a pick list) or gathers on its way.
// The page prints 9 diseases and 28 prescription lines.
constexpr int kMaxListLength = 10000;

} // namespace mirelo
