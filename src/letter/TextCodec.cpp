#include "TextCodec.h"

#include "Cp932.h"
#include "LetterError.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QList>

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

// Decodes bytes, or gives a null string when they are not valid CP932 or would
// not come back as the same bytes (CP932 has characters with two codes).
QString decodeExactly(QByteArrayView bytes)
{
    QStringDecoder &d = decoder();
    QString s = d.decode(bytes);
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

} // namespace

QString decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    QString whole = decodeExactly(bytes);
    if (!whole.isNull())
        return whole;

    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype len = cp932::charLength(bytes, i);
        QString one = decodeExactly(QByteArrayView(bytes).sliced(i, len));
        if (!one.isNull()) {
            out += one;
            i += len;
        } else {
            const char32_t esc = EscapeBase + static_cast<unsigned char>(bytes[i]);
            out += QString::fromUcs4(&esc, 1);
            ++i;
        }
    }
    return out;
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

QByteArray encodeOrThrow(const QString &text)
{
    Encoded e = encode(text);
    if (!e.ok())
        throw LetterError(QStringLiteral("'%1' はShift-JISで保存できない文字です").arg(e.unencodable));
    return e.bytes;
}

} // namespace mirelo::codec
