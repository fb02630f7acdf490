#include "saved/SavedLetter.h"

#include "letter/Paths.h"
#include "letter/RecordingHost.h"
#include "SavedTestSupport.h"

#include <gtest/gtest.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

struct Reader : TestLetter {
    MemoryLetter &letter = fields;

    void read(const QByteArray &data) { readSavedLetter(data, ctx); }
};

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
    return {"1", "name", "sex", "", "addr", "hosp", "dept", "doc", "date", "purpose", "clinic", "phys"};
}

} // namespace

TEST(SavedLetterPath, NumberMonthAndDayRunTogether)
{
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
    MemoryLetter m;
    fillFullLetter(m);
    m.setUnprinted(Field::Diseases, 1, true); // ticks are not saved
    m.setUnprinted(Field::Prescriptions, 0, true);
    m.setText(Field::WorkFolderDisplay, "/not/saved/");
    m.appendItem(Field::PhysicianName, "not saved");
    EXPECT_EQ(writeSavedLetter(m), readFile(fixture("full_letter.mrl")));
}

TEST(SavedLetterWriter, EmptyLetterIsHeaderAndMarkers)
{
    MemoryLetter m;
    EXPECT_EQ(writeSavedLetter(m), QByteArray(12 * 2, '\0').replace(QByteArray(2, '\0'), "\r\n")
                                       + "diag:\r\nsyoho:\r\nbun:\r\nbiko:\r\nsyozai:\r\n");
}

TEST(SavedLetterReader, FixtureGivesBackTheLetterUnticked)
{
    Reader r;
    r.letter.setText(Field::WorkFolderDisplay, "/w/");
    r.read(readFile(fixture("full_letter.mrl")));

    MemoryLetter expected;
    fillFullLetter(expected); // Age 21歳 on 2010-02-22
    expected.setText(Field::WorkFolderDisplay, "/w/");
    // The reader appends lines one by one: the text ends with a break.
    expected.setMultiLineText(Field::Remarks, expected.multiLineText(Field::Remarks) + '\n');
    expected.setMultiLineText(Field::ClinicAddress, expected.multiLineText(Field::ClinicAddress) + '\n');
    EXPECT_EQ(snapshot(r.letter), snapshot(expected));
    EXPECT_TRUE(r.host.shown.isEmpty());
}

TEST(SavedLetterReader, AgeCountsAgainstTodaysDate)
{
    const struct {
        const char *birthDate;
        Date today;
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
        Reader r;
        r.state.today = c.today;
        QList<QByteArray> lines = plainHeader();
        lines[3] = sj(c.birthDate);
        lines += {"syozai:", "after the birth date"};
        r.read(crlfLines(lines));
        EXPECT_EQ(r.letter.text(Field::BirthDate), sj(c.birthDate)) << c.birthDate;
        EXPECT_EQ(r.letter.text(Field::Age), sj(c.age)) << c.birthDate;
        // An unreadable birth date does not stop the reading.
        EXPECT_EQ(r.letter.text(Field::PhysicianName), "phys") << c.birthDate;
        EXPECT_EQ(r.letter.lines(Field::ClinicAddress), QList<QByteArray>{"after the birth date"}) << c.birthDate;
        EXPECT_TRUE(r.host.shown.isEmpty());
    }
}

TEST(SavedLetterReader, SectionRouting)
{
    using L = QList<QByteArray>;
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
        Reader r;
        r.read(crlfLines(plainHeader() + c.body));
        EXPECT_EQ(r.letter.entries(Field::Diseases), c.diseases) << c.name;
        EXPECT_EQ(r.letter.entries(Field::Prescriptions), c.prescriptions) << c.name;
        EXPECT_EQ(r.letter.lines(Field::LetterBody), c.letterBody) << c.name;
        EXPECT_EQ(r.letter.lines(Field::Remarks), c.remarks) << c.name;
        EXPECT_EQ(r.letter.lines(Field::ClinicAddress), c.clinicAddress) << c.name;
    }
}

TEST(SavedLetterReader, MarkerTextsInTheHeaderAreFieldValues)
{
    Reader r;
    QList<QByteArray> lines = plainHeader();
    lines[0] = "diag:";
    lines[4] = "syozai:";
    r.read(crlfLines(lines + QList<QByteArray>{"x"}));
    EXPECT_EQ(r.letter.text(Field::PatientNumber), "diag:");
    EXPECT_EQ(r.letter.text(Field::Address), "syozai:");
    EXPECT_EQ(r.letter.entryCount(Field::Diseases), 0);
    EXPECT_EQ(r.letter.lineCount(Field::ClinicAddress), 0);
}

TEST(SavedLetterReader, LongAddressShiftsTheHeader)
{
    // 600 bytes: two-byte characters so that the cut falls on a boundary the
    // reader does not care about.
    QByteArray address;
    while (address.size() < 600)
        address += sj("住");
    ASSERT_EQ(address.size(), 600);
    QList<QByteArray> lines = plainHeader();
    lines[4] = address;
    lines += {"diag:", "d"};

    Reader r;
    r.read(crlfLines(lines));
    EXPECT_EQ(r.letter.text(Field::Address), address.first(510));
    EXPECT_EQ(r.letter.text(Field::ReferralHospital), address.sliced(510));
    EXPECT_EQ(r.letter.text(Field::Department), "hosp");
    EXPECT_EQ(r.letter.text(Field::ReferralDoctor), "dept");
    EXPECT_EQ(r.letter.text(Field::LetterDate), "doc");
    EXPECT_EQ(r.letter.text(Field::Purpose), "date");
    EXPECT_EQ(r.letter.text(Field::ClinicName), "purpose");
    EXPECT_EQ(r.letter.text(Field::PhysicianName), "clinic"); // "phys" is line 13 and dropped
    EXPECT_EQ(r.letter.entries(Field::Diseases), QList<QByteArray>{"d"});
}

TEST(SavedLetterReader, ShortFilesFillWhatTheyHave)
{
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
        Reader r;
        r.read(c.data);
        EXPECT_EQ(r.letter.text(Field::PatientNumber), c.number) << c.name;
        EXPECT_EQ(r.letter.text(Field::PatientName), c.patientName) << c.name;
        EXPECT_EQ(r.letter.text(Field::Sex), c.sex) << c.name;
        EXPECT_EQ(r.letter.text(Field::PhysicianName), "") << c.name;
    }
}

namespace {
// A letter whose multi-line boxes move the caret to the end on every append,
// as a text box does.
class CaretFollowingLetter : public MemoryLetter {
public:
    void appendLine(Field f, const QByteArray &text) override
    {
        MemoryLetter::appendLine(f, text);
        setMultiLineText(f, multiLineText(f));
    }
};
} // namespace

TEST(SavedLetterReader, ClinicAddressCaretAtStart)
{
    CaretFollowingLetter letter;
    RecordingHost host{TestToday};
    WindowState state{TestToday, {}, {}};
    LetterContext ctx{letter, host, state}; // a letter of its own kind
    readSavedLetter(readFile(fixture("full_letter.mrl")), ctx);
    EXPECT_EQ(letter.lineCount(Field::ClinicAddress), 2);
    EXPECT_EQ(letter.caretPosition(Field::ClinicAddress), 0);
    EXPECT_GT(letter.caretPosition(Field::LetterBody), 0); // only ClinicAddress is moved
}

TEST(SavedLetter, WriteThenReadKeepsEveryByte)
{
    // Texts that are hard for a byte reader: a trail byte equal to "\", a
    // one-byte katakana, and a 509-byte row (just under a cut).
    QByteArray longRow(509, 'x');
    MemoryLetter m;
    fillFullLetter(m);
    m.setText(Field::Address, sj("表\\ｶﾅ"));
    m.appendEntry(Field::Diseases, sj("能力表"));
    m.setMultiLineText(Field::LetterBody, longRow + "\n" + sj("ソ") + "\n");
    const QByteArray bytes = writeSavedLetter(m);

    Reader r;
    r.read(bytes);
    EXPECT_EQ(writeSavedLetter(r.letter), bytes);
    EXPECT_EQ(r.letter.lines(Field::LetterBody), (QList<QByteArray>{longRow, sj("ソ")}));
}
