// Printing through a real CUPS server with virtual printers (PrivateCups.h):
// the window's print and mirelo-batch --print put on A4 the page the PDF file
// holds, whatever the queue's default paper; the job is named by the patient
// number; a queue that cannot take A4, does not exist or refuses the job gets
// a message and nothing is printed.

#include "PrivateCups.h"

#include "app/PrintPreview.h"
#include "support/RecordingHost.h"
#include "page/PageTestSupport.h"
#include "print/LetterPage.h"
#include "print/PrinterSetup.h"
#include "print/QueuePrint.h"
#include "support/ExportBuilder.h"
#include "support/FilledLetter.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace mirelo;
using namespace pagetest;
using cupstest::PrivateCups;

namespace {

const QString A4Queue = QStringLiteral("a4");
const QString LetterQueue = QStringLiteral("letter");         // the same driver, Letter by default
const QString LetterOnlyQueue = QStringLiteral("letteronly"); // no A4 paper at all
const QString ClosedQueue = QStringLiteral("closed");         // refuses every job

// One server for the whole test program, with its queues; its folder stays
// in the build tree after the run, logs and printed jobs with it.
PrivateCups *server = nullptr;
QString serverSetUpFailure;

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (PrivateCups::cupsd().isEmpty())
            return;
        server = new PrivateCups(QStringLiteral(MIRELO_BINARY_DIR "/tests/cups/server"));
        if (!server->error().isEmpty())
            return;
        const QString cupsPdf = server->cupsPdfPpd();
        std::optional<QString> failed = server->addQueue(A4Queue, cupsPdf);
        if (!failed)
            failed = server->addQueue(LetterQueue, cupsPdf, {QStringLiteral("PageSize=Letter")});
        if (!failed)
            failed = server->addQueue(LetterOnlyQueue, QStringLiteral(MIRELO_TEST_DATA "/letter-only.ppd"));
        if (!failed)
            failed = server->addQueue(ClosedQueue, cupsPdf);
        if (!failed)
            failed = server->admin(QStringLiteral("cupsreject"), {ClosedQueue});
        serverSetUpFailure = failed.value_or(QString());
    }
    void TearDown() override
    {
        delete server;
        server = nullptr;
    }
};

class Cups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PrivateCups::cupsd().isEmpty())
            GTEST_SKIP() << "cupsd is not installed (Debian: cups): the print tests need a CUPS server of their own";
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->error().isEmpty()) << server->error().toStdString();
        ASSERT_TRUE(serverSetUpFailure.isEmpty()) << serverSetUpFailure.toStdString();
        for (const QString &queue : {A4Queue, LetterQueue, LetterOnlyQueue, ClosedQueue})
            server->clearJobFolder(queue);
    }

    // The one page a queue printed, or empty after a failure.
    static QString printedPage(const QString &queue)
    {
        const QStringList printed = server->awaitPrinted(queue);
        EXPECT_EQ(printed.size(), 1) << queue.toStdString() << " printed " << printed.size() << " jobs\n"
                                     << server->logTail().toStdString();
        return printed.size() == 1 ? printed.first() : QString();
    }
};

struct PdfPage {
    int pages = 0;
    double width = 0, height = 0; // points
};

PdfPage pdfPage(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(-1) || pdfinfo.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo (poppler-utils) could not read " << path.toStdString();
        return {};
    }
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    PdfPage page;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                                            QRegularExpression::MultilineOption)
                                             .match(info);
    page.pages = pages.captured(1).toInt();
    page.width = size.captured(1).toDouble();
    page.height = size.captured(2).toDouble();
    return page;
}

// What a queue printed is one A4 sheet whose words are those of the PDF file,
// each where the file puts it, down to its last line.
void expectThePdfPage(const QString &printed, const QList<Word> &expected)
{
    ASSERT_FALSE(printed.isEmpty());
    const PdfPage page = pdfPage(printed);
    EXPECT_EQ(page.pages, 1);
    EXPECT_NEAR(page.width, 595.3, 1.0) << "not an A4 sheet";
    EXPECT_NEAR(page.height, 841.9, 1.0) << "not an A4 sheet";

    const QList<Word> words = pdfWords(printed);
    const double lastLine = LetterPage().object(page::ClinicNameLabel).top;
    EXPECT_FALSE(wordsOnRow(words, lastLine, 0, PageSettings::paperWidthMm).isEmpty())
        << "the clinic and the physician, the page's last line, are not on the sheet";
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(words.size(), expected.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].left, expected[i].left, 0.2);
        EXPECT_NEAR(words[i].top, expected[i].top, 0.2);
        EXPECT_NEAR(words[i].right, expected[i].right, 0.2);
        EXPECT_NEAR(words[i].bottom, expected[i].bottom, 0.2);
    }
}

// Prints from an open preview as its print button does: the print set-up
// opens on `queue` and is accepted as it stands, with the queue's own
// default paper.
void printFromPreview(PrintPreview &preview, const QString &queue)
{
    preview.printer()->setPrinterName(queue);
    QAction *print = nullptr;
    for (QAction *a : preview.findChildren<QAction *>())
        if (a->text().remove(u'&') == QStringLiteral("Print"))
            print = a;
    ASSERT_TRUE(print) << "no print command in the preview";
    QTimer::singleShot(0, [&preview] {
        if (auto *setup = preview.findChild<QPrintDialog *>(); setup && setup->isVisible())
            setup->accept();
    });
    print->trigger();
    // The preview shows its messages after the paint request that made them.
    QCoreApplication::processEvents();
}

struct Preview {
    Preview(const Letter &shown) : letter(shown)
    {
        preview = openPrintPreview(
            letter, [this] { return Result<Letter>(letter); }, host, PrintKind::All, nullptr);
        QCoreApplication::processEvents();
        host.messages.clear();
        host.errors.clear();
    }
    ~Preview()
    {
        if (preview)
            preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Letter letter;
    RecordingHost host{test::TestToday};
    QPointer<PrintPreview> preview;
};

// The window's print: on a queue that hands the job Letter paper by default,
// as on one that gives A4, the sheet is A4 and the page is the PDF file's.
TEST_F(Cups, ThePreviewPrintsTheFilesPageOnA4WhateverTheQueuesDefault)
{
    const Letter letter = test::fullLetter();
    const Rendered file = render(letter, PrintKind::All);
    for (const QString &queue : {LetterQueue, A4Queue}) {
        SCOPED_TRACE(queue.toStdString());
        Preview shown(letter);
        ASSERT_TRUE(shown.preview);
        printFromPreview(*shown.preview, queue);
        EXPECT_TRUE(shown.host.errors.isEmpty()) << shown.host.errors.join(u'\n').toStdString();
        expectThePdfPage(printedPage(queue), file.words);

        const QList<PrivateCups::Job> jobs = server->jobs(queue);
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_TRUE(jobs[0].completed);
        EXPECT_EQ(jobs[0].title.toStdString(), "紹介状 123") << "the job is named by the patient number only";
        // The preview's printer is left on A4, the paper the preview shows.
        EXPECT_EQ(shown.preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    }
}

// A queue without A4 paper is refused with a message before anything goes
// out; the preview stays open for another printer.
TEST_F(Cups, ThePreviewRefusesAQueueWithoutA4)
{
    Preview shown(test::fullLetter());
    ASSERT_TRUE(shown.preview);
    printFromPreview(*shown.preview, LetterOnlyQueue);
    EXPECT_EQ(shown.host.errors, QStringList{noA4Message(LetterOnlyQueue)});
    EXPECT_TRUE(shown.preview->isVisible());
    EXPECT_TRUE(server->jobs(LetterOnlyQueue).isEmpty()) << "a job went to a queue without A4";
}

// mirelo-batch run in a copy of the demo clinic, printing here.
class BatchPrint : public Cups {
protected:
    void SetUp() override
    {
        Cups::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(test::copyDemoClinic(dir.path()));
    }

    struct Outcome {
        int exitCode = -1;
        QStringList err; // its lines
    };
    Outcome run(const QStringList &arguments)
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProcessEnvironment(server->clientEnvironment(dir.path()));
        p.start(QStringLiteral(MIRELO_BATCH), arguments);
        EXPECT_TRUE(p.waitForFinished(120000));
        const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return {p.exitCode(), err.isEmpty() ? QStringList{} : err.split(u'\n')};
    }

    QTemporaryDir dir;
};

// --print gives each queue the page that --pdf writes, on A4, for both print
// commands and for the default queue, named by the patient number.
TEST_F(BatchPrint, PrintsThePdfPageOnA4)
{
    const struct {
        QString queue;
        bool withoutLetterText;
    } cases[] = {{LetterQueue, false}, {LetterQueue, true}, {A4Queue, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.queue + (c.withoutLetterText ? " --without-letter-text" : "")).toStdString());
        server->clearJobFolder(c.queue);
        QStringList arguments{"--import", "work/1/1001", "--pdf", "page.pdf", "--print", c.queue};
        if (c.withoutLetterText)
            arguments << QStringLiteral("--without-letter-text");
        const Outcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
        expectThePdfPage(printedPage(c.queue), pdfWords(dir.filePath(QStringLiteral("page.pdf"))));
        const QList<PrivateCups::Job> jobs = server->jobs(c.queue);
        ASSERT_FALSE(jobs.isEmpty());
        EXPECT_EQ(jobs.last().title.toStdString(), "紹介状 1001");
    }
}

// An empty QUEUE is the default queue; with none, nothing is printed.
TEST_F(BatchPrint, AnEmptyQueueIsTheDefaultQueue)
{
    Outcome r = run({"--import", "work/1/1001", "--print", ""});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringList{QStringLiteral("mirelo: 既定のプリンタがありません")});

    const QString office = QStringLiteral("office");
    ASSERT_FALSE(server->addQueue(office, server->cupsPdfPpd(), {QStringLiteral("PageSize=Letter")}));
    ASSERT_FALSE(server->admin(QStringLiteral("lpadmin"), {"-d", office}));
    r = run({"--import", "work/1/1001", "--pdf", "page.pdf", "--print", ""});
    EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
    expectThePdfPage(printedPage(office), pdfWords(dir.filePath(QStringLiteral("page.pdf"))));
    // Gone, it takes the server's default with it.
    EXPECT_FALSE(server->admin(QStringLiteral("lpadmin"), {"-x", office}));
}

// A queue that does not exist, has no A4 paper or refuses the job: one
// "mirelo:" line saying so, exit status 1, no job; the other outputs are made.
TEST_F(BatchPrint, RefusalsAreOneLineAndStatusOne)
{
    const struct {
        QString queue;
        QString message; // the start of the line
    } cases[] = {
        {QStringLiteral("nosuch"), QStringLiteral("mirelo: プリンタ「nosuch」が見つかりません")},
        {LetterOnlyQueue, QStringLiteral("mirelo: プリンタ「letteronly」はA4用紙に印刷できません")},
        {ClosedQueue, QStringLiteral("mirelo: プリンタ「closed」が印刷を受け付けません: ")},
        // An instance the queue does not have is no printer, not the queue.
        {A4Queue + QStringLiteral("/nosuch"),
         QStringLiteral("mirelo: プリンタ「%1/nosuch」が見つかりません").arg(A4Queue)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        QFile::remove(dir.filePath(QStringLiteral("page.pdf")));
        const QString printer = c.queue.section(u'/', 0, 0);
        const qsizetype jobsBefore = server->jobs(printer).size();
        const Outcome r = run({"--import", "work/1/1001", "--pdf", "page.pdf", "--print", c.queue});
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.err.size(), 1) << r.err.join(u'\n').toStdString();
        EXPECT_TRUE(r.err[0].startsWith(c.message)) << r.err[0].toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("page.pdf"))));
        EXPECT_EQ(server->jobs(printer).size(), jobsBefore);
    }
}

// --print says what will not print and gives the filling's messages, as
// --pdf does, and prints all the same.
TEST_F(BatchPrint, SaysWhatThePdfSays)
{
    QList<QByteArray> lines = test::exportHeader({.number = "1234"});
    for (int i = 1; i <= 10; ++i) // one disease too many
        lines << test::sj(QStringLiteral("%1病名%2 H21.4.1").arg(i == 1 ? "$" : "").arg(i));
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("export.tmp")), test::joinedLines(lines)));
    const Outcome pdf = run({"--import", "export.tmp", "--pdf", "page.pdf"});
    const Outcome print = run({"--import", "export.tmp", "--print", A4Queue});
    EXPECT_TRUE(pdf.err.contains(QStringLiteral("mirelo: 病名多すぎます"))) << pdf.err.join(u'\n').toStdString();
    EXPECT_EQ(print.err, pdf.err);
    EXPECT_EQ(print.exitCode, 1);
    expectThePdfPage(printedPage(A4Queue), pdfWords(dir.filePath(QStringLiteral("page.pdf"))));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ServerEnvironment);
    return RUN_ALL_TESTS();
}
