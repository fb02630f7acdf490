/*
 * Walks CP932 text one whole character at a time, so that indexOf, and replaceFirst through it,
 * cannot match at the second byte of a two-byte character.
 */
#include "letter/Cp932.h"

namespace mirelo::cp932 {

qsizetype charLength(QByteArrayView text, qsizetype pos)
{
    if (pos + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[pos])))
        return 2;
    return 1;
}

qsizetype indexOf(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    if (needle.isEmpty())
        return from <= text.size() ? from : -1;
    // Negative when the needle is longer than the text; the loop is then skipped and -1 returned.
    const qsizetype last = text.size() - needle.size();
    for (qsizetype i = from; i <= last; i += charLength(text, i)) {
        if (text[i] == needle[0] && text.sliced(i, needle.size()) == needle)
            return i;
    }
    return -1;
}

QByteArray replaceFirst(QByteArray text, QByteArrayView from, QByteArrayView to)
{
    const qsizetype at = indexOf(text, from);
    if (at >= 0)
        text.replace(at, from.size(), to.toByteArray());
    return text;
}

} // namespace mirelo::cp932
