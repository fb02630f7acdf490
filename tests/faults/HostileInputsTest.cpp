// Files and names that a broken record system, a failing disk or a hostile
// hand could put in the program's way. None of them may hang or crash it,
// make it write outside its folders, or pass a failure off as success.

#include "FaultTestSupport.h"
#include "support/BatchRunner.h"
#include "support/TestPlatform.h"

#include "import/Import.h"
#include "letter/LetterError.h"
#include "app/PrintPreview.h"
#include "letter/ReadLimits.h"
#include "support/RecordingHost.h"
#include "saved/SaveCommands.h"
#include "saved/SavedLetter.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirelo;
using namespace mirelo::test;

namespace {

// A folder for the clinic (settings, work folder, save folder) and one
// beside it that stands for everything outside the program's folders.
class HostileInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication<QApplication>();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("clinic/work/mirelo"));
        ASSERT_TRUE(QDir(root.path()).mkpath("clinic/work/1"));
        ASSERT_TRUE(QDir(root.path()).mkpath("outside"));
        ASSERT_TRUE(writeFile(clinic("mirelo.ini"), "qmxpath=work/\n"));
        ASSERT_TRUE(writeFile(outside("precious.txt"), "not the program's"));
        outsideBefore = filesBelow(outside());
    }

    QString clinic(const QString &name = {}) const { return root.filePath("clinic/" + name); }
    QString outside(const QString &name = {}) const { return root.filePath("outside/" + name); }
    QString saveFolder(const QString &name = {}) const { return clinic("work/mirelo/" + name); }
    QStringList saveFolderNames() const
    {
        return QDir(saveFolder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void expectOutsideUnchanged() const
    {
        EXPECT_EQ(filesBelow(outside()), outsideBefore);
        EXPECT_EQ(QDir(outside()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"precious.txt"});
    }

    // mirelo-batch in the clinic folder on 5 March 2010, as a cron job runs
    // it, with a file-size limit of `fileSizeLimitKb` when it is above 0.
    BatchRun batch(const QStringList &arguments, int fileSizeLimitKb = 0) const
    {
        return runBatch({.arguments = QStringList{"--today", "2010-03-05"} + arguments,
                         .workingDirectory = clinic(),
                         .fileSizeLimitKb = fileSizeLimitKb,
                         .asUnderCron = true});
    }

    QTemporaryDir root;
    QMap<QString, QByteArray> outsideBefore;
};

// An export of patient 555 whose section lines follow line 24.
QByteArray exportWith(const QList<QByteArray> &sectionLines)
{
    QByteArray data = exportOfPatient555();
    for (const QByteArray &line : sectionLines)
        data += line + '\n';
    return data;
}

#ifdef Q_OS_UNIX
// What is not a regular file is a file that cannot be opened, for each of the
// three readers: no read that waits forever, nothing read without end. (FIFOs
// and devices in the file system are POSIX's.)
TEST_F(HostileInputs, ReadersTakeOnlyRegularFilesOfBoundedSize)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(outside("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", outside("zero")));
    ASSERT_TRUE(QFile::link(outside("fifo"), outside("link-to-fifo")));
    // Sparse: larger than the bound, without taking the disk.
    QFile huge(outside("huge"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxReadFileSize + 1));
    huge.close();

    for (const char *name : {"fifo", "zero", "link-to-fifo", "huge", ""}) {
        SCOPED_TRACE(name);
        const QString path = outside(name); // "" names a folder
        const QString cause =
            readFailureText(QString(name) == "huge" ? ReadFailure::TooLarge : ReadFailure::NotRegular);
        EXPECT_EQ(importExportFile(path, {}, TestToday, false).failure().cause(), cause);
        EXPECT_EQ(openSavedLetter(path, TestToday).failure().cause(), cause);

        // Found as the settings file of a folder, as start-up finds it.
        const QString folder = root.filePath(QStringLiteral("settings-%1").arg(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(path, folder + "/mirelo.ini"));
        const SettingsFile settings = loadSettingsFile(SettingsPlaces{folder, {}, {}});
        EXPECT_EQ(settings.failure, QString(name) == "huge" ? ReadFailure::TooLarge : ReadFailure::NotRegular);
        EXPECT_TRUE(settings.clinic.workFolder.isEmpty());
    }
    // The same through the batch tool's command line, which ends.
    const BatchRun r = batch({"--import", outside("fifo"), "--json"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("当月診療の無いファイルです（通常のファイルではありません）")}));
    for (const char *name : {"fifo", "zero", "link-to-fifo", "huge"})
        ASSERT_TRUE(QFile::remove(outside(name)));
    expectOutsideUnchanged();
}
#endif

// A group named again and again, or a list line repeated, fills a list only
// up to its bound; the reader stops there with a message that names the line
// and keeps what it read.
TEST_F(HostileInputs, ListsStopAtTheirBound)
{
    // Export: one group of 5 000 lines (lines 26 to 5 025), named three
    // times from line 5 026 on. Two copies fill Prescriptions to its bound;
    // the third, on line 5 028, is refused.
    QList<QByteArray> lines{"$A 1"};
    for (int i = 0; i < 4999; ++i)
        lines << (i == 0 ? "%P" : "P") + QByteArray::number(i);
    lines << " b7";
    lines << "&p0"
          << "p0"
          << "p0"
          << "p0";
    const LetterRead imported = importExport(exportWith(lines), {}, TestToday, false);
    EXPECT_EQ(imported.error, QStringLiteral("取込ファイルの5028行目で件数が上限を超えました"));
    EXPECT_EQ(imported.letter.prescriptions.size(), kMaxListLength);
    EXPECT_EQ(imported.letter.prescriptions.last().text, " 7");
    EXPECT_EQ(entryTexts(imported.letter.diseases), QList<QByteArray>{"A"});

    // Saved letter: the body line past the bound is line 15 + 10 001.
    QByteArray saved;
    for (int i = 0; i < 12; ++i)
        saved += "h\r\n";
    saved += "diag:\r\nsyoho:\r\nbun:\r\n";
    for (int i = 0; i <= kMaxListLength; ++i)
        saved += "x\r\n";
    const LetterRead opened = readSavedLetter(saved, TestToday);
    EXPECT_EQ(opened.error, QStringLiteral("保存ファイルの10016行目で行数が上限を超えました"));
    EXPECT_EQ(opened.letter.letterBody.size(), kMaxListLength);

    // Settings: list lines past the bound are passed over; the rest is read.
    QByteArray settings;
    for (int i = 0; i <= kMaxListLength; ++i)
        settings += "isi=" + QByteArray::number(i) + '\n';
    settings += "clinic=C\n";
    const Clinic configured = readSettings(settings);
    EXPECT_EQ(configured.lists.referralDoctors.size(), PickLists::builtIn().referralDoctors.size() + kMaxListLength);
    EXPECT_EQ(configured.name, "C");
}

// Today's name in the save folder held by something other than a letter:
// it is moved aside, and the save never writes through it.
TEST_F(HostileInputs, SaveNeverWritesThroughALink)
{
    const QString targets[] = {outside("precious.txt"), outside("not-there.txt")}; // the second dangles
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(targets[i].toStdString());
        for (const QString &n : saveFolderNames())
            ASSERT_TRUE(QFile::remove(saveFolder(n)));
        const bool linked = makeSymbolicLink(targets[i], saveFolder("555-35.mrl"));
        if (!linked && underWine())
            GTEST_SKIP() << "Wine 8 makes no symbolic links (WindowsSave has the junction's case)";
        ASSERT_TRUE(linked) << "on Windows symbolic links need Developer Mode or an administrator";
        ASSERT_TRUE(writeFile(clinic("export.tmp"), exportWith({"$A 1"})));

        const BatchRun r = batch({"--import", clinic("export.tmp"), "--save"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        expectOutsideUnchanged();
        EXPECT_FALSE(QFileInfo(saveFolder("555-35.mrl")).isSymLink());
        EXPECT_TRUE(QFileInfo(saveFolder("555-35.mrl")).isFile());
        EXPECT_TRUE(readFile(saveFolder("555-35.mrl")).startsWith("555\r\n"));
        // The link itself, moved aside under today's date.
        EXPECT_EQ(QFileInfo(saveFolder("555-35.20100305.mrl")).symLinkTarget(), targets[i]);
        EXPECT_EQ(saveFolderNames().size(), 3) << "the letter, its side file and the link";
        EXPECT_TRUE(QFileInfo(saveFolder("555-35.json")).isFile());
        EXPECT_FALSE(QFile::exists(clinic("export.tmp")));
    }
}

// Numbers that would name no proper letter: nothing is written, the export
// stays and the window stays open.
TEST_F(HostileInputs, SaveRefusesNumbersThatNameNoLetter)
{
    const QString kRefusedNumber = QStringLiteral(
        "ファイル名に保存ファイルの名前に使えない文字（/、\\、制御文字）があり保存できません。取り除いてください");
    const struct {
        const char *name;
        QByteArray number;
        QString message;
    } cases[] = {
        {"NUL", QByteArray("10\0x", 4), kRefusedNumber},
        {"control character", "10\x01", kRefusedNumber},
        {"line feed", "10\n", kRefusedNumber},
        {"empty", "", QStringLiteral("患者番号が入力されていません")},
    };
    const QString exportFile = clinic("export.tmp");
    ASSERT_TRUE(writeFile(exportFile, "export"));
    const QMap<QString, QByteArray> before = filesBelow(root.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letter letter;
        letter.patientNumber = c.number;
        letter.diseases = untickedEntries({"A"});
        const RunContext state{{2010, 3, 5}, QFile::encodeName(clinic("work/")), exportFile};

        EXPECT_EQ(saveLetter(letter, state), Result<QStringList>(Failure(c.message)));
        EXPECT_EQ(filesBelow(root.path()), before);
        EXPECT_TRUE(saveFolderNames().isEmpty());
    }
    // mirelo-batch --save with no number saves nothing either.
    const BatchRun r = batch({"--save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("患者番号が入力されていません")}));
    EXPECT_EQ(filesBelow(root.path()), before);
}

// Outputs past a file-size limit or onto a device: the failure is reported,
// the exit status is 1, and no cut file is left; a letter of another day
// under today's name keeps its name when the new one cannot be written.
// (A file-size limit is POSIX's: on Windows the device's case alone.)
TEST_F(HostileInputs, FailedWritesAreReportedAndLeaveNoCutFile)
{
    // Enough diseases for a letter larger than the limit.
    QList<QByteArray> diseases;
    for (int i = 0; i < 2000; ++i)
        diseases << (i == 0 ? "$" : "") + sj(u"慢性胃炎") + QByteArray::number(i) + " H21.4.1";
    const QByteArray exportBytes = exportWith(diseases);
#ifdef Q_OS_UNIX
    const QByteArray oldLetter = "555\r\nold\r\n";
    ASSERT_TRUE(writeFile(saveFolder("555-35.mrl"), oldLetter));
    ASSERT_TRUE(setModified(saveFolder("555-35.mrl"), QDateTime(QDate(2009, 3, 5), QTime(9, 0))));
    ASSERT_TRUE(writeFile(clinic("export.tmp"), exportBytes));
    const QString pdf = outside("letter.pdf");
    const QString letterOut = outside("letter.mrl");

    const BatchRun r = batch({"--import", clinic("export.tmp"), "--letter-out", letterOut, "--pdf", pdf, "--save"}, 8);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("保存ファイルに書き込めません"), QStringLiteral("病名多すぎます"),
                               QStringLiteral("PDFファイルに書き込めません: %1").arg(pdf),
                               QStringLiteral("保存ファイルに書き込めません")}));
    expectOutsideUnchanged();
    EXPECT_EQ(saveFolderNames(), QStringList{"555-35.mrl"});
    EXPECT_EQ(readFile(saveFolder("555-35.mrl")), oldLetter);
    EXPECT_EQ(readFile(clinic("export.tmp")), exportBytes);
    // A device is not a file to write: it stays a device, and no temporary
    // file appears beside it.
    const QString device = QStringLiteral("/dev/full");
    const QString besideDevice = QStringLiteral("/dev");
#else
    ASSERT_TRUE(writeFile(clinic("export.tmp"), exportBytes));
    // Windows' null device, which every folder names: a temporary file would
    // appear in the working folder.
    const QString device = QStringLiteral("NUL");
    const QString besideDevice = clinic();
#endif
    const QStringList besideBefore = QDir(besideDevice).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    const BatchRun full = batch({"--import", clinic("export.tmp"), "--pdf", device, "--letter-out", device});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, errLines({QStringLiteral("保存ファイルに書き込めません"), QStringLiteral("病名多すぎます"),
                                  QStringLiteral("PDFファイルに書き込めません: %1").arg(device)}));
    EXPECT_EQ(QDir(besideDevice).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), besideBefore);
}

// The printer dialog's print to a PDF file goes through the same checked
// write as --pdf: a failure is reported and leaves no file; the preview's own
// rendering writes nothing.
TEST_F(HostileInputs, PreviewPrintToFileIsWrittenWholeOrReported)
{
    Letter letter;
    letter.patientName = sj(u"見本　花子");
    RecordingHost host(TestToday);
    auto preview = std::make_unique<PrintPreview>(
        letter, [&] { return Result<Letter>(letter); }, host, PrintKind::All, nullptr);
    QPrinter *printer = preview->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);

    // Shown: the preview renders the page, and no file appears.
    printer->setOutputFileName(outside("page.pdf"));
    preview->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(outside("page.pdf")));

    // Printed as the dialog's print button does, to a device and to a file.
    printer->setOutputFileName("/dev/full");
    emit preview->paintRequested(printer);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("PDFファイルに書き込めません: /dev/full")});

    host.errors.clear();
    printer->setOutputFileName(outside("page.pdf"));
    emit preview->paintRequested(printer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.errors.isEmpty());
    const QByteArray pdf = readFile(outside("page.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    preview.reset();
    ASSERT_TRUE(QFile::remove(outside("page.pdf")));
    expectOutsideUnchanged();
}

// An error in the SOURCE keeps --save from replacing today's letter with
// what little was read; the other outputs still run.
TEST_F(HostileInputs, NoSaveAfterAFailedSource)
{
    const QByteArray todaysLetter = "1001\r\n" + sj(u"今日の手紙") + "\r\n";
    ASSERT_TRUE(writeFile(saveFolder("1001-35.mrl"), todaysLetter));
    ASSERT_TRUE(setModified(saveFolder("1001-35.mrl"), QDateTime(QDate(2010, 3, 5), QTime(9, 0))));
    // Cut off in the middle of being written: line 25 is empty.
    ASSERT_TRUE(writeFile(clinic("work/1/1001"), exportOfPatient555() + "\n"));
    const QMap<QString, QByteArray> before = filesBelow(root.path());

    const BatchRun r = batch({"--number", "1001", "--letter-out", "-", "--save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errLines({QStringLiteral("取込ファイルの25行目が空です")}));
    EXPECT_TRUE(r.out.startsWith("1001\r\n")); // --letter-out still ran
    EXPECT_EQ(filesBelow(root.path()), before);

    // A number whose export is missing: the same.
    const BatchRun missing = batch({"--number", "1009", "--save"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, errLines({QStringLiteral("当月診療の無いファイルです（ファイルがありません）")}));
    EXPECT_EQ(filesBelow(root.path()), before);
}

} // namespace
