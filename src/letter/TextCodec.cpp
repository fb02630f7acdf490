#include "letter/TextCodec.h"

#include "letter/Cp932.h"
#include "letter/Cp932Table.h"
#include "letter/UnholdableCharacters.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace mirelo {

QString asciiAlphaDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= u'０' && u <= u'９') || (u >= u'Ａ' && u <= u'Ｚ') || (u >= u'ａ' && u <= u'ｚ'))
            c = QChar(char16_t(u - 0xFEE0));
    }
    return out;
}

} // namespace mirelo

namespace mirelo::codec {
namespace {

constexpr char32_t EscapeBase = 0xF0000; // supplementary private use; CP932 has no such character

// 0x40-0x7E and 0x80-0xFC may follow a lead byte.
constexpr bool isTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

QString escaped(unsigned char byte)
{
    const char32_t esc = EscapeBase + byte;
    return QString::fromUcs4(&esc, 1);
}

char16_t pairCharacter(unsigned char lead, unsigned char trail)
{
    return cp932::kDoubleByteTable[cp932::leadRow(lead)][trail - cp932::kFirstTrail];
}

// The code the encoder writes for `c` (one byte, or lead << 8 | trail), or
// nothing when CP932 cannot hold it.
std::optional<quint16> codeOf(char16_t c)
{
    const cp932::CodeOf *begin = cp932::kEncoderTable;
    const cp932::CodeOf *end = begin + cp932::kEncoderTableSize;
    const cp932::CodeOf *it =
        std::lower_bound(begin, end, c, [](const cp932::CodeOf &e, char16_t x) { return e.character < x; });
    if (it == end || it->character != c)
        return std::nullopt;
    return it->code;
}

char32_t preferredForm(char32_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E; // WAVE DASH -> FULLWIDTH TILDE
    case 0x2016: return 0x2225; // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x2212: return 0xFF0D; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x00A2: return 0xFFE0; // CENT SIGN
    case 0x00A3: return 0xFFE1; // POUND SIGN
    case 0x00AC: return 0xFFE2; // NOT SIGN
    case 0x2014: return 0x2015; // EM DASH -> HORIZONTAL BAR
    default: return c;
    }
}

// The whole decode; offsets, when asked for, get one entry per UTF-16 position
// and one for the end.
QString decodeBytes(const QByteArray &bytes, QList<qsizetype> *offsets)
{
    if (offsets) {
        offsets->clear();
        offsets->reserve(bytes.size() + 1);
    }
    QString out;
    out.reserve(bytes.size());
    auto put = [&](const QString &text, qsizetype from) {
        if (offsets)
            offsets->insert(offsets->size(), text.size(), from);
        out += text;
    };
    // The usual case, one character of the table: no string made for it.
    auto putCharacter = [&](char16_t c, qsizetype from) {
        if (offsets)
            offsets->append(from);
        out += QChar(c);
    };
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool pair =
            cp932::isLeadByte(b) && i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes[i + 1]));
        if (pair) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const char16_t c = pairCharacter(b, trail);
            if (c != cp932::kNoCharacter) {
                putCharacter(c, i);
            } else {
                // An undefined pair stays a pair: its second byte is not read
                // as a character of its own.
                put(escaped(b), i);
                put(escaped(trail), i + 1);
            }
            i += 2;
            continue;
        }
        // A single byte, or a lead byte that has no second byte after it.
        const char16_t c = cp932::isLeadByte(b) ? cp932::kNoCharacter : cp932::kSingleByteTable[b];
        if (c == cp932::kNoCharacter)
            put(escaped(b), i);
        else
            putCharacter(c, i);
        ++i;
    }
    if (offsets)
        offsets->append(bytes.size());
    return out;
}

// The bytes of every character of `text` that CP932 holds into `bytes` (when
// given; an empty text gives empty, not null, bytes), and every other
// character into `missing`, in order.
void encodeInto(const QString &text, QByteArray *bytes, QString &missing)
{
    if (bytes) {
        *bytes = QByteArray("");
        bytes->reserve(text.size() * 2);
    }
    // Code points by hand: toUcs4() drops U+FEFF, which must be named.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        c = preferredForm(c);
        if (c >= EscapeBase && c <= EscapeBase + 0xFF) {
            if (bytes)
                *bytes += static_cast<char>(c - EscapeBase);
            continue;
        }
        const std::optional<quint16> code = c <= 0xFFFF ? codeOf(char16_t(c)) : std::nullopt;
        if (!code) {
            missing += QChar::fromUcs4(c); // never fromUcs4(), which drops U+FEFF
        } else if (!bytes) {
            continue;
        } else if (*code > 0xFF) {
            *bytes += static_cast<char>(*code >> 8);
            *bytes += static_cast<char>(*code & 0xFF);
        } else {
            *bytes += static_cast<char>(*code);
        }
    }
}

} // namespace

QString decode(const QByteArray &bytes)
{
    return decodeBytes(bytes, nullptr);
}

QString decodeWithOffsets(const QByteArray &bytes, QList<qsizetype> &byteOffsets)
{
    return decodeBytes(bytes, &byteOffsets);
}

Result<QByteArray> encode(const QString &text)
{
    QByteArray bytes;
    QString missing;
    encodeInto(text, &bytes, missing);
    if (!missing.isEmpty())
        return Failure(unholdableAdvice(missing));
    return bytes;
}

QString unencodable(const QString &text)
{
    QString missing;
    encodeInto(text, nullptr, missing);
    return missing;
}

QByteArray encodeHoldable(const QString &text)
{
    QByteArray bytes;
    QString missing;
    encodeInto(text, &bytes, missing);
    return bytes;
}

} // namespace mirelo::codec
