#include "LetterError.h"
#include "TextCodec.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mirelo;

TEST(TextCodec, EveryByteStringComesBackByteForByte)
{
    QRandomGenerator rng(932);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(rng.bounded(0, 40), '\0');
        for (auto &b : bytes)
            b = char(rng.bounded(0, 256));
        const QString shown = codec::decode(bytes);
        const codec::Encoded back = codec::encode(shown);
        ASSERT_TRUE(back.ok()) << bytes.toHex().constData();
        ASSERT_EQ(back.bytes, bytes) << bytes.toHex().constData();
    }
}

TEST(TextCodec, BrokenAndDuplicateCodesSurvive)
{
    const QByteArray cases[] = {
        QByteArray("\x8b", 1),              // a piece cut inside a two-byte character
        QByteArray("ab\x82", 3),
        QByteArray("\x87\x90", 2),          // NEC ≒, also held as 0x81E0
        QByteArray("\xfa\x40", 2),          // IBM extension ⅰ, also at 0xEEEF
        QByteArray("\x80\xa0\xfd\xfe\xff", 5),
        QByteArray("\x81\x0a", 2),          // a lead byte before a line feed
    };
    for (const QByteArray &b : cases)
        EXPECT_EQ(codec::encode(codec::decode(b)).bytes, b) << b.toHex().constData();
}

TEST(TextCodec, TypedVariantsMapToTheCp932Form)
{
    // WAVE DASH, MINUS SIGN and EM DASH, as an input method may give them.
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"1\u301c2")).bytes, QByteArray("1\x81\x60" "2"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"\u2212")).bytes, QByteArray("\x81\x7c"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"\u2014")).bytes, QByteArray("\x81\x5c"));
    EXPECT_EQ(codec::encode(QString::fromUtf16(u"高血圧症")).bytes, QByteArray("\x8d\x82\x8c\x8c\x88\xb3\x8f\xc7"));
}

TEST(TextCodec, CharactersCp932CannotHoldAreReportedNotDropped)
{
    const codec::Encoded e = codec::encode(QString::fromUtf16(u"a\U0001F600b\u00e9"));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.unencodable, QString::fromUtf16(u"\U0001F600\u00e9"));
    EXPECT_THROW(codec::encodeOrThrow(QString::fromUtf16(u"\u00e9")), LetterError);
}
