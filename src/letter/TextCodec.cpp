#include "letter/TextCodec.h"

#include "letter/Cp932.h"
#include "letter/LetterError.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QList>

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

const char *const CodecName = "windows-31j";

QStringDecoder &decoder()
{
    thread_local QStringDecoder d(CodecName);
    d.resetState();
    return d;
}

QStringEncoder &encoder()
{
    thread_local QStringEncoder e(CodecName);
    e.resetState();
    return e;
}

// Qt's ICU converters neither report every invalid sequence nor clear their
// error flag on resetState(), so validity is judged by the round trip alone.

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

// The character that one or two bytes stand for, or a null string when CP932
// maps them to nothing. The converter gives a substitute for such bytes (U+FFFD
// for an undefined pair, U+001A for an undefined single byte, which is also
// what 0x7F stands for), so a character counts only when the encoder writes it
// in as many bytes and reads that back as the same character. A duplicate code
// passes: its character is written in the other code, which reads back the same.
QString decodeCharacter(QByteArrayView unit)
{
    const QString s = decoder().decode(unit);
    if (s.size() != 1 || s.front() == QChar::ReplacementCharacter)
        return {};
    const QByteArray canonical = encoder().encode(s);
    if (canonical.size() != unit.size())
        return {};
    if (unit.size() == 1)
        return canonical == unit ? s : QString();
    return decoder().decode(canonical) == s ? s : QString();
}

// Decodes bytes, or gives a null string when they are not all valid CP932 in
// the encoder's own codes (the common case, done in one pass).
QString decodeExactly(QByteArrayView bytes)
{
    QString s = decoder().decode(bytes);
    QByteArray back = encoder().encode(s);
    if (back != bytes)
        return {};
    return s;
}

// Encodes text, or gives a null array when a character is not held by CP932
// or would not come back as itself.
QByteArray encodeExactly(QStringView text)
{
    QStringEncoder &e = encoder();
    QByteArray bytes = e.encode(text);
    QString back = decoder().decode(bytes);
    if (back != text)
        return {};
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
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
    if (bytes.isEmpty()) {
        if (offsets)
            offsets->append(0);
        return QString();
    }

    // Valid text in the encoder's codes decodes to one UTF-16 unit per character.
    QString whole = decodeExactly(bytes);
    if (!whole.isNull()) {
        if (offsets) {
            for (qsizetype i = 0; i < bytes.size(); i += cp932::charLength(bytes, i))
                offsets->append(i);
            offsets->append(bytes.size());
            Q_ASSERT_X(offsets->size() == whole.size() + 1, "codec::decode", "one unit per character");
        }
        return whole;
    }

    QString out;
    out.reserve(bytes.size());
    auto put = [&](const QString &text, qsizetype from) {
        if (offsets)
            offsets->insert(offsets->size(), text.size(), from);
        out += text;
    };
    const QByteArrayView view(bytes);
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool pair =
            cp932::isLeadByte(b) && i + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes[i + 1]));
        if (pair) {
            const QString one = decodeCharacter(view.sliced(i, 2));
            if (!one.isNull()) {
                put(one, i);
            } else {
                // An undefined pair stays a pair: its second byte is not read
                // as a character of its own.
                put(escaped(b), i);
                put(escaped(static_cast<unsigned char>(bytes[i + 1])), i + 1);
            }
            i += 2;
            continue;
        }
        // A single byte, or a lead byte that has no second byte after it.
        const QString one = cp932::isLeadByte(b) ? QString() : decodeCharacter(view.sliced(i, 1));
        put(one.isNull() ? escaped(b) : one, i);
        ++i;
    }
    if (offsets)
        offsets->append(bytes.size());
    return out;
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

Encoded encode(const QString &text)
{
    QString normal;
    normal.reserve(text.size());
    bool escapes = false;
    for (char32_t c : text.toUcs4()) {
        c = preferredForm(c);
        if (c >= EscapeBase && c <= EscapeBase + 0xFF)
            escapes = true;
        normal += QString::fromUcs4(&c, 1);
    }
    Encoded result;
    if (!escapes) {
        QByteArray whole = encodeExactly(normal);
        if (!whole.isNull()) {
            result.bytes = whole;
            return result;
        }
    }
    for (char32_t c : normal.toUcs4()) {
        if (c >= EscapeBase && c <= EscapeBase + 0xFF) {
            result.bytes += static_cast<char>(c - EscapeBase);
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        QByteArray b = encodeExactly(one);
        if (b.isNull())
            result.unencodable += one;
        else
            result.bytes += b;
    }
    return result;
}

} // namespace mirelo::codec
