#pragma once
// Byte text in code page 932 (Shift-JIS). Positions are byte offsets from 0.
// Every search here matches whole characters only: the second byte of a
// two-byte character is never taken for a one-byte character such as "\" or "@".

#include <QByteArray>
#include <QByteArrayView>

namespace mirelo::cp932 {

// 0x81-0x9F and 0xE0-0xFC start a two-byte character.
constexpr bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length in bytes of the character starting at pos (1 or 2; 1 for a lead byte
// at the very end of the text).
qsizetype charLength(QByteArrayView text, qsizetype pos);

// Offset of the first whole-character occurrence of needle at or after
// character boundary `from`, or -1. `from` must be a character boundary.
qsizetype indexOf(QByteArrayView text, QByteArrayView needle, qsizetype from = 0);
inline qsizetype indexOf(QByteArrayView text, char c, qsizetype from = 0)
{
    return indexOf(text, QByteArrayView(&c, 1), from);
}
inline bool contains(QByteArrayView text, QByteArrayView needle)
{
    return indexOf(text, needle) >= 0;
}

// Replaces the first whole-character occurrence of `from` (if any) with `to`.
QByteArray replaceFirst(QByteArray text, QByteArrayView from, QByteArrayView to);

} // namespace mirelo::cp932
