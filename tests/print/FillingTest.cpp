#include "print/PageFilling.h"

#include "print/LetterPage.h"
#include "letter/MemoryLetter.h"
#include "letter/RecordingHost.h"
#include "letter/TextCodec.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace mirelo;
using mirelo::test::sj;

namespace {

const QString TooManyDiseases = QStringLiteral("病名多すぎます");

struct DiseaseCase {
    const char *name;
    int entries;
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
    MemoryLetter letter;
    QList<QByteArray> printable;
    for (int i = 0; i < c.entries; ++i) {
        const QByteArray text = "D" + QByteArray::number(i);
        letter.appendEntry(Field::Diseases, text);
        if (c.unprinted.count(i))
            letter.setUnprinted(Field::Diseases, i, true);
        else
            printable.append(text);
    }
    LetterPage page;
    RecordingHost host{test::TestToday};

    distributeDiseases(letter, page, host);

    QList<QByteArray> printed;
    for (int b = 0; b < 3; ++b) {
        const QList<QByteArray> &lines = page.object(page::DiseaseBoxes[b]).lines;
        EXPECT_EQ(lines.size(), c.perBox[b]) << page::DiseaseBoxes[b];
        printed += lines;
    }
    EXPECT_EQ(printed, printable.mid(0, 9)); // in list order
    EXPECT_EQ(host.messages, QStringList(c.messages, TooManyDiseases));
}

INSTANTIATE_TEST_SUITE_P(Cases, Diseases,
                         testing::Values(DiseaseCase{"None", 0, {}, {0, 0, 0}, 0},
                                         DiseaseCase{"Four", 4, {}, {3, 1, 0}, 0},
                                         DiseaseCase{"Nine", 9, {}, {3, 3, 3}, 0},
                                         DiseaseCase{"Ten", 10, {}, {3, 3, 3}, 1},
                                         DiseaseCase{"TwelveWithThreeUnprinted", 12, {0, 5, 11}, {3, 3, 3}, 0},
                                         DiseaseCase{"FifteenShowTheMessageOnce", 15, {}, {3, 3, 3}, 1},
                                         DiseaseCase{"TickedAfterTheTenthDoNotMatter", 11, {10}, {3, 3, 3}, 1}),
                         [](const testing::TestParamInfo<DiseaseCase> &info) { return std::string(info.param.name); });

MemoryLetter filledLetter()
{
    MemoryLetter l;
    l.setText(Field::ReferralHospital, sj(QStringLiteral("みどり病院")));
    l.setText(Field::Department, sj(QStringLiteral("内科")));
    l.setText(Field::ReferralDoctor, sj(QStringLiteral("山川先生")));
    l.setText(Field::LetterDate, sj(QStringLiteral("2010年2月22日")));
    l.setText(Field::PatientName, sj(QStringLiteral("見本　花子")));
    l.setText(Field::Sex, sj(QStringLiteral("女")));
    l.setText(Field::BirthDate, sj(QStringLiteral("昭和53年4月1日")));
    l.setText(Field::Age, sj(QStringLiteral("31歳")));
    l.setText(Field::Address, sj(QStringLiteral("見本市1-2")));
    l.setText(Field::Purpose, sj(QStringLiteral("御加療お願い致します")));
    l.setText(Field::PhysicianName, sj(QStringLiteral("見本　一郎")));
    l.setText(Field::ClinicName, sj(QStringLiteral("みほん医院")));
    l.setMultiLineText(Field::Remarks, "r1\nr2\nr3\nr4\n");
    l.setMultiLineText(Field::ClinicAddress, "a1\na2\n");
    return l;
}

TEST(PageFilling, CopiesTheFieldsOntoThePage)
{
    MemoryLetter letter = filledLetter();
    LetterPage page;
    RecordingHost host{test::TestToday};

    fillPage(page, letter, host);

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
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST(PageFilling, EmptyFieldsLeaveTheirLabelsBlank)
{
    MemoryLetter letter;
    LetterPage page;
    RecordingHost host{test::TestToday};

    fillPage(page, letter, host);

    for (const PageObject &o : page.objects()) {
        if (o.kind == ObjectKind::FieldLabel && o.name != "QRLabel4") {
            EXPECT_TRUE(o.text.isEmpty()) << o.name.constData();
        }
    }
    EXPECT_EQ(page.object("QRLabel4").text, sj(QStringLiteral("御侍史")));
    EXPECT_TRUE(page.object("QRMemo9").lines.isEmpty());
}

// Each generation rebuilds the page from the letter as it stands, shows its
// messages again, and leaves the print command's settings alone.
TEST(PageFilling, EveryGenerationStartsAfresh)
{
    MemoryLetter letter = filledLetter();
    for (int i = 0; i < 10; ++i)
        letter.appendEntry(Field::Diseases, "D" + QByteArray::number(i));
    for (const char *e : {"P1", " Pu", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", " Qu"})
        letter.appendEntry(Field::Prescriptions, e);
    LetterPage page;
    page.switchOff("QRShape19");
    page.setLines(page::LetterTextBox, {"body"});
    RecordingHost host{test::TestToday};

    fillPage(page, letter, host);
    const QList<PageObject> first = page.objects();
    fillPage(page, letter, host);

    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(page.objects()[i].lines, first[i].lines) << first[i].name.constData();
        EXPECT_EQ(page.objects()[i].text, first[i].text) << first[i].name.constData();
    }
    EXPECT_EQ(page.object("QRMemo5").lines, (QList<QByteArray>{"P1", " Pu"}));
    EXPECT_EQ(host.messages, (QStringList{TooManyDiseases, QStringLiteral("処方が一部記載できません"), TooManyDiseases,
                                          QStringLiteral("処方が一部記載できません")}));
    EXPECT_FALSE(page.isOn("QRShape19"));
    EXPECT_EQ(page.object(page::LetterTextBox).lines, QList<QByteArray>{"body"});

    // An edit between two generations shows in the second.
    letter.setText(Field::PatientName, "edited");
    letter.setUnprinted(Field::Diseases, 0, true);
    host.messages.clear();
    fillPage(page, letter, host);
    EXPECT_EQ(page.object("QRLabel10").text, QByteArray("edited"));
    EXPECT_EQ(page.object("QRMemo1").lines.first(), QByteArray("D1"));
    EXPECT_EQ(page.object("QRMemo3").lines.last(), QByteArray("D9"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("処方が一部記載できません")});
}

} // namespace
