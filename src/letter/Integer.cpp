/*
 * Converts decimal text to an int and builds the errors shown for a bad number or list index.
 * toInteger rests on parseInteger and throws where that gives nothing.
 */
#include "letter/Integer.h"

#include "letter/LetterError.h"
#include "letter/TextCodec.h"

#include <limits>

namespace mirelo {

LetterError conversionError(const QByteArray &text)
{
    return LetterError(QStringLiteral("'%1' は数値ではありません").arg(codec::decode(text)));
}

LetterError listIndexError(qsizetype index)
{
    return LetterError(QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%1)").arg(index));
}

std::optional<int> parseInteger(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Blanks or a sign with nothing after them stop here, so "" and " -" are no numbers rather
    // than 0.
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long text cannot overflow value. 2147483648 still passes,
        // because "-2147483648" is a valid int; without the minus sign the range check after the
        // loop refuses it.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

int toInteger(const QByteArray &text)
{
    if (auto v = parseInteger(text))
        return *v;
    throw conversionError(text);
}

} // namespace mirelo
