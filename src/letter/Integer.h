#pragma once
// The integer conversion rule of era dates and group references: optional
// leading blanks, an optional sign, decimal digits and nothing after them.
// Leading zeros are allowed. Anything else, the empty text included, raises
// "'%s' は数値ではありません".

#include <QByteArray>
#include <optional>

namespace mirelo {

std::optional<int> parseInteger(const QByteArray &text);
int toInteger(const QByteArray &text); // throws LetterError

} // namespace mirelo
