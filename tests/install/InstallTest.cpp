// The install as a clinic's machine gets it: the build installed with
// `cmake --install` under a temporary DESTDIR (prefix /usr, as the Debian
// package has it), and what was installed run from there.

#include "install/Shipped.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

using mirelo::test::filesBelow;
using mirelo::test::Outcome;
using mirelo::test::readFile;
using mirelo::test::runProgram;
using mirelo::test::ShippedFiles;
using mirelo::test::ShippedPrograms;

namespace {

const QString MetainfoPath = QStringLiteral("share/metainfo/org.example.mirelo.metainfo.xml");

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

// The paragraphs of a Debian control-style file (the copyright file): field
// name to value, a value's continuation lines joined with "\n".
QList<QMap<QString, QString>> controlParagraphs(const QString &text)
{
    QList<QMap<QString, QString>> paragraphs{QMap<QString, QString>()};
    QString field;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (!paragraphs.last().isEmpty())
                paragraphs.append(QMap<QString, QString>());
        } else if (line.startsWith(QLatin1Char(' ')) && !field.isEmpty()) {
            paragraphs.last()[field] += QLatin1Char('\n') + line.trimmed();
        } else {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            field = line.left(colon);
            paragraphs.last()[field] = line.mid(colon + 1).trimmed();
        }
    }
    if (paragraphs.last().isEmpty())
        paragraphs.removeLast();
    return paragraphs;
}

// A Files pattern of the copyright file: '*' and '?' match any characters, '/' too.
QRegularExpression filesPattern(const QString &pattern)
{
    QString rx = QRegularExpression::escape(pattern);
    rx.replace(QStringLiteral("\\*"), QStringLiteral(".*")).replace(QStringLiteral("\\?"), QStringLiteral("."));
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

// Whether a file of the source tree matches a Files pattern; only the folder
// before the pattern's first wildcard is searched.
bool sourceHasFileMatching(const QString &pattern)
{
    const QRegularExpression rx = filesPattern(pattern);
    const QString fixed = pattern.left(pattern.indexOf(QRegularExpression("[*?]")));
    const QDir root(MIRELO_SOURCE_DIR);
    const QString folder = root.filePath(fixed.left(fixed.lastIndexOf('/') + 1));
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (rx.match(root.relativeFilePath(it.next())).hasMatch())
            return true;
    return false;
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

TEST_F(Installed, InstallsWhatThePackageShipsAndNothingElse)
{
    QStringList expected;
    for (const QString &rel : ShippedFiles)
        expected << "usr/" + rel;
    expected.sort();
    EXPECT_EQ(QStringList(filesBelow(s_dest->path()).keys()).join('\n').toStdString(),
              expected.join('\n').toStdString());
    for (const QString &rel : ShippedPrograms)
        EXPECT_TRUE(QFileInfo(installed(rel)).isExecutable()) << qPrintable(rel);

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
    // The letter alone: the demo's densipath= names a folder the clinic's
    // connection to the service would watch, and an import leaves 紹介先 empty.
    QFile settings(clinic.filePath("mirelo.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QByteArray withoutReferral;
    for (const QByteArray &line : settings.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith("densipath="))
            withoutReferral += line + '\n';
    }
    settings.close();
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(settings.write(withoutReferral), withoutReferral.size());
    settings.close();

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
    // dropped on it would be deleted when the letter is saved. TryExec hides it
    // from the menu once the program is gone.
    const QByteArray entry = readFile(installed("share/applications/mirelo.desktop"));
    for (const char *line : {"\nTryExec=mirelo\n", "\nExec=mirelo\n", "\nIcon=mirelo\n"})
        EXPECT_TRUE(entry.contains(line)) << line << " in\n" << entry.constData();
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

TEST_F(Installed, MetainfoDescribesWhatIsInstalled)
{
    QXmlStreamReader xml(readFile(installed(MetainfoPath)));
    QMap<QString, QStringList> texts; // element name to its texts (a release to its version), in order
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == "release")
            texts[name] << xml.attributes().value("version").toString();
        else if (name == "id" || name == "launchable" || name == "binary")
            texts[name] << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());

    EXPECT_EQ(texts["id"],
              QStringList{QFileInfo(MetainfoPath).fileName().chopped(QStringLiteral(".metainfo.xml").size())});
    EXPECT_EQ(texts["launchable"], QStringList{"mirelo.desktop"});
    EXPECT_TRUE(QFileInfo(installed("share/applications/" + texts["launchable"].value(0))).isFile());
    EXPECT_EQ(texts["binary"], QStringList({"mirelo", "mirelo-batch"}));
    ASSERT_FALSE(texts["release"].isEmpty());
    EXPECT_EQ(texts["release"].first(), MIRELO_VERSION) << "the newest release comes first";
}

TEST_F(Installed, AppStreamValidatesTheMetainfo)
{
    const QString appstreamcli = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (appstreamcli.isEmpty())
        GTEST_SKIP() << "appstreamcli (Debian package appstream) is not installed; scripts/test installs it";
    const Outcome r =
        runProgram(appstreamcli, {"validate", "--no-net", "--pedantic", installed(MetainfoPath)}, s_dest->path());
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    static const QRegularExpression problem(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(QString::fromUtf8(r.out + r.err).contains(problem)) << r.out.constData() << r.err.constData();
}

TEST_F(Installed, CopyrightNamesTheLicenceOfEachShippedSourceFile)
{
    const QString text = QString::fromUtf8(readFile(installed("share/doc/mirelo/copyright")));
    const QList<QMap<QString, QString>> paragraphs = controlParagraphs(text);
    ASSERT_FALSE(paragraphs.isEmpty());
    EXPECT_EQ(paragraphs.first()["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");

    // Every Files pattern names something in the source, so that a stanza
    // cannot outlive the file it is about; the last match decides a file's
    // licence, and that licence has its text in a paragraph of its own.
    QMap<QString, QString> licenceText;
    QList<std::pair<QRegularExpression, QString>> stanzas;
    for (const auto &p : paragraphs) {
        if (p.contains("Files")) {
            for (const QString &pattern : p["Files"].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
                stanzas.append({filesPattern(pattern), p["License"]});
                EXPECT_TRUE(sourceHasFileMatching(pattern))
                    << "Files: " << qPrintable(pattern) << " matches nothing in the source";
            }
        } else if (p.contains("License")) {
            const qsizetype nl = p["License"].indexOf('\n');
            licenceText[p["License"].left(nl)] = nl < 0 ? QString() : p["License"].mid(nl + 1);
        }
    }
    const auto licenceOf = [&](const QString &sourceFile) {
        QString licence;
        for (const auto &[rx, name] : stanzas)
            if (rx.match(sourceFile).hasMatch())
                licence = name;
        return licence;
    };
    const QStringList shippedSources = {
        "src/app/main.cpp",     "tools/batch/main.cpp",         "packaging/mirelo.desktop",
        "packaging/mirelo.svg", "packaging/man/ja/mirelo.1.in", "examples/clinic/mirelo.ini",
        "docs/ja/README.md",    "docs/ja/images/window.png",    "packaging/org.example.mirelo.metainfo.xml"};
    for (const QString &file : shippedSources) {
        ASSERT_TRUE(QFileInfo::exists(MIRELO_SOURCE_DIR "/" + file)) << qPrintable(file);
        const QString licence = licenceOf(file);
        EXPECT_FALSE(licence.isEmpty()) << qPrintable(file) << " has no licence";
        EXPECT_FALSE(licenceText.value(licence).isEmpty()) << qPrintable(licence) << " has no text";
    }

    // mirelo is published under the Apache License 2.0, as LICENSE holds it.
    EXPECT_EQ(licenceOf("src/app/main.cpp"), "Apache-2.0");
    EXPECT_TRUE(
        readFile(MIRELO_SOURCE_DIR "/LICENSE").contains("Apache License\n                           Version 2.0"));

    // AppStream reads the metainfo's own licence from the file: it has to be the one given here.
    const QByteArray metainfo = readFile(installed(MetainfoPath));
    EXPECT_TRUE(metainfo.contains("<project_license>Apache-2.0</project_license>")) << metainfo.constData();
    EXPECT_TRUE(metainfo.contains("<metadata_license>" + licenceOf("packaging/org.example.mirelo.metainfo.xml").toUtf8()
                                  + "</metadata_license>"))
        << metainfo.constData();
}

TEST_F(Installed, CompressedFilesCarryNoNameOrTime)
{
    // `gzip -9n`: deflate at the best level, no file name and no time stamp,
    // so that the same source gives the same package bytes.
    for (const QString &rel : ShippedFiles) {
        if (!rel.endsWith(".gz"))
            continue;
        const QByteArray gz = readFile(installed(rel));
        ASSERT_GE(gz.size(), 10) << qPrintable(rel);
        EXPECT_EQ(gz.left(3), QByteArray("\x1f\x8b\x08", 3)) << qPrintable(rel) << " is gzip";
        EXPECT_EQ(gz[3] & 0x08, 0) << qPrintable(rel) << " names its file";
        EXPECT_EQ(gz.mid(4, 4), QByteArray(4, '\0')) << qPrintable(rel) << " has a time stamp";
        EXPECT_EQ(gz[8], 2) << qPrintable(rel) << " is not at the best compression";
    }

    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    ASSERT_FALSE(gzip.isEmpty());
    const Outcome changelog =
        runProgram(gzip, {"-dc", installed("share/doc/mirelo/changelog.Debian.gz")}, s_dest->path());
    EXPECT_EQ(changelog.out, readFile(MIRELO_SOURCE_DIR "/packaging/debian/changelog"));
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

    const QStringList pages = {"share/man/man1/mirelo.1.gz", "share/man/man1/mirelo-batch.1.gz",
                               "share/man/ja/man1/mirelo.1.gz", "share/man/ja/man1/mirelo-batch.1.gz"};
    // Japanese runs on without spaces: none after 、 or 。 where a source line ended.
    static const QRegularExpression spaceAfterJapanesePunctuation(QStringLiteral("[、。] "));
    for (const QString &page : pages) {
        for (const char *width : {"80", "100"}) {
            env.insert(QStringLiteral("MANWIDTH"), QString::fromLatin1(width));
            const Outcome r = runProgram(man, {"--warnings", "-l", installed(page)}, s_dest->path(), env);
            EXPECT_EQ(r.exitCode, 0) << qPrintable(page);
            EXPECT_TRUE(r.err.isEmpty()) << qPrintable(page) << " at width " << width << ":\n" << r.err.constData();
            EXPECT_TRUE(r.out.contains("mirelo " MIRELO_VERSION)) << qPrintable(page) << " names the version";
            const QString text = QString::fromUtf8(r.out);
            EXPECT_FALSE(text.contains(spaceAfterJapanesePunctuation))
                << qPrintable(page) << " at width " << width << ":\n"
                << r.out.constData();
        }
    }
}

} // namespace
