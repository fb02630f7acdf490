// mirelo-batch end to end: the demo clinic copied into a fresh folder, the
// tool run as a record system or script would run it.

#include "support/BatchRunner.h"
#include "support/ExportBuilder.h"
#include "support/PdfWords.h"
#include "support/TestSupport.h"
#include "letter/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirelo::test;

namespace {

// Runs mirelo-batch as a separate process on a throwaway copy of the demo clinic and checks its
// exit status, both output streams and the files it leaves or deletes. SetUp makes the copy and
// rewrites its settings before the test body starts; run() then starts the tool inside that
// folder, so relative paths in arguments and settings resolve there. Runs within one test share
// nothing but the folder: a letter one run writes is the next one's input, so their order matters.
// The tests expect 0 for success, 1 for a request that was refused or fulfilled only in part, and
// 2 for wrong usage.
class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-copied clinic.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(copyDemoClinic(dir.path()));
        // The letter alone, as a clinic without densipath= saves it: the
        // electronic referral has tests of its own (BatchReferralTest).
        QFile ini(dir.filePath("mirelo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray settings;
        // The settings are filtered as bytes, never decoded, so the encoding of the demo's file
        // does not matter here. Blank lines go as well, and each kept line gets its newline back,
        // the last one included.
        for (const QByteArray &line : ini.readAll().split('\n')) {
            if (!line.isEmpty() && !line.startsWith("densipath="))
                settings += line + '\n';
        }
        // Closed before the same path is written again: an open handle can block that on Windows.
        ini.close();
        ASSERT_TRUE(mirelo::test::writeFile(dir.filePath("mirelo.ini"), settings));
    }

    BatchRun run(const QStringList &args) { return runBatch({.arguments = args, .workingDirectory = dir.path()}); }

    QString path(const QString &rel) const { return dir.filePath(rel); }

    // googletest builds a new fixture for each test and QTemporaryDir deletes its folder when
    // destroyed, so nothing saved by one test reaches another.
    QTemporaryDir dir;
};

} // namespace

TEST_F(Batch, ImportGivesTheLetterAsJson)
{
    // --today pins the date; without it LetterDate below would follow the machine's clock.
    const BatchRun r = run({"--today", "2010-02-22", "--import", "work/1/1001", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["PatientNumber"].toString(), "1001");
    EXPECT_FALSE(o["PatientName"].toString().isEmpty());
    EXPECT_TRUE(o["Age"].toString().endsWith(QStringLiteral("歳")));
    EXPECT_EQ(o["LetterDate"].toString(), QStringLiteral("2010年2月22日"));
    EXPECT_EQ(o["CommandLineFile"].toString(), "work/1/1001");
    EXPECT_EQ(o["WorkFolder"].toString(), "work/");
    EXPECT_FALSE(o["Diseases"].toArray().isEmpty());
    EXPECT_FALSE(o["Prescriptions"].toArray().isEmpty());
    EXPECT_EQ(o["Items"].toObject()["Department"].toArray().first().toString(), QStringLiteral("内科"));
    EXPECT_EQ(o["ClinicAddress"].toArray().size(), 2);
}

TEST_F(Batch, UsageErrorsExitWithTwo)
{
    // Each entry must be refused by itself. The file "a" does not exist, yet --import with
    // --number has to give 2, not the 1 of a file that cannot be read: the clash of options
    // counts, not the file. The two --tick entries differ in what is wrong: the list named, or the
    // position within it.
    const QList<QStringList> bad = {
        {"--bogus"},
        {"--import"},
        {"--today", "2010-13-01"},
        {"--today", "yesterday"},
        {"--import", "a", "--number", "1"},
        {"--tick", "Remarks:0"},
        {"--tick", "Diseases:x"},
        {"--print"},
        {"--without-letter-text"},
    };
    for (const QStringList &args : bad)
        EXPECT_EQ(run(args).exitCode, 2) << qPrintable(args.join(' '));
}

TEST_F(Batch, MessagesGoToStandardErrorAndGiveOne)
{
    // A file that cannot be read: the window's message, and why.
    const BatchRun r = run({"--number", "9999"});
    EXPECT_EQ(r.exitCode, 1);
    // The whole of standard error is compared, so an extra line would fail the test too.
    EXPECT_EQ(r.err, errLines({QStringLiteral("当月診療の無いファイルです（ファイルがありません）")}));
    // "work" exists but is a folder, which must give a different reason from the missing file
    // above.
    const BatchRun open = run({"--open", "work"});
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_EQ(open.err, errLines({QStringLiteral("ファイル不明です（通常のファイルではありません）")}));
}

// --number is taken as ファイル名 takes a typed number: full-width digits,
// as an input method left on types them, are the ASCII ones.
TEST_F(Batch, FullWidthNumberIsTheNumber)
{
    const BatchRun r = run({"--today", "2024-06-03", "--number", QStringLiteral("１００１"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object()["PatientNumber"].toString(), QStringLiteral("1001"));
}

TEST_F(Batch, SaveThenOpenGivesTheSameBytes)
{
    // --save deletes the file it imported, so the test hands over a copy of the export.
    QFile::copy(path("work/1/1001"), path("export.tmp"));
    BatchRun r = run({"--today", "2010-03-05", "--import", "export.tmp", "--tick", "Diseases:0", "--save"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The name is the patient number, then month and day without padding: 1001 on 2010-03-05 gives
    // 1001-35.
    const QString saved = path("work/mirelo/1001-35.mrl");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(QFile::exists(path("export.tmp"))) << "the command-line file is deleted after saving";

    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("1001\r\n"));

    // Both results go to standard output, the JSON first and the letter after it. That order is
    // what lets the checks below find the letter at the end.
    r = run({"--today", "2010-03-05", "--open", saved, "--letter-out", "-", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.endsWith(bytes)) << "reopened and written again, the letter is byte for byte the same";
    // The letter's bytes are cut off the end by their length, since QJsonDocument refuses text
    // that follows the JSON object.
    const QJsonObject o = QJsonDocument::fromJson(r.out.first(r.out.size() - bytes.size())).object();
    // Position 0 was ticked in the run that saved, so a tick that had been stored would show up at
    // the first disease.
    EXPECT_FALSE(o["Diseases"].toArray().first().toObject()["unprinted"].toBool()) << "ticks are not saved";
}

TEST_F(Batch, PdfOfBothPrintCommands)
{
    // The empty list is the page with its letter text. Both passes import the same export, so
    // --pdf must leave it in place.
    for (const QStringList &extra : {QStringList{}, QStringList{"--without-letter-text"}}) {
        // Otherwise the second pass could succeed on the page the first one wrote.
        QFile::remove(path("page.pdf"));
        const BatchRun r = run(QStringList{"--import", "work/1/1001", "--pdf", "page.pdf"} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        QFile f(path("page.pdf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // The character after "/Page" is part of each pattern because a PDF also holds a "/Type
        // /Pages" node, which a shorter pattern would count as a page.
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1)
            << "exactly one page";
    }
}

TEST_F(Batch, HelpAndVersionAnswerAloneAndDoNothingElse)
{
    const QString settings = QDir::toNativeSeparators(QDir(path(".")).absoluteFilePath("mirelo.ini"));
    for (const char *asked : {"--help", "--version"}) {
        // --import and --save come first on purpose: had they been carried out before the last
        // option was seen, the export would be gone and work/mirelo made, which the two file
        // checks would catch.
        const BatchRun r = run({"--import", "work/1/1001", "--save", asked});
        EXPECT_EQ(r.exitCode, 0) << asked << ": " << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.out).contains(settings)) << asked << " names the settings file:\n"
                                                                 << r.out.constData();
        EXPECT_TRUE(QFile::exists(path("work/1/1001"))) << asked << ": nothing is saved, no export deleted";
        EXPECT_FALSE(QFile::exists(path("work/mirelo"))) << asked;
    }
}

#ifdef Q_OS_LINUX
// libcups and the libraries it needs are loaded by a print to a queue only:
// neither program names it among the libraries it starts with.
TEST(BatchStart, NeitherProgramStartsWithLibcups)
{
    for (const char *program : {MIRELO_BATCH, MIRELO_WINDOW}) {
        QProcess readelf;
        // The dynamic section lists as NEEDED what the loader must load at start; a library opened
        // later with dlopen does not appear there.
        readelf.start("readelf", {"--dynamic", program});
        // GTEST_SKIP leaves the whole test, so the program after this one is not examined either.
        if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
            GTEST_SKIP() << "readelf (Debian: binutils) did not run";
        const QByteArray needed = readelf.readAllStandardOutput();
        // Shows that there was a listing to search; an empty one would pass the next check for
        // nothing.
        EXPECT_TRUE(needed.contains("(NEEDED)")) << program;
        EXPECT_FALSE(needed.contains("libcups")) << program << ":\n" << needed.constData();
    }
}
#endif

TEST_F(Batch, DuplicateCodesAreThemselvesInJsonOnThePageAndInTheSave)
{
    ASSERT_TRUE(mirelo::test::writeFile(path("export.tmp"), mirelo::test::duplicateCodeExport("1234")));
    const QString name = QStringLiteral("髙橋　一郎");
    const QString address = QStringLiteral("架空県髙田町①番地");
    const QStringList diseases = {QStringLiteral("高血圧症Ⅱ度"), QStringLiteral("血圧≒高値"),
                                  QStringLiteral("労作時胸痛∵")};

    // Nothing is saved in this run, so export.tmp is still there for the --save further down.
    BatchRun r = run({"--today", "2010-03-05", "--import", "export.tmp", "--json", "--pdf", "page.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["PatientName"].toString(), name);
    EXPECT_EQ(o["Address"].toString(), address);
    QStringList imported;
    for (const QJsonValue &d : o["Diseases"].toArray())
        imported << d.toObject()["text"].toString();
    EXPECT_EQ(imported, diseases);

    const mirelo::Result<QString> read = readPdfText(path("page.pdf"));
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const QString &page = *read;
    // Family and given name are looked for separately, so the test does not depend on how the
    // full-width blank between them comes back from the PDF.
    for (const QString &text : QStringList{name.left(2), QStringLiteral("一郎"), address} + diseases)
        EXPECT_TRUE(page.contains(text)) << qPrintable(text) << "\n" << qPrintable(page);

    // Saved as given, and opened and saved again, byte for byte.
    r = run({"--today", "2010-03-05", "--import", "export.tmp", "--save"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile saved(path("work/mirelo/1234-35.mrl"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // Searched as raw bytes: duplicate codes decode to the same character, so decoded text could
    // not tell which of them was written.
    for (const QByteArray &code : {QByteArray("\xee\xe0"), QByteArray("\xfb\xfc"), QByteArray("\x87\x40"),
                                   QByteArray("\xfa\x4b"), QByteArray("\x87\x90"), QByteArray("\xfa\x5b")})
        EXPECT_TRUE(bytes.contains(code)) << code.toHex().constData();
    // Same patient and same day give the same file name, so this save replaces the file just read
    // and the comparison below sees the second writing.
    r = run({"--today", "2010-03-05", "--open", path("work/mirelo/1234-35.mrl"), "--save"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(Batch, SaveThatWouldReadBackOtherwiseIsRefusedAndKeepsTheExport)
{
    // A disease the record system named like a section marker would, saved,
    // send the prescriptions and everything after it elsewhere.
    QList<QByteArray> lines = mirelo::test::exportHeader({.number = "1234"});
    // "syoho:" is also the marker line that opens a section of a saved letter, as
    // MultiLineFieldsHoldTheRowsTheWindowShows writes it. The message expected below quotes the
    // disease without its "$", which makes it identical to that marker.
    lines << "$syoho:" << mirelo::test::sj("高血圧症");
    const QByteArray exported = mirelo::test::joinedLines(lines);
    ASSERT_TRUE(mirelo::test::writeFile(path("export.tmp"), exported));

    const BatchRun r = run({"--today", "2010-03-05", "--import", "export.tmp", "--save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).split(u'\n').contains(QStringLiteral(
        "mirelo: 病名 1行目「syoho:」は区切りの行と読まれるため保存できません。文字を足すか変えてください")))
        << r.err.constData();
    EXPECT_FALSE(QFile::exists(path("work/mirelo/1234-35.mrl")));
    // The export is the only copy of the data once a save is refused, so it must survive
    // unchanged.
    EXPECT_EQ(mirelo::test::readFile(path("export.tmp")), exported);
}

// The page of a letter with 30 rows of letter text prints 24 of them: --pdf
// says so before it writes the page, as the print commands do; without the
// letter text the demo letter prints whole.
TEST_F(Batch, PdfTellsWhatWillNotPrint)
{
    BatchRun r = run({"--import", "work/1/1001", "--letter-out", "letter.mrl"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QFile f(path("letter.mrl"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    QByteArray rows;
    // Numbered rows short enough not to be broken, so 30 lines stay 30 rows: with 24 printed, the
    // message must name 6.
    for (int k = 1; k <= 30; ++k)
        rows += mirelo::codec::encode(QStringLiteral("本文%1\r\n").arg(k)).value();
    // replace() does nothing when the marker is absent, and the test would then go on with an
    // unchanged letter.
    ASSERT_TRUE(bytes.contains("\r\nbun:\r\n"));
    bytes.replace("\r\nbun:\r\n", "\r\nbun:\r\n" + rows);
    // readAll() left the position at the end, so after the truncation it has to go back to 0
    // before writing; && keeps the three steps in that order.
    ASSERT_TRUE(f.resize(0) && f.seek(0) && f.write(bytes) == bytes.size());
    f.close();

    r = run({"--open", path("letter.mrl"), "--pdf", "page.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(
        QStringLiteral("mirelo: 用紙に収まらないため、次の部分は印刷されません。\nmirelo: 紹介文面：6行")))
        << r.err.constData();
    // Exit status 1 is here a warning about missing rows, not a refusal: the page is still
    // written.
    EXPECT_TRUE(QFile::exists(path("page.pdf")));

    r = run({"--open", path("letter.mrl"), "--pdf", "page.pdf", "--without-letter-text"});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
}

// The multi-line fields hold the rows the window shows: a line wider than its
// box becomes the rows the box breaks it into, and the clinic's letterhead
// keeps one row per line, however long.
TEST_F(Batch, MultiLineFieldsHoldTheRowsTheWindowShows)
{
    const QString longLine = QString(60, QChar(u'長'));
    QByteArray saved;
    // The lines above the first section marker; only the first, the patient number, is filled.
    for (const char *line : {"1", "", "", "", "", "", "", "", "", "", "", ""})
        saved += QByteArray(line) + "\r\n";
    // The same long line goes into the letter text and, below, into the letterhead, so any
    // difference in the result comes from the field and not from the text.
    saved += "diag:\r\nsyoho:\r\nbun:\r\n" + mirelo::codec::encode(longLine).value() + "\r\n";
    saved += "biko:\r\nsyozai:\r\n" + mirelo::codec::encode(longLine).value() + "\r\n";
    ASSERT_TRUE(mirelo::test::writeFile(path("long.mrl"), saved));

    const BatchRun r = run({"--open", "long.mrl", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    const QJsonArray body = json["LetterBody"].toArray();
    // Only "more than one" is asked, since the exact number of rows depends on the box width and
    // the font.
    EXPECT_GT(body.size(), 1);
    QString joined;
    for (const QJsonValue &row : body)
        joined += row.toString();
    // Breaking a line into rows must neither drop nor add a character.
    EXPECT_EQ(joined, longLine);
    EXPECT_EQ(json["ClinicAddress"].toArray(), QJsonArray{longLine});
}

#ifndef Q_OS_WIN
// The fonts are taken away through fontconfig, which Windows programs do not read.
TEST_F(Batch, PageWithoutItsJapaneseFontIsNotWrittenAsPdf)
{
    // A machine without any font: the PDF would come out as boxes where the
    // text should be.
    const QString config = path("no-fonts.conf");
    // A fontconfig file without any dir element offers no fonts. The cache folder is put in the
    // temporary folder, so the run does not write to the user's own cache.
    ASSERT_TRUE(writeFile(config, "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig><cachedir>"
                                      + QFile::encodeName(path("fc-cache")) + "</cachedir></fontconfig>\n"));
    // Calls runBatch directly because run() has no way to pass an environment.
    const BatchRun r = runBatch({.arguments = {"--import", "work/1/1001", "--pdf", "page.pdf"},
                                 .workingDirectory = dir.path(),
                                 .environment = {"FONTCONFIG_FILE=" + config}});
    EXPECT_EQ(r.exitCode, 1);
    // Two lines in this order: the cause, then the file that was not written.
    EXPECT_EQ(r.err, errLines({QStringLiteral("印刷に使う明朝体のフォント（ＭＳ Ｐ明朝、IPAPMincho）がありません"),
                               QStringLiteral("PDFファイルに書き込めません: page.pdf")}));
    EXPECT_FALSE(QFile::exists(path("page.pdf")));
}
#endif
