// The codec's committed table against ICU's windows-31j, which Debian's Qt
// reads through its converters: every byte pair and single byte decodes as
// ICU reads it by the codec's rule, every character encodes in the code
// ICU's encoder chooses, and texts decode as the codec did when it asked ICU
// itself.

#include "letter/TextCodec.h"

#include "letter/Cp932.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace mirelo;

namespace {

class Icu {
public:
    bool valid() const { return m_decoder.isValid() && m_encoder.isValid(); }

    QString decode(QByteArrayView bytes)
    {
        m_decoder.resetState();
        return m_decoder.decode(bytes);
    }
    QByteArray encode(const QString &text)
    {
        m_encoder.resetState();
        return m_encoder.encode(text);
    }

    // A character when ICU reads it as one, writes it back in as many bytes
    // and reads those back as the same character; a null string otherwise.
    QString character(QByteArrayView unit)
    {
        const QString s = decode(unit);
        if (s.size() != 1 || s.front() == QChar::ReplacementCharacter)
            return {};
        const QByteArray canonical = encode(s);
        if (canonical.size() != unit.size())
            return {};
        return (unit.size() == 1 ? canonical == unit : decode(canonical) == s) ? s : QString();
    }

    // The codec's decode as it was with ICU: a pair or a single byte at a
    // time, escapes for what maps to nothing.
    QString decodeText(const QByteArray &bytes)
    {
        QString out;
        for (qsizetype i = 0; i < bytes.size();) {
            const auto b = uchar(bytes[i]);
            const uchar t = i + 1 < bytes.size() ? uchar(bytes[i + 1]) : uchar(0);
            if (cp932::isLeadByte(b) && i + 1 < bytes.size()
                && ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) {
                const QString c = character(QByteArrayView(bytes).sliced(i, 2));
                out += c.isNull() ? escape(b) + escape(t) : c;
                i += 2;
            } else {
                const QString c = cp932::isLeadByte(b) ? QString() : character(QByteArrayView(bytes).sliced(i, 1));
                out += c.isNull() ? escape(b) : c;
                ++i;
            }
        }
        return out;
    }

private:
    static QString escape(uchar b)
    {
        const char32_t c = 0xF0000 + b;
        return QString::fromUcs4(&c, 1);
    }

    QStringDecoder m_decoder{"windows-31j"};
    QStringEncoder m_encoder{"windows-31j"};
};

} // namespace

TEST(Cp932Table, EveryBytePairDecodesAsIcuReadsIt)
{
    Icu icu;
    ASSERT_TRUE(icu.valid()) << "Qt has no windows-31j (built without ICU)";
    int characters = 0;
    for (int first = 0; first < 256; ++first) {
        const char one = char(first);
        ASSERT_EQ(codec::decode(QByteArray(&one, 1)), icu.decodeText(QByteArray(&one, 1))) << first;
        for (int second = 0; second < 256; ++second) {
            const char bytes[2] = {char(first), char(second)};
            const QByteArray pair(bytes, 2);
            const QString text = codec::decode(pair);
            ASSERT_EQ(text, icu.decodeText(pair)) << pair.toHex().constData();
            characters += text.size() == 1;
            // What decodes comes back: a twin in the encoder's own code.
            if (text.size() == 1) {
                ASSERT_EQ(codec::decode(codec::encode(text).value()), text) << pair.toHex().constData();
            }
        }
    }
    // JIS X 0208 (6 879), NEC row 13 (83), the NEC-selected IBM extensions
    // (374), the IBM extensions (388) and the user-defined rows F0-F9 (1 880,
    // as private-use characters).
    EXPECT_EQ(characters, 9604);
}

TEST(Cp932Table, EveryCharacterEncodesInIcusCode)
{
    Icu icu;
    ASSERT_TRUE(icu.valid()) << "Qt has no windows-31j (built without ICU)";
    // Characters the codec first writes in the form CP932 holds.
    const QHash<char16_t, char16_t> preferred = {{0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
                                                 {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015}};
    int held = 0;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString c(QChar(char16_t(preferred.value(char16_t(u), char16_t(u)))));
        const QByteArray bytes = icu.encode(c);
        // Neither U+FEFF (which the decoder drops as a byte-order mark) nor
        // U+FFFD (ICU's substitute, written as FC FC, which reads back as no
        // character) is a character CP932 holds.
        const bool holds = icu.decode(bytes) == c && u != 0xFEFF && u != 0xFFFD;
        const Result<QByteArray> e = codec::encode(QString(QChar(char16_t(u))));
        ASSERT_EQ(e.ok(), holds) << std::hex << unsigned(u);
        if (holds) {
            ASSERT_EQ(*e, bytes) << std::hex << unsigned(u);
        }
        held += holds;
    }
    EXPECT_GT(held, 7000);
    EXPECT_FALSE(codec::encode(QStringLiteral("\U0002000B")).ok()); // beyond the BMP: none in CP932
}

TEST(Cp932Table, TextsDecodeAsTheyDidThroughIcu)
{
    Icu icu;
    ASSERT_TRUE(icu.valid()) << "Qt has no windows-31j (built without ICU)";
    // Random bytes, weighted to lead bytes and the codes around them, so that
    // pairs, broken pairs and single bytes meet in every order.
    const char pool[] = "\x81\x87\x88\x9f\xa0\xe0\xed\xee\xfa\xfc\xfd\x40\x7e\x7f\x80\x5c\xa1\xdf\x0d\x0a\x1a\x00a";
    QRandomGenerator random(29);
    for (int n = 0; n < 20000; ++n) {
        QByteArray bytes;
        for (int i = random.bounded(1, 12); i > 0; --i)
            bytes += random.bounded(3) == 0 ? char(random.bounded(256)) : pool[random.bounded(int(sizeof pool) - 1)];
        ASSERT_EQ(codec::decode(bytes), icu.decodeText(bytes)) << bytes.toHex().constData();
        const Result<QByteArray> back = codec::encode(codec::decode(bytes));
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(codec::decode(*back), codec::decode(bytes)) << bytes.toHex().constData();
    }
}
