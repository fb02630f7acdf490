/*
 * Checks how MemoryLetter keeps three kinds of field: texts of several lines, pick lists with a
 * shown text, and entries that can be marked as unprinted. Each test fills a new object and reads
 * it back.
 */
#include "letter/MemoryLetter.h"

#include <gtest/gtest.h>

using namespace mirelo;

TEST(MemoryLetter, AppendLineFollowsTheTrailingBreak)
{
    MemoryLetter m;
    // On an empty field each appended line brings its own break, and the last break does not count
    // as a fourth, empty line.
    m.appendLine(Field::Remarks, "a");
    m.appendLine(Field::Remarks, "");
    m.appendLine(Field::Remarks, "b");
    EXPECT_EQ(m.lines(Field::Remarks), (QList<QByteArray>{"a", "", "b"}));
    EXPECT_EQ(m.multiLineText(Field::Remarks), QByteArray("a\n\nb\n"));

    // A text without a final break gets one before the new line and none after it.
    m.setMultiLineText(Field::LetterBody, "typed");
    m.appendLine(Field::LetterBody, "more");
    EXPECT_EQ(m.multiLineText(Field::LetterBody), QByteArray("typed\nmore"));
    EXPECT_EQ(m.lines(Field::LetterBody), (QList<QByteArray>{"typed", "more"}));

    m.setMultiLineText(Field::ClinicAddress, "a\n\nb\n");
    EXPECT_EQ(m.lines(Field::ClinicAddress), (QList<QByteArray>{"a", "", "b"}));
    m.clear(Field::ClinicAddress);
    EXPECT_EQ(m.lineCount(Field::ClinicAddress), 0);
}

TEST(MemoryLetter, PickListShownTextAndItems)
{
    MemoryLetter m;
    EXPECT_EQ(m.items(Field::Department).size(), 6);
    EXPECT_TRUE(m.text(Field::Department).isEmpty());
    m.appendItem(Field::ReferralHospital, "A");
    m.showItem0(Field::ReferralHospital);
    // Showing item 0 again must still give "A", the first item, not the one just added.
    m.appendItem(Field::ReferralHospital, "B");
    m.showItem0(Field::ReferralHospital);
    EXPECT_EQ(m.text(Field::ReferralHospital), QByteArray("A"));
    // Typing replaces the shown text only; the items stay as they were.
    m.setText(Field::ReferralHospital, "typed");
    EXPECT_EQ(m.text(Field::ReferralHospital), QByteArray("typed"));
    EXPECT_EQ(m.items(Field::ReferralHospital), (QList<QByteArray>{"A", "B"}));
}

TEST(MemoryLetter, EntriesStartUnticked)
{
    MemoryLetter m;
    m.appendEntry(Field::Diseases, "x");
    // Marked before the second append, to show that a new entry neither inherits the mark nor
    // clears it.
    m.setUnprinted(Field::Diseases, 0, true);
    m.appendEntry(Field::Diseases, "y");
    EXPECT_TRUE(m.unprinted(Field::Diseases, 0));
    EXPECT_FALSE(m.unprinted(Field::Diseases, 1));
}
