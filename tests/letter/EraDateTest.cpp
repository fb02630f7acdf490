#include "letter/EraDate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

const QDate kToday{2010, 2, 22};

} // namespace

TEST(EraDate, ExportLineGivesBirthDateAndAge)
{
    struct Case {
        const char *line;
        const char16_t *birthDate;
        const char16_t *age;
        QDate today = kToday;
    } cases[] = {
        {"s63 5 12", u"昭和63年5月12日", u"21歳"},
        {"h1 1 8", u"平成1年1月8日", u"21歳"},
        {"s55 02 22", u"昭和55年02月22日", u"30歳"}, // on the birthday the new age counts
        {"s55 2 23", u"昭和55年2月23日", u"29歳"},
        {"a21 3 4", u"21年3月4日", u"0歳"},
        {"m45 7 29", u"明治45年7月29日", u"97歳"},
        {"t15 12 1", u"大正15年12月1日", u"83歳"},
        {"r1 5 1", u"令和1年5月1日", u"5歳", {2024, 6, 1}},
        {"s1 1 1", u"昭和1年1月1日", u"-1歳", {1925, 6, 1}}, // no bound on the age
        // Both spaces are looked for among the first positions of the date text.
        // Number texts are copied as they stand.
        {"s000063 5 12", u"昭和000063年5月12日", u"21歳"},
        {"s0000063 5 12", u"昭和0000063年", u""},
        {"s12345678 1 2", u"昭和12345678年", u""},
        {"s63 5", u"昭和63年", u""},
        {"s63", u"昭和", u""},
        // Letters outside the table (upper case included) have no era and no base year.
        {"S63 5 12", u"63年5月12日", u""},
        {"x63 5 12", u"63年5月12日", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convertExportBirthDate(c.line, c.today), (ConvertedBirthDate{sj(c.birthDate), sj(c.age)})) << c.line;
}

TEST(EraDate, ExportLineThatIsNoDateGivesTheConversionError)
{
    struct Case {
        const char *line;
        const char16_t *message;
    } cases[] = {
        {"s63  5 12", u"'' は数値ではありません"},    // two spaces together: empty month
        {"s 63 5 12", u"'' は数値ではありません"},    // empty year
        {"s63 5 12 ", u"'12 ' は数値ではありません"}, // a blank after the day
        {"s6x 5 12", u"'6x' は数値ではありません"},   {"s63 5 x", u"'x' は数値ではありません"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convertExportBirthDate(c.line, kToday).messages(), QStringList{QString::fromUtf16(c.message)})
            << c.line;
}

TEST(EraDate, DisplayedTextReadsBack)
{
    struct Case {
        const char16_t *text;
        QDate birth;
    } cases[] = {
        {u"昭和63年5月12日", {1988, 5, 12}},
        {u"21年3月4日", {2009, 3, 4}},
        {u"平成2年10月1日", {1990, 10, 1}},
        {u"明治45年7月29日", {1912, 7, 29}},
        {u"大正15年12月1日", {1926, 12, 1}},
        {u"令和2年5月1日", {2020, 5, 1}},
        {u"昭和55年02月22日", {1980, 2, 22}},
        {u"生 昭和　63年5月12日", {1988, 5, 12}}, // double-byte characters after the name are passed over
        {u"平成昭和3年1月1日", {1928, 1, 1}},     // 昭和 is looked for before 平成
    };
    for (const auto &c : cases) {
        const std::optional<BirthDate> b = parseDisplayedBirthDate(sj(c.text));
        ASSERT_TRUE(b) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ((QDate{b->year, b->month, b->day}), c.birth) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(ageText(kToday, 1990, 10, 1), sj(u"19歳"));
    EXPECT_EQ(ageText(kToday, -2147483647, 1, 1), sj(u"2147485657歳"));
}

// A text typed by hand does not read back; nothing is made up for it.
TEST(EraDate, DisplayedTextThatDoesNotParse)
{
    const char16_t *texts[] = {
        u"",
        u"63年5月",         // no 日
        u"昭和63年5日12月", // markers out of order
        u"年昭和63",        // 年 before the year's start
        u"昭和x年5月12日",
        u"2147483000年1月1日", // beyond int once 1988 is added
    };
    for (const char16_t *text : texts)
        EXPECT_FALSE(parseDisplayedBirthDate(sj(text))) << QString::fromUtf16(text).toStdString();
}
