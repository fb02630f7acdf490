#include "letter/LetterError.h"
#include "letter/TextCodec.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mirelo;

namespace {

// Characters that CP932 holds under two codes, as a record system may write
// them: NEC row 13, the NEC-selected IBM extensions and the IBM extensions.
struct DuplicateCode {
    QByteArray bytes;     // as the record system wrote it
    const char16_t *text; // the character it is
    QByteArray encoded;   // the code the encoder writes for it
};

const DuplicateCode kDuplicateCodes[] = {
    {QByteArray("\x87\x90", 2), u"≒", QByteArray("\x81\xe0", 2)}, // NEC row 13
    {QByteArray("\x87\x9a", 2), u"∵", QByteArray("\x81\xe6", 2)},
    {QByteArray("\x87\x9c", 2), u"∪", QByteArray("\x81\xbe", 2)},  // last of the row
    {QByteArray("\xed\x40", 2), u"纊", QByteArray("\xfa\x5c", 2)}, // NEC-selected IBM, first
    {QByteArray("\xee\xe0", 2), u"髙", QByteArray("\xfb\xfc", 2)},
    {QByteArray("\xee\xfc", 2), u"＂", QByteArray("\xfa\x57", 2)}, // NEC-selected IBM, last
    {QByteArray("\xfa\x4b", 2), u"Ⅱ", QByteArray("\x87\x55", 2)},  // IBM extensions
    {QByteArray("\xfa\x5b", 2), u"∵", QByteArray("\x81\xe6", 2)},
    {QByteArray("\xfa\x54", 2), u"￢", QByteArray("\x81\xca", 2)},
};

QString escapes(std::initializer_list<int> bytes)
{
    QString s;
    for (int b : bytes) {
        const char32_t c = 0xF0000 + char32_t(b);
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

} // namespace

TEST(TextCodec, DuplicateCodesAreTheirCharacters)
{
    for (const DuplicateCode &d : kDuplicateCodes) {
        SCOPED_TRACE(d.bytes.toHex().constData());
        const QString text = QString::fromUtf16(d.text);
        // Alone, between other characters and after a kanji whose second byte
        // could pair with the next lead byte.
        EXPECT_EQ(codec::decode(d.bytes), text);
        EXPECT_EQ(codec::decode("a" + d.bytes + "\x8b\xb4"), QStringLiteral("a") + text + QString::fromUtf16(u"橋"));
        EXPECT_EQ(codec::decode("\x8d\x82" + d.bytes + d.bytes), QString::fromUtf16(u"高") + text + text);
        EXPECT_EQ(codec::encode(text).valueOr(QByteArray()), d.encoded);
    }
    // Both codes of 髙 in one name, and the encoder's own code of a character
    // that has only one.
    EXPECT_EQ(codec::decode(QByteArray("\xee\xe0\x8b\xb4\x20\xfb\xfc\x8b\xb4\x87\x40")),
              QString::fromUtf16(u"髙橋 髙橋①"));
    EXPECT_EQ(codec::decode(QByteArray("\x8d\x82\x8c\x8c\x88\xb3\x8f\xc7\xfa\x4b\x93\x78")),
              QString::fromUtf16(u"高血圧症Ⅱ度"));
    EXPECT_EQ(codec::decode(QByteArray("\x8c\x8c\x88\xb3\x87\x90\x8d\x82\x92\x6c")), QString::fromUtf16(u"血圧≒高値"));
}

TEST(TextCodec, OnlyBytesThatMapToNothingAreEscaped)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {QByteArray("\x8b", 1), escapes({0x8b})}, // a piece cut inside a character
        {QByteArray("ab\x82", 3), QStringLiteral("ab") + escapes({0x82})},
        {QByteArray("\x85\x40"
                    "A",
                    3),
         escapes({0x85, 0x40}) + QStringLiteral("A")}, // an undefined pair, as a pair
        {QByteArray("\xfc\x4c\x8b\xb4", 4), escapes({0xfc, 0x4c}) + QString::fromUtf16(u"橋")},
        {QByteArray("\x81\x0a", 2), escapes({0x81}) + QStringLiteral("\n")}, // a lead byte before a line feed
        {QByteArray("\x81 A", 3), escapes({0x81}) + QStringLiteral(" A")},
        {QByteArray("\x80\xa0\xfd\xfe\xff", 5), escapes({0x80, 0xa0, 0xfd, 0xfe, 0xff})},
        {QByteArray("\xf0\x40", 2), QString(QChar(0xE000))}, // user-defined area is a character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        EXPECT_EQ(codec::decode(c.bytes), c.shown);
        const Result<QByteArray> back = codec::encode(c.shown);
        EXPECT_TRUE(back.ok());
        EXPECT_EQ(back.valueOr(QByteArray()), c.bytes);
    }
}

TEST(TextCodec, AnyBytesDecodeToTextThatEncodesBackToTheSameText)
{
    // Random bytes hit duplicate codes, which come back in the encoder's code;
    // the text they show never changes, and escaped bytes come back as they were.
    QRandomGenerator rng(932);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(rng.bounded(0, 40), '\0');
        for (auto &b : bytes)
            b = char(rng.bounded(0, 256));
        const QString shown = codec::decode(bytes);
        const Result<QByteArray> back = codec::encode(shown);
        ASSERT_TRUE(back.ok()) << bytes.toHex().constData();
        ASSERT_EQ(codec::decode(*back), shown) << bytes.toHex().constData();
        ASSERT_EQ(codec::encode(codec::decode(*back)), back) << bytes.toHex().constData();
    }
}

TEST(TextCodec, OffsetsPointAtTheBytesOfEachCharacter)
{
    struct Case {
        QByteArray bytes;
        QList<qsizetype> offsets;
    };
    const Case cases[] = {
        {QByteArray(), {0}},
        {QByteArray("a\x8d\x82"
                    "b"),
         {0, 1, 3, 4}},                                         // one pass
        {QByteArray("\xee\xe0\x8b\xb4"), {0, 2, 4}},            // a duplicate code
        {QByteArray("\x85\x40\x81", 3), {0, 0, 1, 1, 2, 2, 3}}, // an escape is two UTF-16 units
    };
    for (const Case &c : cases) {
        QList<qsizetype> offsets;
        const QString shown = codec::decodeWithOffsets(c.bytes, offsets);
        EXPECT_EQ(shown, codec::decode(c.bytes));
        EXPECT_EQ(offsets, c.offsets) << c.bytes.toHex().constData();
    }
}

TEST(TextCodec, TypedVariantsMapToTheCp932Form)
{
    // WAVE DASH, MINUS SIGN and EM DASH, as an input method may give them.
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"1\u301c2")).value(), QByteArray("1\x81\x60"
                                                                                 "2"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"\u2212")).value(), QByteArray("\x81\x7c"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"\u2014")).value(), QByteArray("\x81\x5c"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"高血圧症")).value(), QByteArray("\x8d\x82\x8c\x8c\x88\xb3\x8f\xc7"));
}

TEST(TextCodec, CharactersCp932CannotHoldAreReportedNotDropped)
{
    const QString text = QString::fromUtf16(u"a\U0001F600b\u00e9");
    EXPECT_FALSE(codec::encode(text).ok());
    EXPECT_EQ(codec::unencodable(text), QString::fromUtf16(u"\U0001F600\u00e9"));
    // A zero-width no-break space pasted from a web page, a replacement
    // character and half of a surrogate pair are named too.
    const QString pasted =
        QStringLiteral("a") + QChar(0xFEFF) + QChar(QChar::ReplacementCharacter) + QChar(0xD800) + QStringLiteral("b");
    EXPECT_EQ(codec::encodeHoldable(pasted), QByteArray("ab"));
    EXPECT_EQ(codec::unencodable(pasted), QString(QChar(0xFEFF)) + QChar(QChar::ReplacementCharacter) + QChar(0xD800));
}
