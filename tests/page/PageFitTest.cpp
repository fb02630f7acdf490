// Names as clinics really have them, printed and read back from the PDF: each
// text whole, inside its room, clear of its neighbour; and what does not fit
// is told before the preview.

#include "PageTestSupport.h"
#include "support/Letterheads.h"

#include "print/LetterPage.h"
#include "print/PageDrawing.h"
#include "print/PrintCommands.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace pagetest;

namespace {

constexpr double Tolerance = 0.3; // mm

// A text and the object it is printed by, beside the object that ends its room.
struct Neighbours {
    const char *what;
    Field field;
    const char16_t *text;
    const char *neighbourLabel; // a page object at the right, on the same line
    Field neighbourField;       // the field it shows, or PatientNumber for a fixed label
    const char16_t *neighbourText;
    const char *label; // the page object printing `text`
};

void PrintTo(const Neighbours &c, std::ostream *os)
{
    *os << c.what;
}

class LongNames : public testing::TestWithParam<Neighbours> {};

TEST_P(LongNames, PrintWholeAndClearOfTheirNeighbour)
{
    const Neighbours &c = GetParam();
    Letter letter;
    letter.text(c.field) = (sj(QString::fromUtf16(c.text)));
    if (c.neighbourField != Field::PatientNumber)
        letter.text(c.neighbourField) = (sj(QString::fromUtf16(c.neighbourText)));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);

    const LetterPage page;
    const PageObject &o = page.object(c.label);
    const PageObject &next = page.object(c.neighbourLabel);
    const QList<Word> text = wordsOnRow(r.words, o.top, o.left - Tolerance, next.left - Tolerance);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(joined(text), QString::fromUtf16(c.text));
    EXPECT_NEAR(text.first().left, o.left, Tolerance);
    EXPECT_LE(text.last().right, next.left);
    EXPECT_LE(text.last().right, o.left + o.room + 0.1);
    // The neighbour is printed whole where the layout puts it.
    const QList<Word> beside = wordsNamed(r.words, QString::fromUtf16(c.neighbourText));
    ASSERT_EQ(beside.size(), 1);
    EXPECT_NEAR(beside[0].left, next.left, Tolerance);
    EXPECT_TRUE(printsWhole(letter, PrintKind::All).message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongNames,
    testing::Values(Neighbours{"ClinicNameOfTen", Field::ClinicName, u"みほん内科クリニック", page::PhysicianNameLabel,
                               Field::PhysicianName, u"見本一郎", page::ClinicNameLabel},
                    Neighbours{"ClinicNameOfFourteen", Field::ClinicName, u"医療法人社団見本会みほん医院",
                               page::PhysicianNameLabel, Field::PhysicianName, u"見本一郎", page::ClinicNameLabel},
                    Neighbours{"HospitalOfTwentyFive", Field::ReferralHospital,
                               u"地方独立行政法人東京都立病院機構東京都立見本市病院", page::DepartmentLabel,
                               Field::Department, u"循環器内科", page::ReferralHospitalLabel},
                    Neighbours{"PatientNameOfTwenty", Field::PatientName, u"グエン・ティ・ミン・アン・アレクサンドラ",
                               "QRLabel8", Field::PatientNumber, u"生年月日", page::PatientNameLabel},
                    Neighbours{"BirthDateBesideAge", Field::BirthDate, u"平成三十一年四月三十日生まれ", "QRLabel9",
                               Field::PatientNumber, u"年齢", page::BirthDateLabel}),
    [](const testing::TestParamInfo<Neighbours> &tested) { return std::string(tested.param.what); });

TEST(LongNames, TheCasesAreAsLongAsTheySay)
{
    EXPECT_EQ(QStringLiteral("地方独立行政法人東京都立病院機構東京都立見本市病院").size(), 25);
    EXPECT_EQ(QStringLiteral("グエン・ティ・ミン・アン・アレクサンドラ").size(), 20);
}

// Generic drug lines are long: each prints whole with its dose, inside its
// column, and the column to its right prints whole too.
TEST(PrescriptionLines, GenericNamesKeepTheirDose)
{
    const QString lines[] = {
        QStringLiteral("ｵﾙﾒｻﾙﾀﾝﾒﾄﾞｷｿﾐﾙOD錠20mg「ﾐﾎﾝ」1錠"),
        QStringLiteral("ｴｿﾒﾌﾟﾗｿﾞｰﾙｶﾌﾟｾﾙ20mg「ﾐﾎﾝ」1ｶﾌﾟｾﾙ"),
        QStringLiteral(" 1日1回朝食後　28日分"),
        QStringLiteral("ﾒﾄﾎﾙﾐﾝ塩酸塩錠250mgMT「ﾐﾎﾝ」2錠"),
        QStringLiteral("ﾛｽﾊﾞｽﾀﾁﾝOD錠2.5mg「ﾐﾎﾝ」1錠"),
        QStringLiteral(" 1日2回朝夕食後　28日分"),
        // Six lines: the next group does not fit in column 1 and goes to column 2.
        QStringLiteral("ｸﾛﾋﾟﾄﾞｸﾞﾚﾙ錠75mg「ﾐﾎﾝ」1錠"),
        QStringLiteral(" 1日1回朝食後　28日分"),
    };
    Letter letter;
    for (const QString &line : lines)
        letter.entries(Field::Prescriptions).append(test::entry(sj(line)));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);

    const LetterPage page;
    const double pitch = linePitchMm(11);
    const struct {
        int column, row;
        QString text;
    } expected[] = {{0, 0, lines[0]}, {0, 1, lines[1]}, {0, 3, lines[3]}, {0, 4, lines[4]}, {1, 0, lines[6]}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.text.toStdString());
        const PageObject &column = page.object(page::PrescriptionColumns[e.column]);
        const PageObject &next = page.object(page::PrescriptionColumns[e.column + 1]);
        const QList<Word> row = wordsOnRow(r.words, column.top + e.row * pitch, column.left - Tolerance, next.left);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(joined(row).toStdString(), QString(e.text).remove(u' ').toStdString());
        EXPECT_LE(row.last().right, next.left);
    }
    EXPECT_TRUE(printsWhole(letter, PrintKind::All).message().isEmpty());
}

// A long line is drawn condensed to the frame's inner edge and no further: the
// frame's right side stays unbroken beside it.
TEST(PrescriptionLines, LongLineInTheLastColumnLeavesTheFrameWhole)
{
    LetterPage page;
    page.setLines(page::PrescriptionColumns[3], {sj(QStringLiteral("ｴｿﾞﾒﾌﾟﾗｿﾞｰﾙﾏｸﾞﾈｼｳﾑ水和物ｶﾌﾟｾﾙ20mg「ﾐﾎﾝ」1ｶﾌﾟｾﾙ"))});
    const int dpi = 300;
    const QImage image = drawnPage(page, dpi);
    const PageObject &column = page.object(page::PrescriptionColumns[3]);
    const double px = 25.4 / dpi;
    const double frameRight = 20.5 + 178.6;
    const double rowBottom = column.top + linePitchMm(11);
    // The frame's side runs unbroken past the line.
    EXPECT_GE(darkPixels(image, frameRight - px, column.top, frameRight + px, rowBottom),
              int(linePitchMm(11) / px * 9 / 10));
    // And the line ends before it.
    EXPECT_EQ(
        darkPixels(image, column.left + column.room + 0.2, column.top + 0.5, frameRight - 2 * px, rowBottom - 0.5), 0);
}

// The clinic's letterhead prints one row a line, each whole where it begins,
// a long one condensed up to the frame's inner edge.
class Letterheads : public testing::TestWithParam<test::Letterhead> {};

TEST_P(Letterheads, PrintOneRowALineEachWhole)
{
    Letter letter;
    for (const QString &line : GetParam().lines)
        letter.clinicAddress.append(sj(line));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);
    EXPECT_TRUE(r.messages.isEmpty());

    const LetterPage page;
    const PageObject &box = page.object(page::ClinicAddressBox);
    for (qsizetype i = 0; i < GetParam().lines.size(); ++i) {
        const QString &line = GetParam().lines.at(i);
        SCOPED_TRACE(line.toStdString());
        const QList<Word> row =
            wordsOnRow(r.words, box.top + double(i) * linePitchMm(box.fontPt), box.left - Tolerance, 210);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(joined(row), test::withoutBlanks(line));
        EXPECT_NEAR(row.first().left, box.left, Tolerance);
        EXPECT_LE(row.last().right, box.left + box.room + 0.1);
    }
    EXPECT_TRUE(printsWhole(letter, PrintKind::All).message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Letterheads, testing::ValuesIn(test::letterheads()),
                         [](const testing::TestParamInfo<test::Letterhead> &tested) {
                             return std::string(tested.param.what);
                         });

// A letterhead row that would need less than half its width is cut at the
// frame's inner edge, and the message before the preview names it.
TEST(Letterheads, ARowPastHalfItsWidthIsCutAndNamed)
{
    const QString line =
        QStringLiteral("〒174-0071 東京都板橋区常盤台一丁目2番3号 医療法人社団見本会みほん内科クリニック"
                       "本院 TEL 03-0000-0000 FAX 03-0000-0001");
    Letter letter;
    letter.clinicAddress = {sj(line), sj(QStringLiteral("TEL 03-0000-0000"))};
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);
    const LetterPage page;
    const PageObject &box = page.object(page::ClinicAddressBox);
    const QList<Word> first = wordsOnRow(r.words, box.top, box.left - Tolerance, 210);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(test::withoutBlanks(line).startsWith(joined(first)));
    EXPECT_LT(joined(first).size(), test::withoutBlanks(line).size());
    EXPECT_LE(first.last().right, box.left + box.room + 0.1);
    EXPECT_EQ(joined(wordsOnRow(r.words, box.top + linePitchMm(box.fontPt), box.left - Tolerance, 210)),
              QStringLiteral("TEL03-0000-0000"));
    EXPECT_EQ(printsWhole(letter, PrintKind::All).message(),
              QStringLiteral("用紙に収まらないため、次の部分は印刷されません。\n医院所在地、電話、Fax：末尾の一部"));
}

// What a letter leaves out, told before the preview: one line per field.
struct Unprintable {
    const char *what;
    PrintKind kind;
    int letterRows, remarkRows, addressRows;
    const char16_t *patientName;
    QStringList expected; // the message's lines after its heading; none: no message
};

void PrintTo(const Unprintable &c, std::ostream *os)
{
    *os << c.what;
}

class WhatWillNotPrint : public testing::TestWithParam<Unprintable> {};

QByteArray numberedRows(const QString &stem, int n)
{
    QByteArray text;
    for (int k = 1; k <= n; ++k)
        text += sj(QStringLiteral("%1%2\n").arg(stem).arg(k));
    return text;
}

TEST_P(WhatWillNotPrint, IsNamedFieldByField)
{
    const Unprintable &c = GetParam();
    Letter letter;
    letter.rows(Field::LetterBody) = test::lines(numberedRows(QStringLiteral("本文"), c.letterRows));
    letter.rows(Field::Remarks) = test::lines(numberedRows(QStringLiteral("備考"), c.remarkRows));
    letter.rows(Field::ClinicAddress) = test::lines(numberedRows(QStringLiteral("所在"), c.addressRows));
    letter.text(Field::PatientName) = (sj(QString::fromUtf16(c.patientName)));

    const QString message = printsWhole(letter, c.kind).message();
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        return;
    }
    QStringList lines = message.split(u'\n');
    ASSERT_GE(lines.size(), 1);
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("用紙に収まらないため、次の部分は印刷されません。"));
    EXPECT_EQ(lines, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatWillNotPrint,
    testing::Values(
        Unprintable{"AllFits", PrintKind::All, 24, 2, 3, u"見本花子", {}},
        Unprintable{"ThirtyLetterRows", PrintKind::All, 30, 2, 3, u"見本花子", {QStringLiteral("紹介文面：6行")}},
        Unprintable{"ThirtyLetterRowsLeftForHandwriting", PrintKind::WithoutLetterText, 30, 2, 3, u"見本花子", {}},
        Unprintable{"ThirdRemarkAndFourthAddressRow",
                    PrintKind::All,
                    0,
                    3,
                    4,
                    u"見本花子",
                    {QStringLiteral("備考：1行"), QStringLiteral("医院所在地、電話、Fax：1行")}},
        Unprintable{"EverythingAtOnce",
                    PrintKind::All,
                    26,
                    5,
                    4,
                    u"寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う寝る処に住む処",
                    {QStringLiteral("患者氏名：末尾の一部"), QStringLiteral("紹介文面：2行"),
                     QStringLiteral("備考：3行"), QStringLiteral("医院所在地、電話、Fax：1行")}}),
    [](const testing::TestParamInfo<Unprintable> &tested) { return std::string(tested.param.what); });

// A name that would need less than half its width is cut at its room, never
// drawn over its neighbour.
TEST(WhatWillNotPrint, ACutNameStopsAtItsRoom)
{
    Letter letter;
    const QString name = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う寝る処に住む処");
    letter.text(Field::PatientName) = (sj(name));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);
    const LetterPage page;
    const PageObject &o = page.object(page::PatientNameLabel);
    const QList<Word> row = wordsOnRow(r.words, o.top, o.left - Tolerance, 95.3 - Tolerance);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_TRUE(name.startsWith(joined(row)));
    EXPECT_GT(joined(row).size(), 20);
    EXPECT_LE(row.last().right, o.left + o.room + 0.1);
    EXPECT_EQ(wordsNamed(r.words, QStringLiteral("生年月日")).size(), 1);
}

// A row of laboratory values is one row in the window but wider in the page's
// face: it prints as one row, condensed, and the next row follows straight on.
TEST(LetterTextRows, ARowALittleWiderOnThePageStaysOneRow)
{
    const QString row = QStringLiteral("T-Bil 1.1 mg/dL, Alb 4.1 g/dL, AST 32 IU/l, ALT 45 IU/l, "
                                       "γ-GTP 120 IU/l, Cl 101");
    const LetterPage page;
    const PageObject &box = page.object(page::LetterTextBox);
    {
        QImage device(1, 1, QImage::Format_Mono);
        device.setDotsPerMeterX(47244);
        device.setDotsPerMeterY(47244);
        const double widthMm = QFontMetricsF(QFont(pageFont(box.fontPt), &device), &device).horizontalAdvance(row)
                               * 25.4 / device.logicalDpiX();
        ASSERT_GT(widthMm, box.width) << "the row must be wider than the box in the page's face";
        ASSERT_LT(widthMm, box.width / 0.8);
    }
    Letter letter;
    letter.rows(Field::LetterBody) = test::lines(sj(row + QStringLiteral("\n次の行\n")));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);

    const double pitch = linePitchMm(box.fontPt);
    const QList<Word> first = wordsOnRow(r.words, box.top, box.left - Tolerance, 210);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(joined(first).toStdString(), QString(row).remove(u' ').toStdString());
    EXPECT_LE(first.last().right, box.left + box.width + 0.1);
    const QList<Word> next = wordsOnRow(r.words, box.top + pitch, box.left - Tolerance, 210);
    EXPECT_EQ(joined(next), QStringLiteral("次の行"));
    EXPECT_TRUE(printsWhole(letter, PrintKind::All).message().isEmpty());
}

} // namespace
