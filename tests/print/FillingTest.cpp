/*
 * Checks fillPage, which copies a letter onto a page and returns the messages about entries that
 * found no place. The disease table covers the split into three boxes and the limit of nine; the
 * other tests cover the plain fields, an empty letter and repeated filling of one page. Repeated
 * filling matters because the same page is filled again after edits: old lines must not pile up,
 * while what was set on the page beforehand has to survive.
 */
#include "print/PageFilling.h"

#include "print/LetterPage.h"
#include "print/PrescriptionPacking.h"
#include "letter/TextCodec.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// The tests compare with the function's own result; the wording itself is pinned once, at the end
// of the Diseases test.
const QString TooManyDiseases = tooManyDiseasesMessage();

struct DiseaseCase {
    const char *name;
    int entries;
    // Indices count from 0 over the whole list, so 10 marks the eleventh entry.
    std::set<int> unprinted;   // entry indices ticked
    std::array<int, 3> perBox; // lines in QRMemo1..3
    int messages;
};

void PrintTo(const DiseaseCase &c, std::ostream *os)
{
    *os << c.name;
}

class Diseases : public testing::TestWithParam<DiseaseCase> {};

TEST_P(Diseases, ThreeToABoxNineAtMost)
{
    const DiseaseCase &c = GetParam();
    Letter letter;
    QList<QByteArray> printable;
    for (int i = 0; i < c.entries; ++i) {
        const QByteArray text = "D" + QByteArray::number(i);
        letter.diseases.append({text, c.unprinted.count(i) > 0});
        if (!c.unprinted.count(i))
            printable.append(text);
    }
    LetterPage page;

    const QStringList messages = fillPage(page, letter);

    // Joining the boxes from first to last makes the order across box borders part of the check,
    // not just the number of lines in each box.
    QList<QByteArray> printed;
    for (int b = 0; b < 3; ++b) {
        const QList<QByteArray> &lines = page.object(page::DiseaseBoxes[b]).lines;
        EXPECT_EQ(lines.size(), c.perBox[b]) << page::DiseaseBoxes[b];
        printed += lines;
    }
    // mid() returns what there is when the list is shorter than nine. With twelve entries and 0, 5
    // and 11 ticked, D1 to D4 and D6 to D10 are expected.
    EXPECT_EQ(printed, printable.mid(0, 9)); // in list order
    // This list holds the message c.messages times: 0 expects no message at all, and 1 fails if
    // the message is repeated for each surplus disease.
    EXPECT_EQ(messages, QStringList(c.messages, TooManyDiseases));
    EXPECT_EQ(TooManyDiseases, QStringLiteral("病名多すぎます"));
}

// The message depends on the printable entries, not on the length of the list: twelve with three
// ticked leave 9 and give none, eleven with the last one ticked leave 10 and give one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Diseases,
    testing::Values(DiseaseCase{"None", 0, {}, {0, 0, 0}, 0}, DiseaseCase{"Four", 4, {}, {3, 1, 0}, 0},
                    DiseaseCase{"Nine", 9, {}, {3, 3, 3}, 0}, DiseaseCase{"Ten", 10, {}, {3, 3, 3}, 1},
                    DiseaseCase{"TwelveWithThreeUnprinted", 12, {0, 5, 11}, {3, 3, 3}, 0},
                    DiseaseCase{"FifteenShowTheMessageOnce", 15, {}, {3, 3, 3}, 1},
                    DiseaseCase{"TickedAfterTheTenthDoNotMatter", 11, {10}, {3, 3, 3}, 1}),
    [](const testing::TestParamInfo<DiseaseCase> &tested) { return std::string(tested.param.name); });

// The texts all differ from one another, so a field copied to the wrong label shows up as a
// mismatch.
Letter filledLetter()
{
    Letter l;
    l.referralHospital = sj(QStringLiteral("みどり病院"));
    l.department = sj(QStringLiteral("内科"));
    l.referralDoctor = sj(QStringLiteral("山川先生"));
    l.letterDate = sj(QStringLiteral("2010年2月22日"));
    l.patientName = sj(QStringLiteral("見本　花子"));
    l.sex = sj(QStringLiteral("女"));
    l.birthDate = sj(QStringLiteral("昭和53年4月1日"));
    l.age = sj(QStringLiteral("31歳"));
    l.address = sj(QStringLiteral("見本市1-2"));
    l.purpose = sj(QStringLiteral("御加療お願い致します"));
    l.physicianName = sj(QStringLiteral("見本　一郎"));
    l.clinicName = sj(QStringLiteral("みほん医院"));
    l.remarks = {"r1", "r2", "r3", "r4"};
    l.clinicAddress = {"a1", "a2"};
    return l;
}

TEST(PageFilling, CopiesTheFieldsOntoThePage)
{
    const Letter letter = filledLetter();
    LetterPage page;

    EXPECT_TRUE(fillPage(page, letter).isEmpty());

    // QRLabel4 is checked apart from this table because its text is not a plain copy: the page
    // adds an honorific after the doctor's name.
    const struct {
        const char *label;
        Field field;
    } copied[] = {{"QRLabel2", Field::ReferralHospital},
                  {"QRLabel3", Field::Department},
                  {"QRLabel5", Field::LetterDate},
                  {"QRLabel10", Field::PatientName},
                  {"QRLabel11", Field::Sex},
                  {"QRLabel12", Field::BirthDate},
                  {"QRLabel13", Field::Age},
                  {"QRLabel21", Field::Address},
                  {"QRLabel22", Field::Purpose},
                  {"QRLabel23", Field::PhysicianName},
                  {"QRLabel24", Field::ClinicName}};
    for (const auto &c : copied)
        EXPECT_EQ(page.object(c.label).text, letter.text(c.field)) << c.label;
    EXPECT_EQ(page.object("QRLabel4").text, sj(QStringLiteral("山川先生御侍史")));
    // All four rows go onto the page; the box draws only two of them.
    EXPECT_EQ(page.object("QRMemo9").lines, (QList<QByteArray>{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(page.object("QRMemo10").lines, (QList<QByteArray>{"a1", "a2"}));
}

TEST(PageFilling, EmptyFieldsLeaveTheirLabelsBlank)
{
    LetterPage page;

    EXPECT_TRUE(fillPage(page, Letter{}).isEmpty());

    for (const PageObject &o : page.objects()) {
        if (o.kind == ObjectKind::FieldLabel && o.name != "QRLabel4") {
            EXPECT_TRUE(o.text.isEmpty()) << o.name.constData();
        }
    }
    // The honorific is added even when no doctor is named, which is why the loop above skips this
    // label.
    EXPECT_EQ(page.object("QRLabel4").text, sj(QStringLiteral("御侍史")));
    EXPECT_TRUE(page.object("QRMemo9").lines.isEmpty());
}

// Each generation rebuilds the page from the letter as it stands, gives its
// messages again, and leaves the print command's settings alone.
TEST(PageFilling, EveryGenerationStartsAfresh)
{
    Letter letter = filledLetter();
    // Ten printable diseases are one more than the boxes hold, which brings up the first message.
    for (int i = 0; i < 10; ++i)
        letter.diseases.append({"D" + QByteArray::number(i), false});
    // P1 and its usage line make a group of two that fits. Q1 to Q7 with their usage line make
    // eight lines, one more than a column takes, which brings up the second message.
    for (const char *e : {"P1", " Pu", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", " Qu"})
        letter.prescriptions.append({e, false});
    LetterPage page;
    // These two changes stand in for the print command's settings; fillPage must neither switch
    // the rule on again nor replace the body.
    page.switchOff("QRShape19");
    page.setLines(page::LetterTextBox, {"body"});

    const QStringList both{TooManyDiseases, prescriptionsLeftOutMessage()};
    EXPECT_EQ(fillPage(page, letter), both);
    // This is a copy, so the second filling cannot alter the state it is compared with.
    const QList<PageObject> first = page.objects();
    EXPECT_EQ(fillPage(page, letter), both);

    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(page.objects()[i].lines, first[i].lines) << first[i].name.constData();
        EXPECT_EQ(page.objects()[i].text, first[i].text) << first[i].name.constData();
    }
    EXPECT_EQ(page.object("QRMemo5").lines, (QList<QByteArray>{"P1", " Pu"}));
    EXPECT_FALSE(page.isOn("QRShape19"));
    EXPECT_EQ(page.object(page::LetterTextBox).lines, QList<QByteArray>{"body"});

    // An edit between two generations shows in the second.
    letter.patientName = "edited";
    // Ticking D0 leaves nine printable diseases. The disease message disappears, D1 moves up to
    // the head of the first box, and D9, left out before, takes the last line of the third.
    letter.diseases[0].unprinted = true;
    EXPECT_EQ(fillPage(page, letter), QStringList{prescriptionsLeftOutMessage()});
    EXPECT_EQ(page.object("QRLabel10").text, QByteArray("edited"));
    EXPECT_EQ(page.object("QRMemo1").lines.first(), QByteArray("D1"));
    EXPECT_EQ(page.object("QRMemo3").lines.last(), QByteArray("D9"));
}

} // namespace
