/*
 * Checks where mirelo.ini is looked for, how its bytes become a clinic, and which problems are
 * reported on the way. Tests of the lookup put real files in temporary folders and call
 * loadSettingsFile, while tests of the contents hand bytes straight to readSettingsFile through
 * read(). The clinic that results is often compared with what readSettings makes of the same
 * bytes, which holds the newer reader to the plain CP932 one. Problems are told apart by their
 * text, with the line number and key they name.
 */
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// Three folders standing for the working folder, the user's and the machine's.
struct Places {
    // Deletes the three folders when it goes, so a Places must outlive every use of the paths
    // taken from it.
    QTemporaryDir root;
    SettingsPlaces places;
    // A gtest ASSERT cannot stand in a constructor, so a folder that could not be made shows only
    // when a test writes into it.
    Places()
    {
        for (const char *name : {"work", "user", "system"})
            QDir(root.path()).mkdir(QLatin1String(name));
        places = {root.filePath("work"), root.filePath("user"), root.filePath("system")};
    }
    // The path is built whether or not a file lies there; SettingsPlace::None has no folder and is
    // not to be passed.
    QString file(SettingsPlace place) const { return QDir(places.folder(place)).filePath("mirelo.ini"); }
};

// Nothing is written at `path`. It only tells the reader which folder the file is supposed to lie
// in, so the tests can name folders that do not exist on this machine.
SettingsFile read(const QByteArray &bytes, SettingsPlace place = SettingsPlace::WorkingFolder,
                  const QString &path = QStringLiteral("/clinic/mirelo.ini"))
{
    return readSettingsFile(bytes, place, path);
}

// What the demo clinic's file says, as text: read from CP932 and from UTF-8
// it gives one clinic. 〜 is U+301C in UTF-8 and FF5E in CP932.
const char16_t kClinicText[] = u"# 設定\nbyouin=市立みどり中央病院\nbyouin=県立さくら医療センター\nsinryouka=皮膚科\n"
                               u"isi=院長先生\nsyozai=〒100-0001　東京都千代田区見本町一丁目2番3号\n"
                               u"syozai=受付 9:00〜18:00\nsimei=見本　一郎\nclinic=みほん内科クリニック\n"
                               u"qmxpath=work/\nｶﾅ=半角カナの行\n";

} // namespace

TEST(SettingsFile, IsLookedForInTheWorkingFolderThenTheUsersThenTheMachines)
{
    // Each case leaves out the place that won in the case before, so that the next in order must
    // be found, down to none at all.
    struct Case {
        const char *what;
        QList<SettingsPlace> holding; // the places that hold a mirelo.ini
        SettingsPlace found;
    } cases[] = {
        {"the working folder wins",
         {SettingsPlace::WorkingFolder, SettingsPlace::User, SettingsPlace::System},
         SettingsPlace::WorkingFolder},
        {"then the user's", {SettingsPlace::User, SettingsPlace::System}, SettingsPlace::User},
        {"then the machine's", {SettingsPlace::System}, SettingsPlace::System},
        {"none", {}, SettingsPlace::None},
    };
    for (const Case &c : cases) {
        // New folders for each case, or a file from an earlier case would still be found.
        Places p;
        // Each file carries the number of its own place as the clinic's name, so the check below
        // can tell which of several files was really read, not just which place was reported.
        for (const SettingsPlace place : c.holding)
            ASSERT_TRUE(test::writeFile(p.file(place), "clinic=" + QByteArray::number(int(place)) + "\n"));
        EXPECT_EQ(findSettingsFile(p.places), c.found) << c.what;
        const SettingsFile file = loadSettingsFile(p.places);
        EXPECT_EQ(file.place, c.found) << c.what;
        EXPECT_TRUE(file.problems.isEmpty()) << c.what;
        if (c.found == SettingsPlace::None) {
            EXPECT_TRUE(file.path.isEmpty()) << c.what;
            // With no file the clinic is the one an empty file gives, and having no settings is
            // not a problem to report.
            EXPECT_EQ(file.clinic, readSettings({})) << c.what;
        } else {
            EXPECT_EQ(file.path, p.file(c.found)) << c.what;
            EXPECT_EQ(file.clinic.name, QByteArray::number(int(c.found))) << c.what << ": that file is read";
        }
    }
}

TEST(SettingsFile, SomethingUnreadableInAPlaceStopsTheLookupAndIsNamed)
{
    Places p;
    // A folder takes the file's name in the first place searched. It must not be passed over in
    // favour of the user's good file, or the clinic would silently work with other settings than
    // those it expects.
    ASSERT_TRUE(QDir(p.places.workingFolder).mkdir("mirelo.ini"));
    ASSERT_TRUE(test::writeFile(p.file(SettingsPlace::User), "clinic=U\n"));
    const SettingsFile file = loadSettingsFile(p.places);
    EXPECT_EQ(file.place, SettingsPlace::WorkingFolder);
    EXPECT_EQ(file.failure, ReadFailure::NotRegular);
    EXPECT_EQ(file.clinic, readSettings({}));
    // Stops the test here if nothing was reported, since problems[0] below would read past the end
    // of the list.
    ASSERT_EQ(file.problems.size(), 1);
    EXPECT_TRUE(file.problems[0].contains(QDir::toNativeSeparators(p.file(SettingsPlace::WorkingFolder))))
        << qPrintable(file.problems[0]);
}

TEST(SettingsFile, StandardPlacesComeFromTheEnvironment)
{
    // The first three fields are put into the environment: the user's variable,
    // MIRELO_SYSTEM_SETTINGS_DIR and the machine's variable. The last two are the folders expected
    // from them.
    struct Case {
        QByteArray config;
        QByteArray system;
        QByteArray machineFolder;
        QString user;
        QString machine;
    };
#ifdef Q_OS_WIN
    // %APPDATA%\mirelo and %PROGRAMDATA%\mirelo, or the folder the tests give.
    const char *const userVariable = "APPDATA";
    const char *const machineVariable = "PROGRAMDATA";
    // The user's folder gets "/mirelo" appended, while MIRELO_SYSTEM_SETTINGS_DIR is taken as it
    // stands and wins over PROGRAMDATA: the second case gives C:/sys/m, not C:/sys/m/mirelo.
    const Case cases[] = {
        {"C:\\Users\\u\\AppData\\Roaming", "", "C:\\ProgramData", "C:/Users/u/AppData/Roaming/mirelo",
         "C:/ProgramData/mirelo"},
        {"C:\\cfg", "C:/sys/m", "C:\\ProgramData", "C:/cfg/mirelo", "C:/sys/m"},
    };
#else
    const QString home = QDir::homePath();
    const char *const userVariable = "XDG_CONFIG_HOME";
    // No variable names the machine's folder here; it is /etc/mirelo unless
    // MIRELO_SYSTEM_SETTINGS_DIR gives another. The null pointer keeps the code below from setting
    // or restoring one.
    const char *const machineVariable = nullptr;
    const Case cases[] = {
        {"/cfg", "/sys/m", "", "/cfg/mirelo", "/sys/m"},
        {"", "", "", home + "/.config/mirelo", "/etc/mirelo"},
        {"relative/cfg", "", "", home + "/.config/mirelo", "/etc/mirelo"}, // a relative one is passed over
    };
#endif
    // The environment belongs to the whole test process, so the old values are put back at the
    // end. The loop uses EXPECT only, because a failing ASSERT would return before that.
    const QByteArray oldConfig = qgetenv(userVariable);
    const QByteArray oldMachine = machineVariable ? qgetenv(machineVariable) : QByteArray();
    const QByteArray oldSystem = qgetenv("MIRELO_SYSTEM_SETTINGS_DIR");
    for (const Case &c : cases) {
        qputenv(userVariable, c.config);
        if (machineVariable)
            qputenv(machineVariable, c.machineFolder);
        qputenv("MIRELO_SYSTEM_SETTINGS_DIR", c.system);
        const SettingsPlaces places = SettingsPlaces::standard();
        EXPECT_EQ(places.workingFolder, QDir::currentPath());
        EXPECT_EQ(places.userFolder, c.user) << c.config.constData();
        EXPECT_EQ(places.systemFolder, c.machine) << c.system.constData();
        // The machine's file comes last because the candidates are listed in the order they are
        // searched, here with the platform's separators.
        EXPECT_EQ(places.candidates().last(), QDir::toNativeSeparators(c.machine + "/mirelo.ini"));
    }
    qputenv(userVariable, oldConfig);
    if (machineVariable)
        qputenv(machineVariable, oldMachine);
    qputenv("MIRELO_SYSTEM_SETTINGS_DIR", oldSystem);
}

TEST(SettingsFile, RelativeFoldersAreTakenFromTheFilesFolder)
{
    // Outside the working folder a relative folder is put after the file's
    // folder, written with the platform's separators; the value's own bytes
    // stay as they are (a CP932 folder name, a broken byte). In the working
    // folder it stays relative to it, as before.
#ifdef Q_OS_WIN
    const QString userFolder = QStringLiteral("C:/Users/u/AppData/Roaming/mirelo");
    const QByteArray base = "C:\\Users\\u\\AppData\\Roaming\\mirelo\\";
    const QByteArray absoluteWork = "D:\\srv\\work\\", absoluteOut = "D:\\srv\\out";
#else
    const QString userFolder = QStringLiteral("/home/u/.config/mirelo");
    const QByteArray base = "/home/u/.config/mirelo/";
    const QByteArray absoluteWork = "/srv/work/", absoluteOut = "/srv/out";
#endif
    // In CP932 the byte 0x81 begins a two-byte character, and "/" cannot be its second byte.
    // Decoding the value and encoding it again would therefore change it; only putting the folder
    // in front of the raw bytes keeps it.
    const QByteArray kanjiFolder = sj(u"作業/") + "\x81/";
    struct Case {
        const char *what;
        SettingsPlace place;
        QByteArray settings;
        QByteArray workFolder;
        QByteArray referralFolder;
    } cases[] = {
        {"working folder: as written", SettingsPlace::WorkingFolder, "qmxpath=work/\ndensipath=out\n", "work/", "out"},
        {"user: relative", SettingsPlace::User, "qmxpath=" + kanjiFolder + "\ndensipath=out\n", base + kanjiFolder,
         base + "out"},
        {"system: absolute stays", SettingsPlace::System,
         "qmxpath=" + absoluteWork + "\ndensipath=" + absoluteOut + "\n", absoluteWork, absoluteOut},
        {"an empty qmxpath= is the file's folder", SettingsPlace::System, "qmxpath=\n", base, ""},
        {"no qmxpath= and no densipath= stay empty", SettingsPlace::User, "clinic=x\n", "", ""},
    };
    // For a user's file, densipath=out becomes the base followed by "out", such as
    // /home/u/.config/mirelo/out. An empty qmxpath= gives the base itself, but a missing key stays
    // empty, so the two must not be treated alike.
    for (const Case &c : cases) {
        const SettingsFile file = read(c.settings, c.place, userFolder + QStringLiteral("/mirelo.ini"));
        EXPECT_EQ(file.clinic.workFolder, c.workFolder) << c.what;
        EXPECT_EQ(file.clinic.referralFolder, c.referralFolder) << c.what;
        EXPECT_TRUE(file.problems.isEmpty()) << c.what << ": " << qPrintable(file.problems.join('\n'));
    }

    // A folder the letter's code cannot name: the values stay relative, and it is said.
    const SettingsFile unnamed =
        read("qmxpath=work/\n", SettingsPlace::User, QString::fromUtf8("/home/\xF0\xA0\xAE\xB7/mirelo.ini"));
    EXPECT_EQ(unnamed.clinic.workFolder, "work/");
    ASSERT_EQ(unnamed.problems.size(), 1);
    EXPECT_TRUE(unnamed.problems[0].contains(QStringLiteral("U+20BB7"))) << qPrintable(unnamed.problems[0]);
}

TEST(SettingsFile, ALinkTakesTheFoldersFromBesideTheFileItLeadsTo)
{
    Places p;
    ASSERT_TRUE(QDir(p.root.path()).mkdir("shared"));
    ASSERT_TRUE(test::writeFile(p.root.filePath("shared/mirelo.ini"), "qmxpath=work/\n"));
    // A link that cannot be made is excused under Wine alone; elsewhere the test fails, so that
    // the check is not lost unnoticed.
    if (!test::makeSymbolicLink(p.root.filePath("shared/mirelo.ini"), p.file(SettingsPlace::System))) {
        if (test::underWine())
            GTEST_SKIP() << "Wine makes no symbolic links: CreateSymbolicLinkW answers success and makes nothing";
        FAIL() << "no symbolic link made (on Windows: Developer Mode, or the right to make links)";
    }
    const SettingsFile file = loadSettingsFile(p.places);
    EXPECT_EQ(file.place, SettingsPlace::System);
    // The path reported stays that of the link, where the user would look for it; only the
    // relative folders follow the link to its target.
    EXPECT_EQ(file.path, p.file(SettingsPlace::System));
    // The canonical path is expected because the temporary folder may itself lie behind a link,
    // which resolving the settings file's link also resolves.
    const QString shared = QDir::toNativeSeparators(QFileInfo(p.root.filePath("shared")).canonicalFilePath());
    EXPECT_EQ(file.clinic.workFolder, QFile::encodeName(shared + QDir::separator() + "work/"));
}

TEST(SettingsFile, Utf8AndCp932GiveTheSameClinic)
{
    const QString text = QString::fromUtf16(kClinicText);
    const SettingsFile cp932 = read(sj(text));
    EXPECT_EQ(cp932.encoding, SettingsEncoding::Cp932);
    EXPECT_EQ(cp932.clinic, readSettings(sj(text))) << "a CP932 file is read as it always was";
    // The text holds U+301C and this line U+FF5E, yet both must come to the same CP932 bytes.
    // last() picks the second syozai= line, as each one adds to the address.
    EXPECT_EQ(cp932.clinic.address.last(), sj(u"受付 9:00～18:00"));

    // The UTF-8 copies end their lines in CR LF and the CP932 text in LF, so equal clinics also
    // show that no CR is left in a value.
    const QByteArray utf8 = text.toUtf8().replace("\n", "\r\n");
    for (const QByteArray &bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        const SettingsFile file = read(bytes);
        EXPECT_EQ(file.encoding, SettingsEncoding::Utf8);
        EXPECT_EQ(file.clinic, cp932.clinic);
        EXPECT_TRUE(file.problems.isEmpty()) << qPrintable(file.problems.join('\n'));
        EXPECT_EQ(newLetter(file.clinic, test::TestToday), newLetter(cp932.clinic, test::TestToday));
    }
    // ASCII alone is the same in both; a byte-order mark alone makes UTF-8.
    EXPECT_EQ(read("clinic=A\n").encoding, SettingsEncoding::Cp932);
    // The literal is split because "c" is a hexadecimal digit: written in one piece, \xBFc would
    // be read as a single escape.
    EXPECT_EQ(read("\xEF\xBB\xBF"
                   "clinic=A\n")
                  .clinic.name,
              "A");
}

TEST(SettingsFile, WhatUtf8CannotCarryOverIsNamed)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // 40 kanji after syozai= pass 126 bytes inside the 40th: the piece ends
    // before it, and the rest of the character begins a piece of no effect.
    const QString longAddress = QString(40, QChar(u'町'));
    // Each character that cannot be carried over becomes one 〓, so 한국 gives two, and 𠮷 gives one
    // although it takes two UTF-16 units. The case with a broken byte starts with the mark, which
    // settles the encoding as UTF-8 in spite of that byte.
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList problems; // each problem's text holds these, in order
        QList<QByteArray> hospitals;
        QList<QByteArray> address = {};
    } cases[] = {
        {"a character CP932 lacks",
         QString::fromUtf8("byouin=\xF0\xA0\xAE\xB7野病院\n").toUtf8(),
         {QStringLiteral("1行目（byouin=）: 「𠮷」(U+20BB7)はShift-JISにない文字")},
         {sj(u"〓野病院")}},
        {"each line that holds one",
         QString::fromUtf8("byouin=A\nbyouin=한국\n").toUtf8(),
         {QStringLiteral("2行目（byouin=）: 「한」(U+D55C)、「국」(U+AD6D)")},
         {"A", sj(u"〓〓")}},
        {"a comment may hold anything", QString::fromUtf8("# 🏥 病院\nbyouin=甲\n").toUtf8(), {}, {sj(u"甲")}},
        {"bytes that are not UTF-8",
         bom
             + "byouin=a\xFF"
               "b\n",
         {QStringLiteral("1行目（byouin=）: UTF-8として読めない")},
         {sj(u"a〓b")}},
        {"a line cut inside a character",
         bom + "byouin=x\n" + ("syozai=" + longAddress).toUtf8() + "\n",
         {QStringLiteral("2行目（syozai=）: 126バイトを超える")},
         {"x"},
         {sj(longAddress.left(39))}},
    };
    for (const Case &c : cases) {
        const SettingsFile file = read(c.bytes);
        EXPECT_EQ(file.encoding, SettingsEncoding::Utf8) << c.what;
        // The counts must agree before the loop below uses one index for both lists.
        ASSERT_EQ(file.problems.size(), c.problems.size()) << c.what << ": " << qPrintable(file.problems.join('\n'));
        for (qsizetype i = 0; i < c.problems.size(); ++i)
            EXPECT_TRUE(file.problems[i].contains(c.problems[i])) << c.what << ": " << qPrintable(file.problems[i]);
        EXPECT_EQ(file.clinic.lists.referralHospitals, c.hospitals) << c.what;
        // For the cut line, "syozai=" takes 7 bytes and 39 kanji of 3 bytes take 117, which makes
        // 124. The 40th would end at byte 127, past the limit of 126, so 39 are left. The limit
        // counts the file's UTF-8 bytes: in CP932 all 40 would come to 87.
        EXPECT_EQ(file.clinic.address, c.address) << c.what;
    }
}

// A file of Shift-JIS lines and UTF-8 lines (one pasted from a UTF-8 file)
// is read as Shift-JIS, as before, and each UTF-8 line of a key is named.
TEST(SettingsFile, MixedEncodingsAreNamedLineByLine)
{
    const QByteArray utf8Line = QStringLiteral("clinic=みほん内科クリニック").toUtf8();
    const QByteArray settings =
        "byouin=" + sj(u"市立病院") + "\n" + utf8Line + "\n# " + utf8Line + "\nsimei=" + sj(u"見本　一郎") + "\n";
    const SettingsFile file = read(settings);
    EXPECT_EQ(file.encoding, SettingsEncoding::Cp932);
    EXPECT_EQ(file.clinic, readSettings(settings)) << "read as it always was";
    ASSERT_EQ(file.problems.size(), 1) << qPrintable(file.problems.join('\n'));
    EXPECT_TRUE(file.problems[0].startsWith(QStringLiteral("2行目（clinic=）: この行はUTF-8で")))
        << qPrintable(file.problems[0]);
}

TEST(SettingsFile, ALongSettingInCp932IsNamedAndReadAsBefore)
{
    // "syozai=" and 119 letters fill exactly 126 bytes, so the cut falls just before "clinic=Z",
    // which then counts as a setting of its own. The long comment is cut too, but its pieces begin
    // with "#" again and set nothing.
    const QByteArray settings =
        "syozai=" + QByteArray(119, 'a') + "clinic=Z\n# " + QByteArray(200, '#') + "\nqmxpath=w/\n";
    const SettingsFile file = read(settings);
    EXPECT_EQ(file.clinic, readSettings(settings));
    ASSERT_EQ(file.problems.size(), 1) << "the long comment is no problem";
    EXPECT_TRUE(file.problems[0].startsWith(QStringLiteral("1行目（syozai=）"))) << qPrintable(file.problems[0]);
    // The rest of the cut line and the line after the comment keep their numbers.
    const QList<SettingsLine> lines = settingsLines(file, "clinic=");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].lineNumber, 1);
    EXPECT_EQ(settingsLines(file, "qmxpath=").value(0).lineNumber, 3);
}
