// The page as printed: rendered to PDF through the print command's path and
// read back with the places of its words.

#include "print/PageFilling.h"
#include "PageTestSupport.h"

#include "print/PageFilling.h"
#include "print/LetterPage.h"
#include "print/PageFilling.h"
#include "print/PageDrawing.h"
#include "print/PageFilling.h"
#include "print/PrintCommands.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace pagetest;

namespace {

// How far a word read back from the PDF may lie from the place the layout gives it.
constexpr double Tolerance = 0.3; // mm

// Expects exactly one word `text`, with its top-left corner at (left, top).
void expectWordAt(const QList<Word> &words, const QString &text, double left, double top)
{
    const QList<Word> found = wordsNamed(words, text);
    // A fatal assertion leaves only this helper, so the calling test goes on with its next word.
    // It also keeps found[0] from being read from an empty list.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    EXPECT_NEAR(found[0].left, left, Tolerance) << text.toStdString();
    EXPECT_NEAR(found[0].top, top, Tolerance) << text.toStdString();
}

// A letter that fills its boxes and overfills some: ten diseases for nine lines, three remarks for
// two, four address lines for three. The letter body stays empty, so a test that needs one sets it
// itself.
Letter filledLetter()
{
    Letter l;
    l.text(Field::ReferralHospital) = (sj(QStringLiteral("紹介先病院")));
    l.text(Field::Department) = (sj(QStringLiteral("第二内科")));
    l.text(Field::ReferralDoctor) = (sj(QStringLiteral("山川先生")));
    l.text(Field::LetterDate) = (sj(QStringLiteral("2010年2月22日")));
    l.text(Field::PatientName) = (sj(QStringLiteral("見本花子")));
    l.text(Field::Sex) = (sj(QStringLiteral("女")));
    l.text(Field::BirthDate) = (sj(QStringLiteral("昭和53年4月1日")));
    l.text(Field::Age) = (sj(QStringLiteral("31歳")));
    l.text(Field::Address) = (sj(QStringLiteral("見本市1-2-3")));
    l.text(Field::Purpose) = (sj(QStringLiteral("御加療お願い致します")));
    l.text(Field::PhysicianName) = (sj(QStringLiteral("見本一郎")));
    l.text(Field::ClinicName) = (sj(QStringLiteral("みほん医院")));
    l.rows(Field::Remarks) = test::lines(sj(QStringLiteral("備考一\n備考二\n備考三\n")));
    l.rows(Field::ClinicAddress) = test::lines(sj(QStringLiteral("所在一\n所在二\n所在三\n所在四\n")));
    const QString diseases = QStringLiteral("一二三四五六七八九十");
    for (QChar d : diseases)
        l.entries(Field::Diseases).append(test::entry(sj(QStringLiteral("病名") + d)));
    // Six drugs and one usage line make seven entries, just one column. The second group therefore
    // starts at the eighth entry, and 薬2-1 is expected at the top of the second column.
    for (int c = 1; c <= 4; ++c) {
        for (int k = 1; k <= 6; ++k)
            l.entries(Field::Prescriptions).append(test::entry(sj(QStringLiteral("薬%1-%2").arg(c).arg(k))));
        l.entries(Field::Prescriptions).append(test::entry(sj(QStringLiteral(" 用法%1").arg(c))));
    }
    return l;
}

// Renders the filled letter once for the whole suite. The tests share the result and must only
// read it, since a change would reach the tests that run after.
class FilledPage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Letter letter = filledLetter();
        // Assigned before the assertion, so that TearDownTestSuite has the object to free even
        // when the PDF was not written.
        rendered = new Rendered(render(letter, PrintKind::All));
        ASSERT_TRUE(rendered->written);
    }
    static void TearDownTestSuite()
    {
        delete rendered;
        // Leaves no dangling pointer behind should the suite be set up again in the same process,
        // as with --gtest_repeat.
        rendered = nullptr;
    }
    static Rendered *rendered;
};
Rendered *FilledPage::rendered = nullptr;

// Takes the expected places from a fresh LetterPage, so the test follows the layout instead of
// repeating its numbers. The doctor's label is the one whose text differs from its field: 山川先生 is
// printed with 御侍史 after it.
TEST_F(FilledPage, LabelsAtTheirPlaces)
{
    const LetterPage page;
    Letter letter = filledLetter();
    const struct {
        const char *label;
        QString text;
    } fieldLabels[] = {
        {"QRLabel2", QStringLiteral("紹介先病院")},      {"QRLabel3", QStringLiteral("第二内科")},
        {"QRLabel4", QStringLiteral("山川先生御侍史")},  {"QRLabel5", QStringLiteral("2010年2月22日")},
        {"QRLabel10", QStringLiteral("見本花子")},       {"QRLabel11", QStringLiteral("女")},
        {"QRLabel12", QStringLiteral("昭和53年4月1日")}, {"QRLabel13", QStringLiteral("31歳")},
        {"QRLabel21", QStringLiteral("見本市1-2-3")},    {"QRLabel22", QStringLiteral("御加療お願い致します")},
        {"QRLabel23", QStringLiteral("見本一郎")},       {"QRLabel24", QStringLiteral("みほん医院")},
    };
    for (const auto &f : fieldLabels) {
        const PageObject &o = page.object(f.label);
        expectWordAt(rendered->words, f.text, o.left, o.top);
    }
    int fixed = 0;
    for (const PageObject &o : page.objects()) {
        if (o.kind != ObjectKind::FixedLabel)
            continue;
        ++fixed;
        expectWordAt(rendered->words, codec::decode(o.text), o.left, o.top);
    }
    // The loop takes its texts from the page itself and would pass with no fixed label at all; the
    // count rules that out.
    EXPECT_EQ(fixed, 12);
}

TEST_F(FilledPage, DiseaseBoxesHoldThreeLinesEach)
{
    const LetterPage page;
    const QString numbers = QStringLiteral("一二三四五六七八九");
    for (int i = 0; i < 9; ++i) {
        const PageObject &box = page.object(page::DiseaseBoxes[i / 3]);
        expectWordAt(rendered->words, QStringLiteral("病名") + numbers[i], box.left,
                     box.top + (i % 3) * linePitchMm(12));
    }
    // The tenth name has no line left. It must be missing from the page and reported by one
    // message, with no other message beside it.
    EXPECT_TRUE(wordsNamed(rendered->words, QStringLiteral("病名十")).isEmpty());
    EXPECT_EQ(rendered->messages, QStringList{tooManyDiseasesMessage()});
}

TEST_F(FilledPage, PrescriptionColumnsHoldSevenLinesEach)
{
    const LetterPage page;
    for (int c = 1; c <= 4; ++c) {
        const PageObject &column = page.object(page::PrescriptionColumns[c - 1]);
        // The columns are set in 11 point, so their pitch differs from the 12 point one of the
        // disease boxes.
        for (int k = 1; k <= 6; ++k)
            expectWordAt(rendered->words, QStringLiteral("薬%1-%2").arg(c).arg(k), column.left,
                         column.top + (k - 1) * linePitchMm(11));
        // The usage line begins with a space, which is no part of the word.
        const QList<Word> usage = wordsNamed(rendered->words, QStringLiteral("用法%1").arg(c));
        ASSERT_EQ(usage.size(), 1);
        // The usage line is the seventh, six pitches below the column's top. Its blank moves the
        // word right by an amount that depends on the font, so the left edge is only held between
        // the column's edge and 2 mm from it.
        EXPECT_NEAR(usage[0].top, column.top + 6 * linePitchMm(11), Tolerance);
        EXPECT_GT(usage[0].left, column.left);
        EXPECT_LT(usage[0].left, column.left + 2.0);
    }
}

TEST_F(FilledPage, TextBoxesStopAtTheirCapacity)
{
    const LetterPage page;
    // The last line that fits is checked for its place and the next one for its absence, which
    // pins the capacity: two lines for the remarks, three for the address.
    expectWordAt(rendered->words, QStringLiteral("備考二"), page.object("QRMemo9").left,
                 page.object("QRMemo9").top + linePitchMm(12));
    EXPECT_TRUE(wordsNamed(rendered->words, QStringLiteral("備考三")).isEmpty());
    expectWordAt(rendered->words, QStringLiteral("所在三"), page.object("QRMemo10").left,
                 page.object("QRMemo10").top + 2 * linePitchMm(11));
    EXPECT_TRUE(wordsNamed(rendered->words, QStringLiteral("所在四")).isEmpty());
}

TEST(PageRender, LetterTextIsCutAtTheBoxBottom)
{
    Letter letter;
    QByteArray body;
    // Thirty lines, more than the box holds. Two digits keep one number from being the beginning
    // of another, as 1 would be of 10.
    for (int k = 1; k <= 30; ++k)
        body += sj(QStringLiteral("本文%1\n").arg(k, 2, 10, QLatin1Char('0')));
    letter.rows(Field::LetterBody) = test::lines(body);
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);

    // Held as a copy, because the LetterPage is a temporary that is gone at the end of the
    // statement.
    const PageObject box = LetterPage().object(page::LetterTextBox);
    const double pitch = linePitchMm(box.fontPt);
    // The small addition keeps a height that is a whole number of pitches from being cut one line
    // short by rounding, as 23.9999999 would become 23. With 24 lines fitting, 本文01 to 本文24 must
    // be printed and 本文25 to 本文30 must not.
    const int fits = int((box.height + 1e-6) / pitch);
    ASSERT_EQ(fits, 24);
    for (int k = 1; k <= 30; ++k) {
        const QString text = QStringLiteral("本文%1").arg(k, 2, 10, QLatin1Char('0'));
        if (k <= fits)
            expectWordAt(r.words, text, box.left, box.top + (k - 1) * pitch);
        else
            EXPECT_TRUE(wordsNamed(r.words, text).isEmpty()) << text.toStdString();
    }
    // The places above concern only top-left corners; this holds the lower edge of the body's
    // words inside the box too.
    for (const Word &w : r.words) {
        if (w.text.startsWith(QStringLiteral("本文"))) {
            EXPECT_LE(w.bottom, box.top + box.height + 0.1) << w.text.toStdString();
        }
    }
}

TEST(PageRender, LetterTextWrapsInsideTheBox)
{
    Letter letter;
    // A hundred characters without a blank, so the line can only be broken between characters, and
    // each printed row is read back as one word.
    letter.rows(Field::LetterBody) = test::lines(sj(QString(100, QChar(u'あ')) + QStringLiteral("\n末尾\n")));
    const Rendered r = render(letter, PrintKind::All);
    ASSERT_TRUE(r.written);

    const PageObject box = LetterPage().object(page::LetterTextBox);
    const double pitch = linePitchMm(box.fontPt);
    QList<Word> rows;
    for (const Word &w : r.words)
        if (w.text.startsWith(u'あ'))
            rows.append(w);
    // With a single row nothing would have wrapped, and the checks below would say little.
    ASSERT_GE(rows.size(), 2);
    int characters = 0;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].left, box.left, Tolerance);
        EXPECT_NEAR(rows[i].top, box.top + i * pitch, Tolerance);
        EXPECT_LE(rows[i].right, box.left + box.width + 0.1);
        characters += int(rows[i].text.size());
    }
    // The rows together hold each character once: none is lost or doubled at a break.
    EXPECT_EQ(characters, 100);
    // The next line of the letter follows right after the wrapped rows: after three rows it would
    // stand three pitches below the box's top.
    expectWordAt(r.words, QStringLiteral("末尾"), box.left, box.top + double(rows.size()) * pitch);
}

TEST(PageRender, WithoutLetterTextPrintsNoLetterText)
{
    Letter letter = filledLetter();
    letter.rows(Field::LetterBody) = test::lines(sj(QStringLiteral("手書きの予定\n")));
    const Rendered all = render(letter, PrintKind::All);
    const Rendered without = render(letter, PrintKind::WithoutLetterText);
    ASSERT_TRUE(all.written && without.written);

    EXPECT_EQ(wordsNamed(all.words, QStringLiteral("手書きの予定")).size(), 1);
    EXPECT_TRUE(wordsNamed(without.words, QStringLiteral("手書きの予定")).isEmpty());
    // Every other word is the same, at the same place.
    QList<Word> rest = all.words;
    rest.removeIf([](const Word &w) { return w.text == QStringLiteral("手書きの予定"); });
    // The lists are compared by index below, so their lengths must agree first.
    ASSERT_EQ(rest.size(), without.words.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].text, without.words[i].text);
        // Both pages come from the same layout, so the limit is far tighter than Tolerance.
        EXPECT_NEAR(rest[i].left, without.words[i].left, 0.01);
        EXPECT_NEAR(rest[i].top, without.words[i].top, 0.01);
    }
}

// The letter date keeps its label's width: a date a little wider is condensed
// into it whole, a far wider one is cut at its end.
TEST(PageRender, LetterDateKeepsToItsLabel)
{
    const struct {
        QString date;
        bool whole;
    } cases[] = {
        {QStringLiteral("令和元年十二月三十一日"), true},
        {QStringLiteral("令和元年十二月三十一日火曜日午前十時三十分"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        Letter letter;
        letter.text(Field::LetterDate) = (sj(c.date));
        const Rendered r = render(letter, PrintKind::All);
        ASSERT_TRUE(r.written);

        const PageObject label = LetterPage().object("QRLabel5");
        // Searched by place and not by text, since the text of a cut date is not known beforehand.
        // The search runs to the sheet's right edge at 210 mm, so that anything printed beyond the
        // label is found as well.
        const QList<Word> found = wordsOnRow(r.words, label.top, label.left - Tolerance, 210);
        ASSERT_EQ(found.size(), 1);
        if (c.whole)
            EXPECT_EQ(found[0].text, c.date);
        else
            EXPECT_TRUE(c.date.startsWith(found[0].text) && found[0].text.size() < c.date.size());
        EXPECT_NEAR(found[0].left, label.left, Tolerance);
        EXPECT_NEAR(found[0].top, label.top, Tolerance);
        EXPECT_LE(found[0].right, label.left + label.width + 0.1);
        // printsWhole must agree with the page: no message for the date that is only condensed, a
        // message for the one that is cut.
        EXPECT_EQ(printsWhole(letter, PrintKind::All).message().isEmpty(), c.whole);
    }
}

TEST(PageRender, UnwritablePathIsReported)
{
    QTemporaryDir dir;
    // The directory "missing" is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/page.pdf"));
    const Result<QStringList> written = writePagePdf(Letter{}, PrintKind::All, path);
    EXPECT_FALSE(written.ok());
    // The failure reaches the user as a single message that names the path.
    EXPECT_EQ(printMessages(written), QStringList{pdfNotWrittenMessage(path)});
}

// The words are read from a file whose name has a blank and Japanese in it,
// and a file pdftotext cannot read is a failure, never a page without words:
// under Wine the host's pdftotext runs beside the test program, which learns
// its paths and its status only through what it is handed and left, and a
// test of what the page leaves out would pass on no words at all.
TEST(PageWords, AreReadFromAnyNameAndAFileThatIsNoPdfIsReported)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("紹介 状.pdf"));
    ASSERT_TRUE(writePagePdf(filledLetter(), PrintKind::All, pdf).ok());
    const PageObject name = LetterPage().object("QRLabel10");
    // Finding the name at its label's place shows that the words were really read from this file.
    expectWordAt(pdfWords(pdf), QStringLiteral("見本花子"), name.left, name.top);

    const QString notPdf = dir.filePath(QStringLiteral("文面 note.pdf"));
    ASSERT_TRUE(test::writeFile(notPdf, "not a PDF\n"));
    const Result<QList<Word>> words = test::readPdfWords(notPdf);
    ASSERT_FALSE(words.ok());
    EXPECT_TRUE(words.message().contains(QStringLiteral("pdftotext"))) << words.message().toStdString();
    EXPECT_FALSE(test::readPdfText(notPdf).ok());
}

TEST(PageFont, MinchoFaceStandsInForTheMissingFace)
{
    // QFontInfo tells the family really in use, while QFont::family() would only repeat the one
    // asked for. Which of the two is expected depends on the fonts installed on the machine.
    const QString family = QFontInfo(pageFont(12)).family();
    if (QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐ明朝")))
        EXPECT_EQ(family, QStringLiteral("ＭＳ Ｐ明朝"));
    else
        EXPECT_EQ(family, QStringLiteral("IPAPMincho"));
}

} // namespace
