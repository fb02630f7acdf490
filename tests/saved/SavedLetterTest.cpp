/*
 * Tests the saved-letter format in memory: the path, the writer and the reader. A file is twelve
 * header lines read by position, then rows routed to sections by the marker lines diag:, syoho:,
 * bun:, biko: and syozai:. Several tests record odd results, such as a long line shifting the
 * header or a marker text inside a section misrouting the rest. Those results are why a letter is
 * checked for reading back before it is saved, so they have to be kept together with that check.
 */
#include "saved/SavedLetter.h"

#include "SavedTestSupport.h"
#include "letter/Paths.h"

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Supplies the shared test date, which matters because the reader works out the age from the birth
// date and the given day.
LetterRead read(const QByteArray &data, const QDate &today = TestToday)
{
    return readSavedLetter(data, today);
}

// Ends the last line as well; the reader drops a line without its end.
QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// Twelve header lines with an empty birth date, as a hand-typed letter has.
QList<QByteArray> plainHeader()
{
    // The order is fixed by the format, and tests change entries by index: 0 is the patient
    // number, 3 the birth date and 4 the address.
    return {"1", "name", "sex", "", "addr", "hosp", "dept", "doc", "date", "purpose", "clinic", "phys"};
}

} // namespace

TEST(SavedLetterPath, NumberMonthAndDayRunTogether)
{
    // The separator before the file name is the platform's own, while the work folder is used as
    // given, with its slash or empty. Month and day are not padded, so 1/11 and 11/1 both end in
    // "-111". 表 must pass through whole although its second byte is that of a backslash.
    const QByteArray sep = dirSeparator();
    const struct {
        QByteArray work, number;
        int month, day;
        QByteArray expected;
    } cases[] = {
        {"/w/", "123", 3, 5, "/w/mirelo" + sep + "123-35.mrl"},
        {"/w/", "123", 12, 28, "/w/mirelo" + sep + "123-1228.mrl"},
        {"/w/", "123", 1, 11, "/w/mirelo" + sep + "123-111.mrl"},
        {"/w/", "", 11, 1, "/w/mirelo" + sep + "-111.mrl"},
        {"", "7", 2, 22, "mirelo" + sep + "7-222.mrl"},
        {"/w/", sj("表"), 3, 5, "/w/mirelo" + sep + sj("表") + "-35.mrl"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(savedLetterPath(c.work, c.number, c.month, c.day), c.expected) << c.expected.constData();
}

TEST(SavedLetterWriter, FullLetterGivesTheFixtureBytes)
{
    Letter l = fullLetter();
    l.diseases[1].unprinted = true; // ticks are not saved
    l.prescriptions[0].unprinted = true;
    // The age is counted anew on reading, so a wrong one here must leave no trace in the file.
    l.age = "not saved";
    EXPECT_EQ(writeSavedLetter(l), readFile(fixture("full_letter.mrl")));
}

TEST(SavedLetterWriter, EmptyLetterIsHeaderAndMarkers)
{
    // Builds twelve empty lines: 24 zero bytes, with each pair replaced by a line end. The five
    // markers are written even when their sections are empty.
    EXPECT_EQ(writeSavedLetter(Letter{}), QByteArray(12 * 2, '\0').replace(QByteArray(2, '\0'), "\r\n")
                                              + "diag:\r\nsyoho:\r\nbun:\r\nbiko:\r\nsyozai:\r\n");
}

TEST(SavedLetterReader, FixtureGivesBackTheLetterUnticked)
{
    // Age 21歳 on 2010-02-22.
    EXPECT_EQ(read(readFile(fixture("full_letter.mrl"))), (LetterRead{fullLetter(), std::nullopt}));
}

TEST(SavedLetterReader, AgeCountsAgainstTodaysDate)
{
    // 昭和63年 is 1988, so on 22 February 2010 the birthday of 12 May is still ahead and the age is
    // 22 - 1 = 21; on the day itself it is 22. A year without an era name is accepted too: 21年 is
    // read as 2009, which gives 0. An unreadable date gives an empty age, not an error.
    const struct {
        const char *birthDate;
        QDate today;
        const char *age;
    } cases[] = {
        {"昭和63年5月12日", {2010, 2, 22}, "21歳"},
        {"昭和63年5月12日", {2010, 5, 12}, "22歳"},
        {"21年3月4日", {2010, 2, 22}, "0歳"},
        {"", {2010, 2, 22}, ""},     // hand-typed letter: no birth date
        {"不明", {2010, 2, 22}, ""}, // a text the era reader does not take
        {"昭和年5月12日", {2010, 2, 22}, ""},
    };
    for (const auto &c : cases) {
        QList<QByteArray> lines = plainHeader();
        lines[3] = sj(c.birthDate);
        // A section after the header shows whether the reader went on past a birth date it could
        // not use.
        lines += {"syozai:", "after the birth date"};
        const LetterRead r = read(crlfLines(lines), c.today);
        EXPECT_EQ(r.letter.birthDate, sj(c.birthDate)) << c.birthDate;
        EXPECT_EQ(r.letter.age, sj(c.age)) << c.birthDate;
        // An unreadable birth date does not stop the reading.
        EXPECT_EQ(r.error, std::nullopt) << c.birthDate;
        EXPECT_EQ(r.letter.physicianName, "phys") << c.birthDate;
        EXPECT_EQ(r.letter.clinicAddress, QList<QByteArray>{"after the birth date"}) << c.birthDate;
    }
}

TEST(SavedLetterReader, SectionRouting)
{
    using L = QList<QByteArray>;
    // A line is a marker only if it matches whole and exactly, and it is never kept as content.
    // The cases with a repeated marker show the trap: after a second diag:, the later biko: and
    // syozai: lines vanish without switching the section, so "r" and "c" land among the diseases
    // as well.
    const struct {
        const char *name;
        L body; // the lines after the twelve header lines
        L diseases, prescriptions, letterBody, remarks, clinicAddress;
    } cases[] = {
        {"each section to its field",
         {"diag:", "d", "syoho:", "p", "bun:", "l", "biko:", "r", "syozai:", "c"},
         {"d"},
         {"p"},
         {"l"},
         {"r"},
         {"c"}},
        {"markers only", {"diag:", "syoho:", "bun:", "biko:", "syozai:"}, {}, {}, {}, {}, {}},
        {"empty lines are entries and rows",
         {"diag:", "", "syoho:", "", "bun:", "", "biko:", "", "syozai:", ""},
         {""},
         {""},
         {""},
         {""},
         {""}},
        {"lines before the first marker are dropped",
         {"lost", "", "diag:", "d", "syoho:", "bun:", "biko:", "syozai:"},
         {"d"},
         {},
         {},
         {},
         {}},
        {"a letter-text row diag: sends every later line to the diseases",
         {"diag:", "d", "syoho:", "p", "bun:", "l1", "diag:", "l2", "biko:", "r", "syozai:", "c"},
         {"d", "l2", "r", "c"},
         {"p"},
         {"l1"},
         {},
         {}},
        {"a remarks row syoho: sends the rest to the prescriptions",
         {"diag:", "syoho:", "p", "bun:", "l", "biko:", "r1", "syoho:", "r2", "syozai:", "c"},
         {},
         {"p", "r2", "c"},
         {"l"},
         {"r1"},
         {}},
        {"a letter-text row bun: vanishes and the text goes on",
         {"diag:", "syoho:", "bun:", "l1", "bun:", "l2", "biko:", "syozai:"},
         {},
         {},
         {"l1", "l2"},
         {},
         {}},
        {"near-markers are content",
         {"diag:", "diag: ", "DIAG:", "xdiag:", "syoho:", " syoho:", "bun:", "bun:x", "biko:", "biko",
          "syozai:", "syozai::"},
         {"diag: ", "DIAG:", "xdiag:"},
         {" syoho:"},
         {"bun:x"},
         {"biko"},
         {"syozai::"}},
    };
    for (const auto &c : cases) {
        // The body follows exactly twelve header lines; one more or fewer would shift the first
        // marker into or away from the header.
        const Letter l = read(crlfLines(plainHeader() + c.body)).letter;
        EXPECT_EQ(l.diseases, untickedEntries(c.diseases)) << c.name;
        EXPECT_EQ(l.prescriptions, untickedEntries(c.prescriptions)) << c.name;
        EXPECT_EQ(l.letterBody, c.letterBody) << c.name;
        EXPECT_EQ(l.remarks, c.remarks) << c.name;
        EXPECT_EQ(l.clinicAddress, c.clinicAddress) << c.name;
    }
}

TEST(SavedLetterReader, MarkerTextsInTheHeaderAreFieldValues)
{
    QList<QByteArray> lines = plainHeader();
    lines[0] = "diag:";
    lines[4] = "syozai:";
    // The "x" comes after the header but before any marker, so it is dropped. Had the header texts
    // counted as markers, it would appear in a section.
    const Letter l = read(crlfLines(lines + QList<QByteArray>{"x"})).letter;
    EXPECT_EQ(l.patientNumber, "diag:");
    EXPECT_EQ(l.address, "syozai:");
    EXPECT_TRUE(l.diseases.isEmpty());
    EXPECT_TRUE(l.clinicAddress.isEmpty());
}

TEST(SavedLetterReader, LongAddressShiftsTheHeader)
{
    // 600 bytes: two-byte characters so that the cut falls on a boundary the
    // reader does not care about.
    QByteArray address;
    while (address.size() < 600)
        address += sj("住");
    ASSERT_EQ(address.size(), 600);
    // A line is taken in pieces of at most 510 bytes, so this one gives 510 and 90. The second
    // piece uses up a header place, and the fields after the address each get the line before
    // their own.
    QList<QByteArray> lines = plainHeader();
    lines[4] = address;
    lines += {"diag:", "d"};

    const Letter l = read(crlfLines(lines)).letter;
    EXPECT_EQ(l.address, address.first(510));
    EXPECT_EQ(l.referralHospital, address.sliced(510));
    EXPECT_EQ(l.department, "hosp");
    EXPECT_EQ(l.referralDoctor, "dept");
    EXPECT_EQ(l.letterDate, "doc");
    EXPECT_EQ(l.purpose, "date");
    EXPECT_EQ(l.clinicName, "purpose");
    EXPECT_EQ(l.physicianName, "clinic"); // "phys" is line 13 and dropped
    EXPECT_EQ(l.diseases, untickedEntries({"d"}));
}

TEST(SavedLetterReader, ShortFilesFillWhatTheyHave)
{
    // Fields for which the data has no line stay empty, and a short or empty file is no error.
    // Data stops at the 0x1A byte, so the "sex" line after it is not read.
    const struct {
        const char *name;
        QByteArray data;
        QByteArray number, patientName, sex;
    } cases[] = {
        {"empty file", "", "", "", ""},
        {"two lines", "123\r\nname\r\n", "123", "name", ""},
        {"last line without its end is lost", "123\r\nname", "123", "", ""},
        {"LF alone ends a line too", "123\nname\n", "123", "name", ""},
        {"0x1A ends the data", "123\r\nname\r\n\x1asex\r\n", "123", "name", ""},
    };
    for (const auto &c : cases) {
        Letter expected;
        expected.patientNumber = c.number;
        expected.patientName = c.patientName;
        expected.sex = c.sex;
        EXPECT_EQ(read(c.data), (LetterRead{expected, std::nullopt})) << c.name;
    }
}

TEST(SavedLetter, WriteThenReadKeepsEveryByte)
{
    // Texts that are hard for a byte reader: a trail byte equal to "\", a
    // one-byte katakana, and a 509-byte row (just under a cut).
    const QByteArray longRow(509, 'x');
    // Starts from the full letter, whose age already fits the test date, so the age counted on
    // reading matches and the whole letter can be compared.
    Letter l = fullLetter();
    l.address = sj("表\\ｶﾅ");
    l.diseases.append({sj("能力表"), false});
    l.letterBody = {longRow, sj("ソ")};
    EXPECT_EQ(read(writeSavedLetter(l)), (LetterRead{l, std::nullopt}));
}
