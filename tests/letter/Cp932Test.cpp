#include "letter/Cp932.h"
#include "letter/TextCodec.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

TEST(Cp932, SecondByteIsNeverASingleByteCharacter)
{
    // 表 is 0x95 0x5C and ソ is 0x83 0x5C: their second byte has the value of "\".
    // 機 is 0x8B 0x40: its second byte has the value of "@".
    struct Case {
        QByteArray text;
        QByteArray needle;
        qsizetype expected;
    } cases[] = {
        {sj(u"表示\\123("), "\\", 4},
        {sj(u"ソ"), "\\", -1},
        {sj(u"甲状腺機能低下症"), "@", -1},
        {sj(u"機@"), "@", 2},
        {sj(u"ｱｲｳ錠5mgｴｵ"), "mg", 6},
        {sj(u"ｶｷｸｴｷｽ顆粒ｹｺ"), sj(u"ｴｷｽ顆粒"), 3},
        {QByteArray("abc"), "", 0},
        {QByteArray("\x81", 1), "\x81", 0}, // a lone lead byte at the end is a character of its own
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp932::indexOf(c.text, c.needle), c.expected) << c.text.toHex().constData();
}

TEST(Cp932, ReplaceFirstTouchesOnlyWholeCharacters)
{
    EXPECT_EQ(cp932::replaceFirst(sj(u"機*a*b"), "*", " "), sj(u"機 a*b"));
    EXPECT_EQ(cp932::replaceFirst("abc", "x", " "), QByteArray("abc"));
}
