#pragma once
// The CP932 codec's table: what every single byte and every byte pair stands
// for, and the code the encoder writes for every character. Generated once
// from ICU's windows-31j (scripts/cp932-table) into Cp932Table.cpp, so that
// every platform reads the same table and none needs ICU at run time.

#include "letter/Cp932.h"

namespace mirelo::cp932 {

// U+FFFF is no character, so it marks a code that maps to nothing.
constexpr char16_t kNoCharacter = 0xFFFF;

// The table's rows are the lead bytes 0x81-0x9F and 0xE0-0xFC, its columns
// the second bytes 0x40-0xFC (0x7F among them, which is never a character).
constexpr int kLeadCount = 31 + 29;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;
constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;

constexpr int leadRow(uchar lead)
{
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}

// The character of a single byte, or kNoCharacter.
extern const char16_t kSingleByteTable[256];

// The character of the pair (lead, trail), or kNoCharacter; indexed by
// leadRow(lead) and trail - kFirstTrail.
extern const char16_t kDoubleByteTable[kLeadCount][kTrailCount];

// A character and the code the encoder writes for it: one byte (0x00-0xFF)
// or a pair (lead << 8 | trail). Ordered by character.
struct CodeOf {
    char16_t character;
    quint16 code;
};
extern const CodeOf kEncoderTable[];
extern const qsizetype kEncoderTableSize;

} // namespace mirelo::cp932
