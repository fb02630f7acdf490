/*
 * Pins down which texts count as an int, through two functions that refuse differently:
 * parseInteger returns nullopt, while toInteger throws a LetterError quoting the text.
 */
#include "letter/Integer.h"
#include "letter/LetterError.h"

#include <gtest/gtest.h>

using namespace mirelo;

TEST(Integer, ConversionRule)
{
    // Blanks may lead but not follow. The lowest int is written as a subtraction because
    // 2147483648 by itself does not fit an int.
    struct Case {
        QByteArray text;
        std::optional<int> value;
    } cases[] = {
        {"63", 63},
        {"02", 2},
        {"  7", 7},
        {"-1", -1},
        {"+5", 5},
        {"0", 0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text.constData();
}

TEST(Integer, ErrorTextNamesTheFailingText)
{
    try {
        toInteger("5x");
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const LetterError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'5x' は数値ではありません"));
    }
    try {
        toInteger("");
        FAIL();
    } catch (const LetterError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'' は数値ではありません"));
    }
}
