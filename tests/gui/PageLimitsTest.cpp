// The page's limits as the window shows them: the rows the page prints beside
// the letter text, the remarks and the clinic's address, the message before
// the preview, and the clinic's letterhead printed whole.

#include "GuiTestSupport.h"

#include "print/LetterPage.h"
#include "print/PageDrawing.h"
#include "print/PrintCommands.h"
#include "support/BatchRunner.h"
#include "support/Letterheads.h"
#include "support/PdfWords.h"

#include <QPrintPreviewDialog>
#include <QTest>

namespace mirelo::test {
namespace {

using PageLimits = WindowFixture;

QString numberedRows(const QString &stem, int n)
{
    QString text;
    for (int k = 1; k <= n; ++k)
        text += QStringLiteral("%1%2\n").arg(stem).arg(k);
    return text;
}

bool isRed(const QLabel *label)
{
    return label->styleSheet().contains(QStringLiteral("color"));
}

// Past the page's room a counter says so at once and gives the total once the
// rest of the text is counted, between events.
void expectCountPastRoom(QLabel *rows, int held, int capacity)
{
    EXPECT_EQ(rows->text(), QStringLiteral("%1行超/%1行").arg(capacity));
    EXPECT_TRUE(isRed(rows));
    const QString total = QStringLiteral("%1/%2行").arg(held).arg(capacity);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->text() == total; })) << rows->text().toStdString();
    EXPECT_TRUE(isRed(rows));
}

TEST_F(PageLimits, RowCountsFollowTheText)
{
    MainWindow &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct {
        const char *box;
        Field field;
        const char *rows;
        const char *caption;
        const char *stem;
        int capacity;
    } boxes[] = {{"LetterBody", Field::LetterBody, "LetterBodyRows", "Label8", "本文", 24},
                 {"Remarks", Field::Remarks, "RemarksRows", "Label9", "備考", 2},
                 {"ClinicAddress", Field::ClinicAddress, "ClinicAddressRows", "Label6", "所在", 3}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.box);
        QLabel *rows = label(b.rows);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->text(), QStringLiteral("0/%1行").arg(b.capacity));
        EXPECT_FALSE(isRed(rows));

        box(b.field)->setPlainText(numberedRows(QString::fromUtf8(b.stem), b.capacity));
        EXPECT_EQ(rows->text(), QStringLiteral("%1/%1行").arg(b.capacity));
        EXPECT_FALSE(isRed(rows));

        // Typed past the last printed row.
        box(b.field)->moveCursor(QTextCursor::End);
        QTest::keyClicks(box(b.field), QStringLiteral("x"));
        expectCountPastRoom(rows, b.capacity + 1, b.capacity);

        // A paragraph the box wraps counts with its rows; the clinic's
        // address keeps one row a line.
        box(b.field)->setPlainText(QString(200, QChar(u'長')));
        const qsizetype held = shown().rows(b.field).size();
        EXPECT_EQ(held > 1, b.field != Field::ClinicAddress);
        if (held > b.capacity)
            expectCountPastRoom(rows, int(held), b.capacity);
        else
            EXPECT_EQ(rows->text(), QStringLiteral("%1/%2行").arg(held).arg(b.capacity));
        EXPECT_EQ(isRed(rows), held > b.capacity);

        // The count sits on its box's caption line, flush with the box's
        // right edge, and covers no control and no caption.
        const QRect r = rows->geometry();
        EXPECT_TRUE(w.rect().contains(r));
        EXPECT_EQ(r.top(), label(b.caption)->geometry().top());
        EXPECT_EQ(r.right(), box(b.field)->geometry().right());
        // The controls and captions stand on the form's page.
        for (QWidget *other : rows->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != rows) {
                EXPECT_FALSE(other->geometry().intersects(r)) << "covers " << other->objectName().toStdString();
            }
    }
}

// A saved letter of ten thousand lines: the counter says at once that it is
// past the page's room and counts the rest between events; a character CP932
// cannot hold at its very end is still found and marked; the letter then
// gives every row; going under the room again shows the count at once.
TEST_F(PageLimits, ALongTextIsCountedAndCheckedToItsEnd)
{
    // Shown: the rest is counted and checked once the window has painted.
    MainWindow &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLabel *rows = label("LetterBodyRows");
    QPlainTextEdit *body = box(Field::LetterBody);
    const QString lines = numberedRows(QStringLiteral("長い紹介文の行、"), 10000);
    body->setPlainText(lines + QStringLiteral("最後に한"));
    EXPECT_EQ(rows->text(), QStringLiteral("24行超/24行"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !body->extraSelections().isEmpty(); }));
    EXPECT_EQ(body->extraSelections().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->text() == QStringLiteral("10001/24行"); }))
        << rows->text().toStdString();

    body->setPlainText(lines);
    EXPECT_TRUE(body->extraSelections().isEmpty());
    EXPECT_EQ(shown().letterBody.size(), 10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->text() == QStringLiteral("10000/24行"); }))
        << rows->text().toStdString();
    body->setPlainText(numberedRows(QStringLiteral("短い"), 3));
    EXPECT_EQ(rows->text(), QStringLiteral("3/24行"));
    EXPECT_FALSE(isRed(rows));
}

// Before the preview opens the print commands tell what will not print; the
// preview opens all the same.
TEST_F(PageLimits, PrintCommandsTellWhatWillNotPrintBeforeThePreview)
{
    withSettings();
    MainWindow &w = open();
    w.show();
    box(Field::LetterBody)->setPlainText(numberedRows(QStringLiteral("本文"), 30));
    box(Field::Remarks)->setPlainText(numberedRows(QStringLiteral("備考"), 3));
    int previewsAtMessage = -1;
    auto previews = [] {
        int open = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(top); preview && preview->isVisible())
                ++open;
        return open;
    };
    host.onShown = [&](const QString &) { previewsAtMessage = previews(); };

    const QString heading = QStringLiteral("用紙に収まらないため、次の部分は印刷されません。");
    QTest::mouseClick(button(WindowCommand::PrintAll), Qt::LeftButton);
    EXPECT_EQ(host.messages, QStringList{heading + QStringLiteral("\n紹介文面：6行\n備考：1行")});
    EXPECT_EQ(previewsAtMessage, 0);
    EXPECT_EQ(previews(), 1);

    // Without the letter text only the remarks are short.
    host.messages.clear();
    QTest::mouseClick(button(WindowCommand::PrintWithoutLetterText), Qt::LeftButton);
    EXPECT_EQ(host.messages, QStringList{heading + QStringLiteral("\n備考：1行")});
    EXPECT_EQ(previews(), 2);
    w.close();
}

// The clinic's letterhead: each syozai= line one row in the window, counted
// beside its caption, and printed whole on its own row, the same from the
// window and from mirelo-batch.
class Letterheads : public WindowFixture, public testing::WithParamInterface<Letterhead> {
protected:
    void withLetterhead(const Letterhead &l)
    {
        if (l.demo) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(MIRELO_SOURCE_DIR "/examples/clinic/mirelo.ini"),
                                    dir.filePath("mirelo.ini")));
            return;
        }
        QString settings =
            QStringLiteral("clinic=みほん内科クリニック\nsimei=見本　一郎\nqmxpath=%1\n").arg(shownFolder("work"));
        for (const QString &line : l.lines)
            settings += QStringLiteral("syozai=%1\n").arg(line);
        ASSERT_TRUE(writeFile(dir.filePath("mirelo.ini"), sj(settings)));
    }

    // The rows of the clinic's address box read back from a PDF of the page.
    QStringList printedRows(const QString &pdf, int count)
    {
        const Result<QList<Word>> words = readPdfWords(pdf);
        EXPECT_TRUE(words.ok()) << words.message().toStdString();
        const PageObject &box = LetterPage().object(page::ClinicAddressBox);
        QStringList rows;
        for (int i = 0; i < count && words; ++i) {
            const QList<Word> row = wordsOnRow(*words, box.top + i * linePitchMm(box.fontPt), box.left - 0.3, 210);
            rows << joined(row);
            if (!row.isEmpty()) {
                EXPECT_NEAR(row.first().left, box.left, 0.3);
                EXPECT_LE(row.last().right, box.left + box.room + 0.1) << "past the frame's inner edge";
            }
        }
        return rows;
    }
};

TEST_P(Letterheads, PrintWholeFromTheWindowAndFromBatch)
{
    const Letterhead &l = GetParam();
    withLetterhead(l);
    open();
    QStringList expected;
    for (const QString &line : l.lines)
        expected << withoutBlanks(line);

    // One row a line in the window, all of them printed.
    QStringList shownRows;
    for (const QByteArray &row : shown().clinicAddress)
        shownRows << codec::decode(row);
    EXPECT_EQ(shownRows.join(u'|').toStdString(), l.lines.join(u'|').toStdString());
    EXPECT_EQ(label("ClinicAddressRows")->text().toStdString(),
              QStringLiteral("%1/3行").arg(l.lines.size()).toStdString());
    EXPECT_TRUE(printsWhole(shown(), PrintKind::All).message().isEmpty());

    // The window's page.
    const QString windowPdf = dir.filePath("window.pdf");
    const Result<QStringList> written = writePagePdf(shown(), PrintKind::All, windowPdf);
    ASSERT_TRUE(written.ok());
    EXPECT_TRUE(written->isEmpty()) << qPrintable(written->join(u'\n'));
    EXPECT_EQ(printedRows(windowPdf, 3).mid(0, expected.size()).join(u'|').toStdString(),
              expected.join(u'|').toStdString());

    // mirelo-batch's, from the same settings: nothing to tell, the same rows.
    const BatchRun batch = runBatch({.arguments = {"--pdf", "batch.pdf"}, .workingDirectory = dir.path()});
    EXPECT_EQ(batch.exitCode, 0) << batch.err.constData();
    EXPECT_TRUE(batch.err.isEmpty()) << batch.err.constData();
    EXPECT_EQ(printedRows(dir.filePath("batch.pdf"), 3).join(u'|').toStdString(),
              printedRows(windowPdf, 3).join(u'|').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, Letterheads, testing::ValuesIn(letterheads()),
                         [](const testing::TestParamInfo<Letterhead> &tested) {
                             return std::string(tested.param.what);
                         });

// A row of laboratory values is one row in the window; the page prints it as
// one row too (its page is read back in the page tests).
TEST_F(PageLimits, LaboratoryValuesAreOneRowInTheWindow)
{
    open();
    box(Field::LetterBody)
        ->setPlainText(QStringLiteral("T-Bil 1.1 mg/dL, Alb 4.1 g/dL, AST 32 IU/l, ALT 45 IU/l, "
                                      "γ-GTP 120 IU/l, Cl 101\n次の行"));
    EXPECT_EQ(shown().letterBody.size(), 2);
    EXPECT_EQ(label("LetterBodyRows")->text(), QStringLiteral("2/24行"));
    EXPECT_TRUE(printsWhole(shown(), PrintKind::All).message().isEmpty());
}

} // namespace
} // namespace mirelo::test
