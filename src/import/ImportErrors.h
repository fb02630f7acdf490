#pragma once
// Errors of the export import that are not conversion or list-index errors.

#include "LetterError.h"

namespace mirelo {

// A line whose first byte is examined holds none (line 10, a section line, or
// an empty prescription entry reached by a group copy).
inline LetterError emptyLineError(int lineNumber)
{
    return LetterError(QStringLiteral("取込ファイルの%1行目が空です").arg(lineNumber));
}

// 新規 pressed with no patient number.
inline LetterError noPatientNumberError()
{
    return LetterError(QStringLiteral("ファイル名(患者番号)が入力されていません"));
}

} // namespace mirelo
