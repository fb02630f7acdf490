/*
 * Checks how packColumns lays out the printable prescription entries in four columns of at most
 * seven lines, and how packPrescriptions brings the result onto a page. The unit is a group: lines
 * up to and including a usage line, or a last run without one. Groups fill the columns in order,
 * starting the next column when they do not fit whole; past the fourth, they get a second chance
 * in the leftmost column with room. A table pins chosen layouts, a randomized test compares
 * arbitrary lists with groups worked out separately, and the last tests look at the page.
 */
#include "support/TestSupport.h"
#include "print/PrescriptionPacking.h"

#include "print/LetterPage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace mirelo;

namespace {

// An entry written "!text" is marked Unprinted; a text that begins with a space
// is a usage line.
QList<Entry> entriesOf(const std::vector<std::string> &written)
{
    QList<Entry> out;
    for (const std::string &s : written) {
        // Only the mark is cut off, so "! Au" becomes an unprinted usage line that still begins
        // with its space. An empty string passes as a printable, empty entry.
        if (!s.empty() && s[0] == '!')
            out.append({QByteArray::fromStdString(s.substr(1)), true});
        else
            out.append({QByteArray::fromStdString(s), false});
    }
    return out;
}

// The result has drugLines + 1 lines, as the usage line comes on top: group("A", 6) gives A1 to A6
// and " Au", exactly a full column, and group("A", 7) is already too large.
std::vector<std::string> group(const std::string &name, int drugLines)
{
    std::vector<std::string> g;
    for (int i = 1; i <= drugLines; ++i)
        g.push_back(name + std::to_string(i));
    g.push_back(" " + name + "u");
    return g;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

using Columns = std::array<std::vector<std::string>, 4>;

// Converts to the type used in the case table, so that a whole column can be compared at once.
Columns columnsOf(const PackedColumns &packed)
{
    Columns out;
    for (int c = 0; c < 4; ++c)
        for (const QByteArray &line : packed.columns[c])
            out[c].push_back(line.toStdString());
    return out;
}

struct PackCase {
    const char *name;
    std::vector<std::string> entries;
    // Columns not written out in a case are empty, so {} expects four columns without lines.
    Columns columns;
    // Counts groups, not lines: a group of eight lines that is left out adds 1.
    int unplaced;
};

std::vector<PackCase> packCases()
{
    return {
        {"Example",
         concat({{"A1", "A2", " Au"},
                 {"B1", "!B2", "B3", " Bu"},
                 group("C", 1),
                 group("D", 3),
                 group("E", 4),
                 group("F", 5),
                 group("G", 6),
                 group("H", 1),
                 group("I", 7),
                 {"J1"}}),
         {{{"A1", "A2", " Au", "B1", "B3", " Bu", "J1"},
           {"C1", " Cu", "D1", "D2", "D3", " Du"},
           {"E1", "E2", "E3", "E4", " Eu", "H1", " Hu"},
           {"F1", "F2", "F3", "F4", "F5", " Fu"}}},
         2},
        {"NothingPrintable", {"!A1", "! Au"}, {}, 0},
        {"SevenFillAnEmptyColumn", group("A", 6), {{{"A1", "A2", "A3", "A4", "A5", "A6", " Au"}}}, 0},
        {"EightAreNeverPrinted", concat({group("A", 7), group("B", 1)}), {{{"B1", " Bu"}}}, 1},
        {"UnprintedEntryShortensAGroupOfEight",
         {"A1", "A2", "!A3", "A4", "A5", "A6", "A7", " Au"},
         {{{"A1", "A2", "A4", "A5", "A6", "A7", " Au"}}},
         0},
        {"FourGroupsOfThree",
         concat({group("A", 2), group("B", 2), group("C", 2), group("D", 2)}),
         {{{"A1", "A2", " Au", "B1", "B2", " Bu"}, {"C1", "C2", " Cu", "D1", "D2", " Du"}}},
         0},
        {"OpenGroupAfterAGroupOfThree", concat({group("A", 2), {"X1"}}), {{{"A1", "A2", " Au", "X1"}}}, 0},
        {"OpenGroupTooLargeForAnyColumn", {"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8"}, {}, 1},
        {"ClosingEntryFirst", concat({{"!A1", " Au"}, group("B", 2)}), {{{" Au", "B1", "B2", " Bu"}}}, 0},
        // The slot after the lone usage line is where B is measured: B (7 lines)
        // no longer fits in column 1 and starts column 2.
        {"NextGroupMeasuredAfterALoneClosingEntry",
         concat({{"!A1", " Au"}, group("B", 6)}),
         {{{" Au"}, {"B1", "B2", "B3", "B4", "B5", "B6", " Bu"}}},
         0},
        {"SecondChanceTakesTheLeftmostColumn",
         concat(
             {group("A", 4), group("B", 4), group("C", 4), group("D", 4), group("E", 4), group("F", 1), group("G", 1)}),
         {{{"A1", "A2", "A3", "A4", " Au", "F1", " Fu"},
           {"B1", "B2", "B3", "B4", " Bu", "G1", " Gu"},
           {"C1", "C2", "C3", "C4", " Cu"},
           {"D1", "D2", "D3", "D4", " Du"}}},
         1},
        // A full column followed by a usage line whose drug lines are all
        // unprinted: the usage line starts the next column instead of becoming an
        // eighth line that would not be drawn.
        {"LoneClosingEntryAtAFullColumnMovesOn",
         concat({group("A", 6), {"!B1", " Bu"}, group("C", 1)}),
         {{{"A1", "A2", "A3", "A4", "A5", "A6", " Au"}, {" Bu", "C1", " Cu"}}},
         0},
        // Past the fourth column it gets the second chance like any group.
        {"LoneClosingEntryPastTheFourthColumn",
         concat({group("A", 5), group("B", 6), group("C", 6), group("D", 6), {"!E1", " Eu"}}),
         {{{"A1", "A2", "A3", "A4", "A5", " Au", " Eu"},
           {"B1", "B2", "B3", "B4", "B5", "B6", " Bu"},
           {"C1", "C2", "C3", "C4", "C5", "C6", " Cu"},
           {"D1", "D2", "D3", "D4", "D5", "D6", " Du"}}},
         0},
        {"LoneClosingEntryWithNoRoomLeft",
         concat({group("A", 6), group("B", 6), group("C", 6), group("D", 6), {"!E1", " Eu"}}),
         {{{"A1", "A2", "A3", "A4", "A5", "A6", " Au"},
           {"B1", "B2", "B3", "B4", "B5", "B6", " Bu"},
           {"C1", "C2", "C3", "C4", "C5", "C6", " Cu"},
           {"D1", "D2", "D3", "D4", "D5", "D6", " Du"}}},
         1},
        // Only an ASCII space opens a usage line; an empty entry is a drug line.
        {"FullWidthSpaceAndEmptyEntryAreDrugLines", {"", "\x81\x40Xu", " Au"}, {{{"", "\x81\x40Xu", " Au"}}}, 0},
    };
}

// Shows a failing case by its name instead of its raw bytes.
void PrintTo(const PackCase &c, std::ostream *os)
{
    *os << c.name;
}

class Packing : public testing::TestWithParam<PackCase> {};

TEST_P(Packing, FillsTheColumns)
{
    const PackCase &c = GetParam();
    const PackedColumns packed = packColumns(entriesOf(c.entries));
    const Columns got = columnsOf(packed);
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(got[col], c.columns[col]) << "column " << col + 1;
    EXPECT_EQ(packed.unplaced, c.unplaced);
}

INSTANTIATE_TEST_SUITE_P(Cases, Packing, testing::ValuesIn(packCases()),
                         [](const testing::TestParamInfo<PackCase> &tested) { return std::string(tested.param.name); });

// What the packing promises on any list: no column holds more than seven lines,
// a group is printed whole in one column or left out whole and counted, and
// nothing but printable entries is printed.
TEST(PackingGuarantees, HoldOnArbitraryLists)
{
    // The fixed seed and the plain use of % give the same lists in every run, so a failing round
    // can be repeated.
    std::mt19937 random(20100222);
    for (int round = 0; round < 3000; ++round) {
        QList<Entry> entries;
        const int n = int(random() % 45);
        for (int i = 0; i < n; ++i) {
            const bool closing = random() % 3 == 0;
            const bool unprinted = random() % 5 == 0;
            // The index makes every text unique within a list. The search below relies on that,
            // since it finds a group by the text of its first line.
            entries.append({(closing ? " u" : "d") + QByteArray::number(i), unprinted});
        }

        // The print groups, as lists of entry indices.
        QList<QList<int>> groups;
        // The expected groups are built here without the packing code. Unprinted entries are
        // skipped before the test for a usage line, so an unprinted usage line does not close its
        // group: the lines before it run on into the next one.
        QList<int> current;
        for (int i = 0; i < n; ++i) {
            if (entries[i].unprinted)
                continue;
            current.append(i);
            if (entries[i].text.startsWith(' ')) {
                groups.append(current);
                current.clear();
            }
        }
        // Drug lines after the last usage line form a group too.
        if (!current.isEmpty())
            groups.append(current);

        const PackedColumns packed = packColumns(entries);
        int leftOut = 0;
        int placedLines = 0;
        for (const QList<int> &g : groups) {
            int where = -1;
            qsizetype at = -1;
            // The loop ends as soon as a column is found, so "at" still holds the position within
            // that column.
            for (int c = 0; c < 4 && where < 0; ++c) {
                at = packed.columns[c].indexOf(entries[g.first()].text);
                if (at >= 0)
                    where = c;
            }
            if (where < 0) {
                ++leftOut;
                // A missing first line is not enough to call the group left out; none of its other
                // lines may appear in any column either.
                for (int i : g)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_FALSE(packed.columns[c].contains(entries[i].text)) << "a group was split";
                continue;
            }
            // The lines must follow one another directly. value() returns an empty array past the
            // end of the column, and since no entry here is empty, a group cut short fails the
            // comparison instead of reading out of range.
            for (int k = 0; k < g.size(); ++k)
                ASSERT_EQ(packed.columns[where].value(at + k), entries[g[k]].text) << "a group was split";
            placedLines += int(g.size());
        }
        int printed = 0;
        for (int c = 0; c < 4; ++c) {
            ASSERT_LE(packed.columns[c].size(), 7) << "round " << round;
            printed += int(packed.columns[c].size());
        }
        ASSERT_EQ(packed.unplaced, leftOut) << "round " << round;
        // Equal totals rule out lines that belong to no placed group, such as unprinted entries or
        // a line printed twice.
        ASSERT_EQ(printed, placedLines) << "round " << round;
    }
}

TEST(PrescriptionPacking, AppendsToThePageAndTellsOfLeftOutGroups)
{
    Letter letter;
    // A has eight lines and C ten, so both are too large for a column. B lands in the first
    // column, because a group that is too large uses up no space.
    for (const std::string &e : concat({group("A", 7), group("B", 1), group("C", 9)}))
        letter.prescriptions.append({QByteArray::fromStdString(e), false});
    LetterPage page;

    EXPECT_FALSE(packPrescriptions(letter, page));
    EXPECT_EQ(prescriptionsLeftOutMessage(), QStringLiteral("処方が一部記載できません"));

    EXPECT_EQ(page.object("QRMemo5").lines, (QList<QByteArray>{"B1", " Bu"}));
    for (const char *column : {"QRMemo6", "QRMemo7", "QRMemo8"})
        EXPECT_TRUE(page.object(column).lines.isEmpty()) << column;
}

TEST(PrescriptionPacking, EverythingFits)
{
    Letter letter;
    // A takes three lines and B seven; together they would be ten, so B starts the second column
    // and fills it.
    for (const std::string &e : concat({group("A", 2), group("B", 6)}))
        letter.prescriptions.append({QByteArray::fromStdString(e), false});
    LetterPage page;

    EXPECT_TRUE(packPrescriptions(letter, page));
    EXPECT_EQ(page.object("QRMemo5").lines.size(), 3);
    EXPECT_EQ(page.object("QRMemo6").lines.size(), 7);
}

} // namespace
