// The page's limits as the window shows them: the rows the page prints beside
// the letter text and the remarks, and the message before the preview.

#include "GuiTestSupport.h"

#include "print/PrintCommands.h"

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

TEST_F(PageLimits, RowCountsFollowTheText)
{
    MainWindow &w = open();
    const struct {
        const char *box;
        Field field;
        const char *rows;
        const char *stem;
        int capacity;
    } boxes[] = {{"LetterBody", Field::LetterBody, "LetterBodyRows", "本文", 24},
                 {"Remarks", Field::Remarks, "RemarksRows", "備考", 2}};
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
        EXPECT_EQ(rows->text(), QStringLiteral("%1/%2行").arg(b.capacity + 1).arg(b.capacity));
        EXPECT_TRUE(isRed(rows));

        // A paragraph the box wraps counts with its rows.
        box(b.field)->setPlainText(QString(200, QChar(u'長')));
        const qsizetype wrapped = shown().rows(b.field).size();
        EXPECT_GT(wrapped, 1);
        EXPECT_EQ(rows->text(), QStringLiteral("%1/%2行").arg(wrapped).arg(b.capacity));
    }
    // The counts sit beside their boxes' captions and cover no control.
    for (const char *name : {"LetterBodyRows", "RemarksRows"}) {
        const QRect r = label(name)->geometry();
        EXPECT_TRUE(w.rect().contains(r)) << name;
        for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != label(name) && !qobject_cast<QLabel *>(other)) {
                EXPECT_FALSE(other->geometry().intersects(r))
                    << name << " covers " << other->objectName().toStdString();
            }
    }
    EXPECT_EQ(label("LetterBodyRows")->geometry().right(), box(Field::LetterBody)->geometry().right());
    EXPECT_EQ(label("RemarksRows")->geometry().right(), box(Field::Remarks)->geometry().right());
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

// The demo clinic: a name of ten characters and its letterhead of two lines,
// each one row in the window; its page prints whole.
TEST_F(PageLimits, TheDemoClinicPrintsWhole)
{
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MIRELO_SOURCE_DIR "/examples/clinic/mirelo.ini"), dir.filePath("mirelo.ini")));
    open();
    EXPECT_GE(edit(Field::ClinicName)->text().size(), 10);
    const QList<QByteArray> address = shown().clinicAddress;
    ASSERT_EQ(address.size(), 2);
    EXPECT_TRUE(codec::decode(address[0]).startsWith(QStringLiteral("〒100-0001")));
    EXPECT_EQ(codec::decode(address[1]), QStringLiteral("TEL/FAX 03-0000-0000"));
    EXPECT_EQ(pageRowsFor(Field::ClinicAddress), 3);
    EXPECT_TRUE(notPrintedMessage(shown(), PrintKind::All).isEmpty());
}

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
    EXPECT_TRUE(notPrintedMessage(shown(), PrintKind::All).isEmpty());
}

} // namespace
} // namespace mirelo::test
