// The install as a clinic's machine gets it: the build installed with
// `cmake --install` under a temporary DESTDIR (prefix /usr, as the Debian
// package has it), and what was installed run from there.

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

using mirelo::test::filesBelow;
using mirelo::test::readFile;

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Outcome runProgram(const QString &program, const QStringList &args, const QString &workingFolder,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "did not run to its end: " + p.errorString().toUtf8() + "\n" + p.readAllStandardError()};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Copies every file below `from` into `to`, keeping the folders.
bool copyTree(const QString &from, const QString &to)
{
    for (const QString &rel : filesBelow(from).keys()) {
        const QString dst = QDir(to).filePath(rel);
        if (!QDir().mkpath(QFileInfo(dst).path()) || !QFile::copy(QDir(from).filePath(rel), dst))
            return false;
    }
    return true;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dest = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dest->isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), s_dest->path());
        s_install = runProgram(QStringLiteral(MIRELO_CMAKE), {"--install", MIRELO_BINARY_DIR, "--prefix", "/usr"},
                               s_dest->path(), env);
    }
    static void TearDownTestSuite() { s_dest.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(s_install.exitCode, 0) << s_install.out.constData() << s_install.err.constData();
    }

    static QString installed(const QString &rel) { return s_dest->filePath(QStringLiteral("usr/") + rel); }

    static inline std::unique_ptr<QTemporaryDir> s_dest;
    static inline Outcome s_install;
};

TEST_F(Installed, EachFileIsWhereAClinicLooksForIt)
{
    const QStringList programs = {"bin/mirelo", "bin/mirelo-batch"};
    for (const QString &rel : programs)
        EXPECT_TRUE(QFileInfo(installed(rel)).isExecutable()) << qPrintable(rel);

    const QStringList files = {
        "share/applications/mirelo.desktop", "share/icons/hicolor/scalable/apps/mirelo.svg",
        "share/man/man1/mirelo.1",           "share/man/man1/mirelo-batch.1",
        "share/man/ja/man1/mirelo.1",        "share/man/ja/man1/mirelo-batch.1",
    };
    for (const QString &rel : files)
        EXPECT_TRUE(QFileInfo(installed(rel)).isFile()) << qPrintable(rel);

    // The demo clinic comes byte for byte as it is in the source: Shift-JIS
    // settings and exports that no install step may re-encode.
    const QString demo = installed("share/doc/mirelo/examples/clinic");
    const QStringList demoFiles = {"mirelo.ini", "work/1/1001", "work/1/1002", "work/1/1003", "work/1/1004"};
    for (const QString &rel : demoFiles)
        EXPECT_EQ(readFile(QDir(demo).filePath(rel)), readFile(MIRELO_SOURCE_DIR "/examples/clinic/" + rel))
            << qPrintable(rel);
}

TEST_F(Installed, NothingNamesTheSourceOrBuildFolder)
{
    if (!MIRELO_SHIPPED_BUILD)
        GTEST_SKIP() << "a sanitizer or debug build keeps its source paths; only release builds are shipped";
    const QMap<QString, QByteArray> files = filesBelow(s_dest->path());
    ASSERT_FALSE(files.isEmpty());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        EXPECT_FALSE(it.value().contains(MIRELO_SOURCE_DIR)) << qPrintable(it.key());
        EXPECT_FALSE(it.value().contains(MIRELO_BINARY_DIR)) << qPrintable(it.key());
    }
}

TEST_F(Installed, BatchRunsOnTheInstalledDemoClinic)
{
    // A clinic copies the demo into a folder of its own; the program reads
    // mirelo.ini from there and finds the exports below qmxpath=work/.
    QTemporaryDir clinic;
    ASSERT_TRUE(clinic.isValid());
    ASSERT_TRUE(copyTree(installed("share/doc/mirelo/examples/clinic"), clinic.path()));
    ASSERT_TRUE(QFile::copy(clinic.filePath("work/1/1001"), clinic.filePath("handover")));

    const Outcome r = runProgram(
        installed("bin/mirelo-batch"),
        {"--today", "2010-03-05", "--import", "handover", "--json", "--pdf", "letter.pdf", "--save"}, clinic.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();

    const QJsonObject letter = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(letter["PatientNumber"].toString(), "1001");
    EXPECT_EQ(letter["ClinicName"].toString(), QStringLiteral("みほん内科クリニック"))
        << "the installed mirelo.ini is read";
    EXPECT_EQ(letter["WorkFolder"].toString(), "work/");

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    const Outcome page = runProgram(pdftotext, {"letter.pdf", "-"}, clinic.path());
    ASSERT_EQ(page.exitCode, 0) << page.err.constData();
    EXPECT_TRUE(QString::fromUtf8(page.out).contains(QStringLiteral("みほん内科クリニック"))) << page.out.constData();

    EXPECT_TRUE(QFileInfo(clinic.filePath("work/mirelo/1001-35.mrl")).isFile()) << "the letter is saved below qmxpath";
    EXPECT_FALSE(QFile::exists(clinic.filePath("handover"))) << "the handed-over export is deleted on saving";
}

TEST_F(Installed, HelpAndVersionAnswerWithoutADisplay)
{
    // No display at all: the window program would stop at its first attempt to
    // open one, so an answer proves that none was asked for.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(QString::fromLatin1(name));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings = QDir::toNativeSeparators(QDir(folder.path()).absoluteFilePath("mirelo.ini"));

    struct Case {
        const char *program;
        const char *option;
        const char *firstLine;
    };
    const Case cases[] = {
        {"bin/mirelo", "--version", "mirelo " MIRELO_VERSION},
        {"bin/mirelo", "--help", "usage: mirelo [EXPORT_FILE]"},
        {"bin/mirelo-batch", "--version", "mirelo-batch " MIRELO_VERSION},
        {"bin/mirelo-batch", "--help", "usage: mirelo-batch [--today YYYY-MM-DD] [SOURCE]"},
    };
    for (const Case &c : cases) {
        const Outcome r = runProgram(installed(c.program), {c.option}, folder.path(), bare);
        const QString out = QString::fromUtf8(r.out);
        EXPECT_EQ(r.exitCode, 0) << c.program << ' ' << c.option << ": " << r.err.constData();
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.firstLine))) << c.program << ' ' << c.option << ":\n"
                                                                    << r.out.constData();
        EXPECT_TRUE(out.contains(settings)) << c.program << ' ' << c.option << " names where mirelo.ini is read:\n"
                                            << r.out.constData();
        EXPECT_TRUE(r.err.isEmpty()) << c.program << ' ' << c.option << ": " << r.err.constData();
    }
}

TEST_F(Installed, DesktopEntryIsValid)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-validate (desktop-file-utils) is needed";
    const Outcome r = runProgram(validate, {installed("share/applications/mirelo.desktop")}, s_dest->path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty() && r.err.isEmpty()) << r.out.constData() << r.err.constData();

    // It starts the program that was installed, with no file argument: a file
    // dropped on it would be deleted when the letter is saved.
    const QByteArray entry = readFile(installed("share/applications/mirelo.desktop"));
    EXPECT_TRUE(entry.contains("\nExec=mirelo\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nIcon=mirelo\n")) << entry.constData();
}

TEST_F(Installed, IconIsAnSvgImage)
{
    QXmlStreamReader svg(readFile(installed("share/icons/hicolor/scalable/apps/mirelo.svg")));
    ASSERT_TRUE(svg.readNextStartElement()) << qPrintable(svg.errorString());
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    while (!svg.atEnd())
        svg.readNext();
    EXPECT_FALSE(svg.hasError()) << qPrintable(svg.errorString());
}

TEST_F(Installed, ManPagesRenderWithoutWarnings)
{
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man (man-db) is needed";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("MANPAGER"));
    env.remove(QStringLiteral("PAGER"));

    const QStringList pages = {"share/man/man1/mirelo.1", "share/man/man1/mirelo-batch.1", "share/man/ja/man1/mirelo.1",
                               "share/man/ja/man1/mirelo-batch.1"};
    for (const QString &page : pages) {
        for (const char *width : {"80", "100"}) {
            env.insert(QStringLiteral("MANWIDTH"), QString::fromLatin1(width));
            const Outcome r = runProgram(man, {"--warnings", "-l", installed(page)}, s_dest->path(), env);
            EXPECT_EQ(r.exitCode, 0) << qPrintable(page);
            EXPECT_TRUE(r.err.isEmpty()) << qPrintable(page) << " at width " << width << ":\n" << r.err.constData();
            EXPECT_TRUE(r.out.contains("mirelo " MIRELO_VERSION)) << qPrintable(page) << " names the version";
        }
    }
}

} // namespace
