#pragma once
// Errors of the export import that are not conversion or list-index errors.

#include "letter/LetterError.h"

namespace mirelo {

// A line whose first byte is examined holds none (line 10, or a section line
// that is empty or empty once its markers are cut).
inline LetterError emptyLineError(qint64 lineNumber)
{
    return LetterError(QStringLiteral("取込ファイルの%1行目が空です").arg(lineNumber));
}

// A group reference on line `lineNumber` reached an empty gathered prescription.
inline LetterError emptyEntryError(qint64 lineNumber, qint64 index)
{
    return LetterError(QStringLiteral("取込ファイルの%1行目で参照した処方 %2 が空です").arg(lineNumber).arg(index));
}

// A list (Diseases, Prescriptions or the gathered prescriptions) would pass
// kMaxListLength at line `lineNumber`.
inline LetterError tooManyEntriesError(qint64 lineNumber)
{
    return LetterError(QStringLiteral("取込ファイルの%1行目で件数が上限を超えました").arg(lineNumber));
}

} // namespace mirelo
