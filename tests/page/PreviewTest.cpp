// The print preview: opened maximized and not modal, generated again at every
// print, and gone with its page when closed; the command that opens it
// returns at once.

#include "print/PageFilling.h"
#include "PageTestSupport.h"

#include "print/PageFilling.h"
#include "print/LetterPage.h"
#include "print/PageFilling.h"
#include "app/PrintPreview.h"
#include "print/PageFilling.h"
#include "support/RecordingHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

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

// Chooses "Print to File (PDF)" and the file in the print set-up, whether or
// not it lists printers before it.
void choosePdfFile(QPrintDialog &setup, const QString &file)
{
    auto *destinations = setup.findChild<QComboBox *>(QStringLiteral("printers"));
    auto *fileName = setup.findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(destinations && fileName) << "the print set-up has no printer list or file name";
    const int toFile = destinations->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
    ASSERT_GE(toFile, 0) << "the print set-up offers no PDF file";
    destinations->setCurrentIndex(toFile);
    fileName->setText(file);
}

// The letter a window shows, and the host its previews show their messages through.
struct Shown {
    Shown()
    {
        letter.patientName = sj(QStringLiteral("見本花子"));
        letter.letterBody = {sj(QStringLiteral("最初の文面"))};
        for (int i = 0; i < 10; ++i) // one too many: a message at every generation
            letter.diseases.append(test::entry("D" + QByteArray::number(i)));
    }
    PrintPreview *open(PrintKind kind)
    {
        PrintPreview *preview = openPrintPreview(
            letter, [this] { return Result<Letter>(letter); }, host, kind, nullptr);
        // The messages of a generation come after its paint request.
        QCoreApplication::processEvents();
        return preview;
    }

    Letter letter;
    RecordingHost host{test::TestToday};
};

const QString TooManyDiseases = tooManyDiseasesMessage();

// Deletes what closed windows left for deletion.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PrintPreview, OpensMaximizedWithoutBlockingAndGoesWhenClosed)
{
    Shown letter;
    // The command returns at once, with the page generated for the opening.
    QPointer<PrintPreview> preview = letter.open(PrintKind::All);
    ASSERT_TRUE(preview);
    EXPECT_EQ(openPreviews(), QList<QPrintPreviewDialog *>{preview.data()});
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(preview->windowModality(), Qt::NonModal);
    EXPECT_TRUE(preview->windowTitle().isEmpty());
    EXPECT_TRUE(preview->printer()->fullPage());
    EXPECT_EQ(letter.host.messages, QStringList{TooManyDiseases});

    preview->close();
    flushDeletes();
    EXPECT_TRUE(preview.isNull()) << "the preview outlived its closing";
}

// A second print command while a preview is open opens a preview of its own,
// with its own page; closing one leaves the other.
TEST(PrintPreview, EachCommandOpensItsOwnPreview)
{
    Shown letter;
    QPointer<PrintPreview> first = letter.open(PrintKind::All);
    QPointer<PrintPreview> second = letter.open(PrintKind::WithoutLetterText);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(openPreviews().size(), 2);
    EXPECT_TRUE(first->page().isOn(page::LetterTextBox));
    EXPECT_FALSE(second->page().isOn(page::LetterTextBox));
    EXPECT_EQ(letter.host.messages, QStringList(2, TooManyDiseases));

    second->close();
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    ASSERT_TRUE(first);
    EXPECT_EQ(openPreviews(), QList<QPrintPreviewDialog *>{first.data()});
    first->close();
    flushDeletes();
    EXPECT_TRUE(first.isNull());
}

// Print from the preview with no printer installed: the print set-up offers a
// PDF file. The page is generated again from the letter as it stands, except
// the letter text, which the command set; the preview stays open.
TEST(PrintPreview, PrintsThePageGeneratedAgain)
{
    Shown letter;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    bool printed = false;
    QPointer<PrintPreview> preview = letter.open(PrintKind::All);
    ASSERT_TRUE(preview);
    letter.letter.patientName = sj(QStringLiteral("変更後花子"));
    letter.letter.letterBody = {sj(QStringLiteral("後の文面"))};

    QAction *print = nullptr;
    for (QAction *a : preview->findChildren<QAction *>())
        if (a->text().remove(u'&') == QStringLiteral("Print"))
            print = a;
    if (print) {
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        // The print set-up offers the machine's printers first when it has
        // any: the file is chosen in it, as a physician would choose it.
        QTimer::singleShot(0, [&] {
            if (auto *setup = preview->findChild<QPrintDialog *>(); setup && setup->isVisible()) {
                choosePdfFile(*setup, pdf);
                setup->accept();
            }
            // On Windows the preview asks for the PDF's name in a save dialog
            // instead of the print set-up (Qt's own dialog here: see main).
            if (auto *save = preview->findChild<QFileDialog *>(); save && save->isVisible()) {
                save->selectFile(pdf);
                static_cast<QDialog *>(save)->accept(); // QFileDialog hides its accept()
            }
        });
        print->trigger();
        printed = true;
        EXPECT_TRUE(preview->isVisible()) << "the preview closed after a print";
    } else {
        ADD_FAILURE() << "no print command in the preview";
    }
    QCoreApplication::processEvents();
    preview->close();
    flushDeletes();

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

// The preview from the keyboard: Tab reaches its print and page set-up
// buttons, Ctrl+P prints and leaves it open, Escape closes it.
TEST(PrintPreview, WorksFromTheKeyboard)
{
    Shown letter;
    QPointer<PrintPreview> preview = letter.open(PrintKind::All);
    ASSERT_TRUE(preview);
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    auto button = [&](const QString &text) -> QWidget * {
        for (QToolBar *bar : preview->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (a->text() == text)
                    return bar->widgetForAction(a);
        return nullptr;
    };
    QWidget *print = button(QStringLiteral("Print"));
    QWidget *pageSetup = button(QStringLiteral("Page setup"));
    ASSERT_TRUE(print && pageSetup);
    // Without a printer installed, page set-up is off until one is chosen.
    pageSetup->setEnabled(true);

    QList<QWidget *> reached;
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_TRUE(reached.contains(print));
    EXPECT_TRUE(reached.contains(pageSetup));

#ifndef Q_OS_WIN // where Ctrl+P opens Windows' own print dialog, which no test can answer
    // Ctrl+P: the print set-up opens, as from the print button; the preview
    // stays open.
    bool printSetUp = false;
    QTimer::singleShot(0, [&] {
        if (auto *setup = preview->findChild<QPrintDialog *>(); setup && setup->isVisible()) {
            printSetUp = true;
            setup->reject();
        }
    });
    QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printSetUp);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
#endif

    preview->close();
    flushDeletes();

    // Escape closes a preview, also from the tool bar's zoom box.
    for (int tabs : {0, 1, 2, 3}) {
        SCOPED_TRACE(tabs);
        preview = letter.open(PrintKind::All);
        ASSERT_TRUE(preview);
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        flushDeletes();
        EXPECT_TRUE(preview.isNull()) << "Escape left the preview open";
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Windows' own print and file dialogs are modal windows that no test can
    // answer, and they wait for ever under Wine: Qt's dialogs stand in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
