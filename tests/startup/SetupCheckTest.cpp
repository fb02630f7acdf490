/*
 * Builds a throwaway clinic on disk and compares what the set-up report and the window's message
 * say about it with the expected Japanese texts. Folders lays out the tree, writeSettings puts
 * mirelo.ini into it, and check reads that file afresh and hands the result to checkSetup, so a
 * test must change the disk first and ask for the report afterwards. kGoodSettings is the
 * faultless start from which the faults are made one at a time. One test instead holds the
 * reader's source text against the key table, and the last one sets up its own tree to try phrase
 * files.
 */
#include "settings/Settings.h"
#include "startup/SetupCheck.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mirelo;
using mirelo::test::sj;

namespace {

// A clinic that has everything right: its settings in the working folder,
// the work folder, a hospital with its code, the folder for documents.
const char16_t kGoodSettings[] = u"byouin=市立みどり中央病院\nsimei=見本　一郎\nclinic=みほん内科クリニック\n"
                                 u"qmxpath=work/\nkikancode=1311234567\nbyouincode=1319876543 市立みどり中央病院\n"
                                 u"densipath=out/\n";

// The clinic's folder, the user's and the machine's configuration folders
// (empty), in a folder of their own.
struct Folders {
    // Owns the tree on disk, which is deleted when the object goes. A QTemporaryDir cannot be
    // copied, so neither can Folders.
    QTemporaryDir root;
    SettingsPlaces places;
    Folders()
    {
        // clinic/work/mirelo is left out on purpose: the good report expects the save folder not
        // to exist yet, and one broken set-up puts a file in its place.
        for (const char *name : {"clinic", "clinic/work", "clinic/out", "user", "system"})
            QDir(root.path()).mkpath(QLatin1String(name));
        places = {root.filePath("clinic"), root.filePath("user"), root.filePath("system")};
    }
    QString path(const char *rel) const { return root.filePath(QLatin1String(rel)); }
    // A path below the root as the report shows it, with the platform's separators.
    QString shown(const char *rel) const { return QDir::toNativeSeparators(path(rel)); }
    // The bytes go to disk as they are, so the caller picks the encoding: sj() for Shift-JIS,
    // toUtf8() for a UTF-8 file.
    bool writeSettings(const QByteArray &bytes) const { return test::writeFile(path("clinic/mirelo.ini"), bytes); }
    SetupReport check() const { return checkSetup(loadSettingsFile(places), places); }
};

} // namespace

TEST(SetupCheck, AGoodSetUpHasNothingToFix)
{
    const Folders f;
    ASSERT_TRUE(f.writeSettings(sj(kGoodSettings)));
    const SetupReport report = f.check();
    EXPECT_TRUE(report.ok()) << qPrintable(report.problems.join('\n'));
    const QString text = report.text();
    EXPECT_TRUE(text.endsWith(QStringLiteral("直すところはありません。\n"))) << qPrintable(text);
    // Whole lines of the report. The relative work/ and out/ are shown resolved against the
    // clinic's folder, while the densipath= line repeats the value as written. sinryouka= is not
    // in the file and is reported as なし, although readSettings still supplies the built-in
    // departments.
    const QStringList expected = {
        QStringLiteral("設定ファイル: %1（起動したフォルダのもの）").arg(f.shown("clinic/mirelo.ini")),
        QStringLiteral("文字コード: Shift-JIS"),
        QStringLiteral("作業フォルダ: %1（あり、書き込めます）").arg(f.shown("clinic/work/")),
        QStringLiteral("保存フォルダ: %1（まだありません。最初の保存で作られます）").arg(f.shown("clinic/work/mirelo")),
        QStringLiteral("電子紹介状のフォルダ: %1（あり、書き込めます）").arg(f.shown("clinic/out/")),
        QStringLiteral("byouin=（紹介先の病院）: 市立みどり中央病院"),
        QStringLiteral("sinryouka=（診療科の候補）: なし"),
        QStringLiteral("clinic=（医院名）: みほん内科クリニック"),
        QStringLiteral("kikancode=（この医院の医療機関コード）: 1311234567"),
        QStringLiteral("byouincode=（紹介先の医療機関コード）: 1319876543 市立みどり中央病院"),
        QStringLiteral("densipath=（電子紹介状を置くフォルダ）: out/"),
    };
    for (const QString &line : expected)
        EXPECT_TRUE(report.lines.contains(line)) << qPrintable(line) << "\nin:\n" << qPrintable(text);
}

// Checks both directions: a key quoted in the reader's source must be in the table, and a key in
// the table must change what the reader returns. A key added on one side alone fails here.
TEST(SetupCheck, EveryKeyTheReaderKnowsIsReported)
{
    // The reader's keys are the "key=" texts of its source; --check and the
    // settings file's problems go by the key table.
    QFile source(QStringLiteral(MIRELO_SOURCE_DIR "/src/settings/Settings.cpp"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Finds only quoted texts made of lower-case letters and a closing =. A key with a digit or a
    // capital, or one put together from pieces, would slip past this check.
    static const QRegularExpression keyText(QStringLiteral("\"([a-z]+=)\""));
    QStringList readerKeys;
    for (const QRegularExpressionMatch &m : keyText.globalMatch(QString::fromUtf8(source.readAll())))
        readerKeys << m.captured(1);
    // Without a minimum, a pattern that matches nothing would leave the loop below empty and the
    // test would pass unnoticed.
    EXPECT_GE(readerKeys.size(), 10);
    for (const QString &key : readerKeys)
        EXPECT_NE(settingsKey(key.toLatin1()), nullptr) << qPrintable(key) << " is missing from settingsKeys()";

    // A value each key takes: a line the import passes over for the keys
    // that name one, 0 for densipdf=, whose default is 1, a number of days
    // for hensyokigen=.
    const Clinic none = readSettings({});
    // The reader passes over an unknown key or an unusable value, which leaves the clinic equal to
    // the one read from empty content. That is why the value must be usable and differ from the
    // default: "kanagyou=x" would change nothing, "kanagyou=7" sets the line to 7.
    for (const SettingsKey &key : settingsKeys())
        EXPECT_NE(readSettings(key.key
                               + (key.key.endsWith("gyou=") || key.key == "hensyokigen=" ? "7\n"
                                  : key.key == "densipdf="                               ? "0\n"
                                                                                         : "x\n")),
                  none)
            << key.key.constData() << " is no key of the reader";
}

TEST(SetupCheck, EachProblemIsNamed)
{
    const QByteArray good = sj(kGoodSettings);
    struct Case {
        const char *what;
        // Returns whether the damage was done. Some of these functions hold `good` by reference,
        // so it has to be declared before the table and outlive it.
        std::function<bool(const Folders &)> breakIt;
        QString problem;             // a problem holds this,
        // The root differs from case to case, so a full path can only be filled in once the case's
        // own Folders exists.
        const char *shown = nullptr; // with this path below the root as %1
    } cases[] = {
        {"no settings file", [](const Folders &f) { return QFile::remove(f.path("clinic/mirelo.ini")); },
         QStringLiteral("設定ファイル mirelo.ini が見つかりません")},
        {"a settings file that is a folder",
         [](const Folders &f) {
             // The file has to go first, since a folder of the same name cannot be made beside it.
             return QFile::remove(f.path("clinic/mirelo.ini")) && QDir().mkdir(f.path("clinic/mirelo.ini"));
         },
         QStringLiteral("を読めません")},
        {"qmxpath= without its separator",
         [&](const Folders &f) { return f.writeSettings(QByteArray(good).replace("qmxpath=work/", "qmxpath=work")); },
         QStringLiteral("4行目（qmxpath=）: work がフォルダの区切り「%1」で終わっていません。").arg(QDir::separator())},
        {"no qmxpath=",
         [&](const Folders &f) { return f.writeSettings(QByteArray(good).replace("qmxpath=work/", "")); },
         QStringLiteral("qmxpath= がありません")},
        {"no work folder", [](const Folders &f) { return QDir(f.path("clinic/work")).removeRecursively(); },
         QStringLiteral("作業フォルダ %1 がありません"), "clinic/work/"},
        {"a file where the save folder goes",
         [](const Folders &f) { return test::writeFile(f.path("clinic/work/mirelo"), "x"); },
         QStringLiteral("保存フォルダ %1 がフォルダではありません"), "clinic/work/mirelo"},
        {"a malformed kikancode=",
         [&](const Folders &f) { return f.writeSettings(QByteArray(good).replace("1311234567", "13112345")); },
         QStringLiteral("5行目（kikancode=）: 13112345 は医療機関コードの形")},
        {"densipath= without kikancode=",
         [&](const Folders &f) { return f.writeSettings(QByteArray(good).replace("kikancode=1311234567", "")); },
         QStringLiteral("densipath=）があるのに kikancode= がありません")},
        {"a densipdf= neither 1 nor 0", [&](const Folders &f) { return f.writeSettings(good + "densipdf=yes\n"); },
         QStringLiteral("（densipdf=）: yes は 1（紹介状のPDFを電子紹介状に入れる）か 0（入れない）で書きます")},
        {"a malformed byouincode=",
         [&](const Folders &f) { return f.writeSettings(QByteArray(good).replace("1319876543 ", "1319876543")); },
         QStringLiteral("6行目（byouincode=）: ")},
        {"a byouincode= of no byouin= hospital",
         [&](const Folders &f) { return f.writeSettings(good + sj(u"byouincode=1310000001 県立病院\n")); },
         QStringLiteral("病院名 県立病院 の byouin= の行がありません")},
        {"two codes for one hospital",
         [&](const Folders &f) { return f.writeSettings(good + sj(u"byouincode=1310000001 市立みどり中央病院\n")); },
         QStringLiteral("別の医療機関コード 1319876543 もあります")},
        {"hensyokigen= that is no number of days",
         [&](const Folders &f) { return f.writeSettings(good + sj(u"hensyokigen=２週間\n")); },
         QStringLiteral(
             "（hensyokigen=）: ２週間 は日数（1〜9999の半角数字）ではありません。返書は30日を過ぎると目立たせます")},
        {"no folder for the documents", [](const Folders &f) { return QDir(f.path("clinic")).rmdir("out"); },
         QStringLiteral("densipath= のフォルダ %1 がありません"), "clinic/out/"},
        {"a UTF-8 file with a character Shift-JIS lacks",
         [&](const Folders &f) {
             // The four escaped bytes are U+20BB7 in UTF-8. The whole file is written as UTF-8
             // because Shift-JIS has no code for that character.
             return f.writeSettings(QString::fromUtf16(kGoodSettings).toUtf8() + "simei=\xF0\xA0\xAE\xB7田\n");
         },
         QStringLiteral("8行目（simei=）: 「𠮷」(U+20BB7)はShift-JISにない文字")},
    };
    for (const Case &c : cases) {
        // A new tree for each case, so that a removed folder or a stray file does not reach the
        // next one.
        const Folders f;
        ASSERT_TRUE(f.writeSettings(good));
        // Stops here when the damage failed, because the set-up would still be good and the checks
        // below would mislead.
        ASSERT_TRUE(c.breakIt(f)) << c.what;
        const SetupReport report = f.check();
        const QString problem = c.shown ? c.problem.arg(f.shown(c.shown)) : c.problem;
        EXPECT_FALSE(report.ok()) << c.what;
        // Looks for a part of a message in any of the problems, so a fault may bring further
        // problems with it without failing the case.
        EXPECT_TRUE(std::any_of(report.problems.cbegin(), report.problems.cend(),
                                [&](const QString &p) { return p.contains(problem); }))
            << c.what << ": no problem holds " << qPrintable(problem) << "\n"
            << qPrintable(report.text());
        EXPECT_TRUE(report.text().contains(QStringLiteral("直すところが%1つあります:\n").arg(report.problems.size())))
            << c.what;
    }
}

TEST(SetupCheck, TheWindowIsToldOnlyWhatIsWrongInTheFileItself)
{
    // The folders are --check's business; the window tells what the file says wrong.
    const Folders f;
    // The settings still name work/, so only the disk is wrong and the message must stay empty.
    ASSERT_TRUE(QDir(f.path("clinic/work")).removeRecursively());
    ASSERT_TRUE(f.writeSettings(sj(kGoodSettings)));
    EXPECT_TRUE(settingsProblemsMessage(loadSettingsFile(f.places)).isEmpty());

    // Two faults in the file: no separator after work, and a code that is no number. The missing
    // byouin= and clinic= lines and the missing work folder must add nothing to the message.
    ASSERT_TRUE(f.writeSettings(sj(u"qmxpath=work\nkikancode=x\n")));
    const QString message = settingsProblemsMessage(loadSettingsFile(f.places));
    const QStringList lines = message.split(u'\n');
    // Heading, two problems and the closing hint. An assertion, because the lines are indexed up
    // to 3 below.
    ASSERT_EQ(lines.size(), 4) << qPrintable(message);
    EXPECT_EQ(lines[0], QStringLiteral("設定ファイル %1 に直すところがあります。").arg(f.shown("clinic/mirelo.ini")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1行目（qmxpath=）"))) << qPrintable(message);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2行目（kikancode=）"))) << qPrintable(message);
    EXPECT_EQ(lines[3], QStringLiteral("（mirelo --check で確かめられます）"));
}

TEST(SetupCheck, NamesPhrasesTheLetterCannotHold)
{
    test::ensureApplication<QGuiApplication>();
    QTemporaryDir root;
    for (const char *name : {"clinic/work", "user", "system"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(name)));
    const SettingsPlaces places{root.filePath("clinic"), root.filePath("user"), root.filePath("system")};
    // The smallest settings that raise no problem of their own, as the list of problems is
    // compared whole at the end.
    ASSERT_TRUE(test::writeFile(root.filePath("clinic/mirelo.ini"), "qmxpath=work/\n"));
    // Forty rows against the 24 the letter body holds. Numbering starts at 1, so the report quotes
    // this phrase by 長い定型文の1行目.
    QString tooLong;
    for (int i = 0; i < 40; ++i)
        tooLong += QStringLiteral("長い定型文の%1行目\n").arg(i + 1);
    // Blank lines part the phrases, which makes three: a good one, one with a character the letter
    // cannot hold, and the long one. The good one counts too, so the problems name the 2nd and the
    // 3rd.
    ASSERT_TRUE(
        test::writeFile(root.filePath("clinic/teikei.txt"),
                        (QStringLiteral("いつもお世話になっております。\n\n𠮷野先生へ\n\n") + tooLong).toUtf8()));
    const SetupReport report = checkSetup(loadSettingsFile(places), places);
    const auto shown = [&](const char *rel) { return QDir::toNativeSeparators(root.filePath(QLatin1String(rel))); };
    EXPECT_TRUE(report.lines.contains(QStringLiteral("定型文: %1（3件）").arg(shown("clinic/teikei.txt"))))
        << qPrintable(report.text());
    // The user's own phrase file does not exist; the report still tells where it would be, and
    // this is no problem.
    EXPECT_TRUE(report.lines.contains(QStringLiteral("自分の定型文: なし（%1）").arg(shown("user/jibun-teikei.txt"))))
        << qPrintable(report.text());
    EXPECT_EQ(
        report.problems,
        QStringList({QStringLiteral("teikei.txt の2番目の定型文「𠮷野先生へ」に紹介状に使えない文字があります: "
                                    "「𠮷」を「吉」に置き換えてください（U+20BB7）"),
                     QStringLiteral(
                         "teikei.txt の3番目の定型文「長い定型文の1行目…」は40行あり、紹介文面の24行に収まりません")}))
        << qPrintable(report.text());
}
