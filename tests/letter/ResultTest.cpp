/*
 * Checks that a Result holds either a value or the messages of a Failure, using two small
 * functions that reject odd numbers.
 */
#include "letter/Result.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mirelo;

namespace {
Result<int> half(int n)
{
    if (n % 2)
        return Failure(QStringLiteral("奇数です"));
    return n / 2;
}
Result<void> even(int n)
{
    // Two separate messages, so that the test can tell the joined text from the list.
    if (n % 2)
        return Failure(QStringList{QStringLiteral("一"), QStringLiteral("二")});
    return {};
}
} // namespace

TEST(Result, ValueOrMessages)
{
    const Result<int> good = half(4);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 2);
    EXPECT_TRUE(good.messages().isEmpty());
    const Result<int> bad = half(3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message(), QStringLiteral("奇数です"));
    EXPECT_EQ(bad.valueOr(-1), -1);

    EXPECT_TRUE(even(2).ok());
    EXPECT_EQ(even(1).message(), QStringLiteral("一\n二"));
    EXPECT_EQ(even(1).messages().size(), 2);
}

TEST(Result, AStringValueIsNeverTakenForAFailure)
{
    // A failure's message is a QString too, but only one wrapped in Failure makes a failed Result.
    const Result<QString> text = QStringLiteral("値");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QStringLiteral("値"));
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    // A unique_ptr cannot be copied, so value() has to hand it over from an rvalue Result.
    const std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 5);
}
