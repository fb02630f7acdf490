// The Debian package as apt gets it: `cpack -G DEB` run on this build into a
// temporary folder, and the .deb looked at with dpkg-deb and lintian.

#include "install/Shipped.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using mirelo::test::filesBelow;
using mirelo::test::Outcome;
using mirelo::test::runProgram;
using mirelo::test::ShippedFiles;
using mirelo::test::ShippedPrograms;

namespace {

class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_folder->isValid());
        // The config comes from the build folder, while -B sends what cpack makes to the temporary
        // one, so an older .deb lying in the build folder cannot be picked up below.
        s_cpack = runProgram(QStringLiteral(MIRELO_CPACK),
                             {"-G", "DEB", "--config", MIRELO_BINARY_DIR "/CPackConfig.cmake", "-B", s_folder->path()},
                             s_folder->path());
        // The package's file name is not assumed. With no .deb or with two, s_deb stays empty and
        // SetUp reports it.
        const QStringList debs = QDir(s_folder->path()).entryList({"*.deb"}, QDir::Files);
        if (debs.size() == 1)
            s_deb = s_folder->filePath(debs.first());
    }
    // Dropping the QTemporaryDir deletes the folder with the .deb in it, so this has to wait for
    // the last test.
    static void TearDownTestSuite() { s_folder.reset(); }

    // If the temporary folder could not be made, cpack was not run and s_cpack still has its
    // default exit code of -1, which fails here too.
    void SetUp() override
    {
        ASSERT_EQ(s_cpack.exitCode, 0) << s_cpack.out.constData() << s_cpack.err.constData();
        ASSERT_FALSE(s_deb.isEmpty()) << "cpack made no single .deb:\n" << s_cpack.out.constData();
    }

    // A missing dpkg-deb comes back as an ordinary Outcome with exit code -1 and the reason in
    // err, so the caller's check of exitCode prints it without a case of its own.
    static Outcome dpkgDeb(const QStringList &args)
    {
        const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
        if (dpkgDeb.isEmpty())
            return {-1, {}, "dpkg-deb (dpkg) is needed"};
        return runProgram(dpkgDeb, args, s_folder->path());
    }

    // Static, because googletest makes a new Package object for each test while the build has to
    // outlive them.
    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline Outcome s_cpack;
    static inline QString s_deb;
};

// A passing line is "-rwxr-xr-x root/root 5120 2024-06-03 10:00 ./usr/bin/mirelo": its path
// becomes bin/mirelo, which is among the programs and so must have the executable mode.
TEST_F(Package, HoldsOnlyTheShippedFilesOwnedByRoot)
{
    const Outcome r = dpkgDeb({"--contents", s_deb});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();

    // A line: mode, owner/group, size, date, time, path.
    QStringList files;
    for (const QString &line : QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // The fields are indexed below, so the count is checked first. A path with a blank in it,
        // or a link shown with its target, gives more than six fields and fails here.
        ASSERT_EQ(f.size(), 6) << qPrintable(line);
        const QString &mode = f[0], &owner = f[1], &path = f[5];
        EXPECT_EQ(owner, "root/root") << qPrintable(line);
        ASSERT_TRUE(path.startsWith("./usr/")) << qPrintable(line);
        // Six is the length of "./usr/"; what remains has the form of the entries in ShippedFiles.
        const QString rel = path.mid(6);
        if (mode.startsWith('d')) {
            EXPECT_EQ(mode, "drwxr-xr-x") << qPrintable(line);
            continue;
        }
        files << rel;
        EXPECT_EQ(mode, ShippedPrograms.contains(rel) ? "-rwxr-xr-x" : "-rw-r--r--") << qPrintable(line);
    }
    // Both lists are sorted, since the archive's order is of no interest, and compared as one
    // text, so that a failure shows the missing and the surplus paths together.
    QStringList expected = ShippedFiles;
    expected.sort();
    files.sort();
    EXPECT_EQ(files.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(Package, NothingShippedNamesTheSourceOrBuildFolder)
{
    if (!MIRELO_SHIPPED_BUILD)
        GTEST_SKIP() << "a sanitizer or debug build keeps its source paths; only release builds are shipped";
    QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    const Outcome r = dpkgDeb({"--extract", s_deb, unpacked.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QMap<QString, QByteArray> files = filesBelow(unpacked.path());
    // Without this count an empty or partial unpacking would pass, as the loop would have little
    // or nothing to look at.
    ASSERT_EQ(files.size(), ShippedFiles.size());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        EXPECT_FALSE(it.value().contains(MIRELO_SOURCE_DIR)) << qPrintable(it.key());
        EXPECT_FALSE(it.value().contains(MIRELO_BINARY_DIR)) << qPrintable(it.key());
    }
}

TEST_F(Package, DependsOnQtItsTranslationsAndTheFonts)
{
    const Outcome r = dpkgDeb({"--field", s_deb, "Package", "Version", "Depends"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    QMap<QString, QString> fields;
    // The name ends at the first colon and the value keeps any later ones: "Depends: a:any, b"
    // gives the key Depends and the value "a:any, b".
    for (const QString &line : QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts))
        fields[line.section(':', 0, 0)] = line.section(':', 1).trimmed();
    EXPECT_EQ(fields["Package"], "mirelo");
    // The version is escaped so that its dots match dots alone. With a version of 1.2.0, "1.2.0-1"
    // passes, and "1.2.0" or "1.2.0-1a" does not.
    const QRegularExpression version("^" + QRegularExpression::escape(MIRELO_VERSION) + "-[0-9]+$");
    EXPECT_TRUE(version.match(fields["Version"]).hasMatch())
        << "a Debian revision after the program's version: " << qPrintable(fields["Version"]);

    QStringList depends; // the package names alone, without versions or alternatives
    // "libc6 (>= 2.34), a | b" gives libc6, a and b. The check below compares whole names, so a
    // longer name that begins the same way does not count.
    for (const QString &d : fields["Depends"].split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        depends << d.trimmed().section(' ', 0, 0);
    // The fonts and Qt's Japanese dialogs are named by the package; the
    // libraries come from dpkg-shlibdeps, so a lost library scan shows here.
    for (const char *name : {"fonts-ipafont-gothic", "fonts-ipafont-mincho", "qt6-translations-l10n", "libc6",
                             "libqt6core6", "libqt6widgets6", "libqt6printsupport6"})
        EXPECT_TRUE(depends.contains(name)) << name << " in Depends: " << qPrintable(fields["Depends"]);
}

TEST_F(Package, LintianFindsNothingToReport)
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian (Debian package lintian) is not installed; scripts/test installs it";
    // Errors, warnings and the informational tags; what is overridden is in
    // packaging/debian/lintian-overrides, each with its reason.
    const Outcome r =
        runProgram(lintian, {"--fail-on", "error,warning,info", "--info", "--display-info", s_deb}, s_folder->path());
    EXPECT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    // The exit code covers the levels named in --fail-on; this also catches a line tagged X, which
    // is not among them. MultilineOption lets ^ match at the start of each output line instead of
    // just the first.
    static const QRegularExpression tag(QStringLiteral("^[EWIX]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(QString::fromUtf8(r.out).contains(tag)) << r.out.constData();
}

} // namespace
