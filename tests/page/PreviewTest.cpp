// The print preview: opened maximized and not modal, generated again at every
// print, and gone with its page when closed. The test closes it itself.

#include "PageTestSupport.h"

#include "LetterPage.h"
#include "MemoryLetter.h"
#include "PrintPreview.h"
#include "RecordingHost.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirelo;
using namespace pagetest;

namespace {

QList<QPrintPreviewDialog *> openPreviews()
{
    QList<QPrintPreviewDialog *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QPrintPreviewDialog *>(w); d && d->isVisible())
            out.append(d);
    return out;
}

struct Letter {
    MemoryLetter fields;
    RecordingHost host;
    WindowState state;
    LetterContext ctx{fields, host, state};

    Letter()
    {
        fields.setText(Field::PatientName, sj(QStringLiteral("見本花子")));
        fields.setMultiLineText(Field::LetterBody, sj(QStringLiteral("最初の文面\n")));
        for (int i = 0; i < 10; ++i) // one too many: a message at every generation
            fields.appendEntry(Field::Diseases, "D" + QByteArray::number(i));
    }
};

const QString TooManyDiseases = QStringLiteral("病名多すぎます");

TEST(PrintPreview, OpensMaximizedWithoutBlockingAndEndsWhenClosed)
{
    Letter letter;
    bool checked = false;
    QTimer::singleShot(0, [&] {
        const QList<QPrintPreviewDialog *> previews = openPreviews();
        EXPECT_EQ(previews.size(), 1);
        for (QPrintPreviewDialog *d : previews) {
            EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(d->windowModality(), Qt::NonModal);
            EXPECT_TRUE(d->windowTitle().isEmpty());
            EXPECT_TRUE(d->printer()->fullPage());
            checked = true;
            d->close();
        }
    });
    // The page was generated when the preview opened.
    runPrintPreview(letter.ctx, PrintKind::All, nullptr);

    EXPECT_TRUE(checked);
    EXPECT_EQ(letter.host.messages, QStringList{TooManyDiseases});
    EXPECT_TRUE(openPreviews().isEmpty());
    EXPECT_EQ(Form2, nullptr);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QPrintPreviewDialog *>(w), nullptr) << "the preview outlived its command";
}

// A second print command started while a preview is open opens its own and
// returns when that one closes; the first goes on waiting for its own.
TEST(PrintPreview, SecondCommandOpensASecondPreview)
{
    Letter letter;
    QStringList events;
    QTimer::singleShot(0, [&] {
        const QList<QPrintPreviewDialog *> before = openPreviews();
        EXPECT_EQ(before.size(), 1);
        TForm2 *firstPage = Form2;
        QTimer::singleShot(0, [&] {
            const QList<QPrintPreviewDialog *> now = openPreviews();
            EXPECT_EQ(now.size(), 2);
            EXPECT_NE(Form2, firstPage);
            for (QPrintPreviewDialog *d : now)
                if (!before.contains(d))
                    d->close();
        });
        runPrintPreview(letter.ctx, PrintKind::WithoutLetterText, nullptr);
        events << QStringLiteral("second returned");
        EXPECT_EQ(openPreviews(), before);
        for (QPrintPreviewDialog *d : openPreviews())
            d->close();
    });
    runPrintPreview(letter.ctx, PrintKind::All, nullptr);
    events << QStringLiteral("first returned");

    EXPECT_EQ(events, (QStringList{QStringLiteral("second returned"), QStringLiteral("first returned")}));
    EXPECT_EQ(letter.host.messages, QStringList(2, TooManyDiseases));
}

// Print from the preview with no printer installed: the print set-up offers a
// PDF file. The page is generated again from the letter as it stands, except
// the letter text, which the command set; the preview stays open.
TEST(PrintPreview, PrintsThePageGeneratedAgain)
{
    Letter letter;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    bool printed = false;
    QTimer::singleShot(0, [&] {
        const QList<QPrintPreviewDialog *> previews = openPreviews();
        if (previews.size() != 1) {
            ADD_FAILURE() << "no preview";
            for (QPrintPreviewDialog *d : previews)
                d->close();
            return;
        }
        QPrintPreviewDialog *preview = previews.first();
        letter.fields.setText(Field::PatientName, sj(QStringLiteral("変更後花子")));
        letter.fields.setMultiLineText(Field::LetterBody, sj(QStringLiteral("後の文面\n")));

        QAction *print = nullptr;
        for (QAction *a : preview->findChildren<QAction *>())
            if (a->text().remove(u'&') == QStringLiteral("Print"))
                print = a;
        if (print) {
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(pdf); // as chosen in the print set-up
            QTimer::singleShot(0, [&] {
                if (auto *setup = preview->findChild<QPrintDialog *>(); setup && setup->isVisible())
                    setup->accept();
            });
            print->trigger();
            printed = true;
            EXPECT_TRUE(preview->isVisible()) << "the preview closed after a print";
        } else {
            ADD_FAILURE() << "no print command in the preview";
        }
        preview->close();
    });
    runPrintPreview(letter.ctx, PrintKind::All, nullptr);

    ASSERT_TRUE(printed);
    EXPECT_EQ(letter.host.messages, QStringList(2, TooManyDiseases)); // at opening and at the print
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QList<Word> words = pdfWords(pdf);
    const QList<Word> name = wordsNamed(words, QStringLiteral("変更後花子"));
    ASSERT_EQ(name.size(), 1);
    // Placed from the sheet's corner, as in the preview: the margins do not move it.
    const PageObject label = LetterPage().object("QRLabel10");
    EXPECT_NEAR(name[0].left, label.left, 0.3);
    EXPECT_NEAR(name[0].top, label.top, 0.3);
    EXPECT_TRUE(wordsNamed(words, QStringLiteral("見本花子")).isEmpty());
    EXPECT_EQ(wordsNamed(words, QStringLiteral("最初の文面")).size(), 1);
    EXPECT_TRUE(wordsNamed(words, QStringLiteral("後の文面")).isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
