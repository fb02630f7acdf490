// --check of both programs, and the settings file as the programs find and
// read it: run as a clinic runs them, without a display.

#include "support/BatchRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirelo::test;

namespace {

// The defaults stand for a run that gave no answer: run() then returns exitCode -1 with a text of
// its own in err, so a test expecting 0 or 1 fails and prints the reason.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The demo clinic copied into "clinic", beside empty folders for the user's
// and the machine's settings.
class SetupCheckRun : public ::testing::Test {
protected:
    // The folder is checked first because the steps after it build below it. A failed assertion
    // here keeps the test's body from running, so no test works on half a set-up.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(copyDemoClinic(path("clinic")));
        // mkpath makes the parents too, so "config" itself exists and can also serve as a folder
        // to start a program in.
        ASSERT_TRUE(QDir(root.path()).mkpath("config/mirelo"));
        ASSERT_TRUE(QDir(root.path()).mkpath("system"));
    }

    QString path(const QString &rel) const { return root.filePath(rel); }
    // A path below the root as the programs show it, with the platform's separators.
    QString shown(const QString &rel) const { return QDir::toNativeSeparators(path(rel)); }

    // A program run in `folder`, with no display at all: an answer proves
    // that none was asked for.
    // `locale`, when given, is the locale it runs in: LC_ALL, which POSIX
    // reads first, and LANG, which Qt reads on Windows in place of the
    // user's language.
    ProgramRun run(const QString &program, const QStringList &arguments, const QString &folder,
                   const QString &locale = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "MIRELO_DEBUG"})
            env.remove(QString::fromLatin1(name));
        if (!locale.isEmpty()) {
            env.remove("LANGUAGE");
            env.insert("LC_ALL", locale);
            env.insert("LANG", locale);
        }
        env.insert(QString::fromLatin1(userConfigVariable()), path("config"));
        env.insert("MIRELO_SYSTEM_SETTINGS_DIR", path("system"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        p.start(program, arguments);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return {-1, {}, QStringLiteral("did not run to its end")};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Each test has a fixture and so a root of its own, removed with it; a test may rewrite the
    // clinic's settings without putting them back.
    QTemporaryDir root;
};

const QStringList kPrograms = {QStringLiteral(MIRELO_WINDOW), QStringLiteral(MIRELO_BATCH)};

} // namespace

TEST_F(SetupCheckRun, TheDemoClinicHasNothingToFix)
{
    // The folder of its densipath=, which scripts/run makes.
    ASSERT_TRUE(QDir(path("clinic")).mkpath("work/densi"));
    for (const QString &program : kPrograms) {
        const ProgramRun r = run(program, {"--check"}, path("clinic"));
        EXPECT_EQ(r.exitCode, 0) << qPrintable(program) << "\n" << qPrintable(r.out + r.err);
        EXPECT_TRUE(r.out.startsWith(
            QStringLiteral("設定ファイル: %1（起動したフォルダのもの）\n").arg(shown("clinic/mirelo.ini"))))
            << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\n保存フォルダ: %1（まだありません。最初の保存で作られます）\n")
                                       .arg(shown("clinic/work/mirelo"))))
            << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nclinic=（医院名）: みほん内科クリニック\n"))) << qPrintable(r.out);
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n直すところはありません。\n"))) << qPrintable(r.out);
        EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
    }
}

TEST_F(SetupCheckRun, EveryProblemIsNamedAndGivesOne)
{
    struct Case {
        const char *what;
        QString file;      // where the settings go, below the root; none when empty
        QByteArray bytes;  // their content
        QString folder;    // where the program is started
        QStringList lines; // lines the report holds
    } cases[] = {
        {"none anywhere",
         {},
         {},
         "config",
         {QStringLiteral("設定ファイル: なし（%1、%2、%3 を順に探しました）")
              .arg(shown("config/mirelo.ini"), shown("config/mirelo/mirelo.ini"), shown("system/mirelo.ini")),
          QStringLiteral("・設定ファイル mirelo.ini が見つかりません。紹介先や医院名は空のままになります"),
          QStringLiteral("直すところが1つあります:")}},
        {"the user's, with a work folder it does not have",
         "config/mirelo/mirelo.ini",
         "qmxpath=work/\n",
         "config",
         {QStringLiteral("設定ファイル: %1（ユーザーの設定フォルダのもの）").arg(shown("config/mirelo/mirelo.ini")),
          QStringLiteral("・作業フォルダ %1 がありません").arg(shown("config/mirelo/work/")),
          QStringLiteral("直すところが1つあります:")}},
        {"the machine's, in UTF-8, with qmxpath= cut short and a malformed kikancode=",
         "system/mirelo.ini",
         QString::fromUtf8("clinic=医院\xF0\x9F\x8F\xA5\nqmxpath=%1\nkikancode=12\n").arg(path("clinic/work")).toUtf8(),
         "config",
         {QStringLiteral("設定ファイル: %1（このコンピューターの設定フォルダのもの）").arg(shown("system/mirelo.ini")),
          QStringLiteral("文字コード: UTF-8（Shift-JISに変えて読みます）"), QStringLiteral("clinic=（医院名）: 医院〓"),
          QStringLiteral("・1行目（clinic=）: 「🏥」(U+1F3E5)はShift-JISにない文字なので〓にしました"),
          QStringLiteral("・2行目（qmxpath=）: %1 がフォルダの区切り「%2」で終わっていません。")
              .arg(path("clinic/work"), QDir::separator()),
          QStringLiteral("・3行目（kikancode=）: 12 は医療機関コードの形"),
          QStringLiteral("直すところが3つあります:")}},
    };
    for (const Case &c : cases) {
        QFile::remove(path("config/mirelo/mirelo.ini"));
        QFile::remove(path("system/mirelo.ini"));
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(writeFile(path(c.file), c.bytes)) << c.what;
        }
        for (const QString &program : kPrograms) {
            const ProgramRun r = run(program, {"--check"}, path(c.folder));
            EXPECT_EQ(r.exitCode, 1) << c.what << ": " << qPrintable(program) << "\n" << qPrintable(r.out + r.err);
            for (const QString &line : c.lines)
                EXPECT_TRUE(r.out.contains(line)) << c.what << ": " << qPrintable(program) << " does not say\n"
                                                  << qPrintable(line) << "\nin\n"
                                                  << qPrintable(r.out);
            EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
        }
    }
}

TEST_F(SetupCheckRun, Utf8AndShiftJisSettingsGiveTheSameLetter)
{
    // The demo's settings in UTF-8 save the very letter its Shift-JIS ones
    // save; mirelo-batch tells the settings' problems only under --check, so
    // a character Shift-JIS lacks in a comment or a name changes nothing of
    // its exit status.
    const QByteArray cp932 = readFile(path("clinic/mirelo.ini"));
    const QByteArray utf8 = mirelo::codec::decode(cp932).toUtf8();
    // A fixed --today keeps the date equal in all runs, even across midnight, and "-" puts the
    // letter on standard output, where it can be compared.
    const QStringList args = {"--today", "2010-03-05", "--import", "work/1/1001", "--letter-out", "-"};
    const ProgramRun fromCp932 = run(QStringLiteral(MIRELO_BATCH), args, path("clinic"));
    ASSERT_EQ(fromCp932.exitCode, 0) << qPrintable(fromCp932.err);
    // The same settings plain, behind a UTF-8 byte order mark, and below a comment holding
    // U+1F3E5, which Shift-JIS lacks.
    for (const QByteArray &bytes : {utf8, "\xEF\xBB\xBF" + utf8, "# \xF0\x9F\x8F\xA5\n" + utf8}) {
        ASSERT_TRUE(writeFile(path("clinic/mirelo.ini"), bytes));
        const ProgramRun fromUtf8 = run(QStringLiteral(MIRELO_BATCH), args, path("clinic"));
        EXPECT_EQ(fromUtf8.exitCode, 0) << qPrintable(fromUtf8.err);
        EXPECT_EQ(fromUtf8.out, fromCp932.out);
        EXPECT_TRUE(fromUtf8.err.isEmpty()) << qPrintable(fromUtf8.err);
    }
    // Here the character that does not fit, U+20BB7, is in a value instead of a comment. Only the
    // status and the silence on standard error are checked, not the letter.
    ASSERT_TRUE(writeFile(path("clinic/mirelo.ini"), utf8 + "byouin=\xF0\xA0\xAE\xB7\n"));
    const ProgramRun unholdable = run(QStringLiteral(MIRELO_BATCH), args, path("clinic"));
    EXPECT_EQ(unholdable.exitCode, 0) << qPrintable(unholdable.err);
    EXPECT_TRUE(unholdable.err.isEmpty()) << qPrintable(unholdable.err);
}

// --help and --version speak Japanese in a Japanese locale and English in
// any other, and name the same settings files in both.
TEST_F(SetupCheckRun, HelpSpeaksTheLanguageOfTheLocale)
{
    const QString settings = shown("clinic/mirelo.ini");
    const struct {
        QString locale, usage, settings;
    } cases[] = {
        {"ja_JP.UTF-8", QStringLiteral("使い方: "), QStringLiteral("設定ファイル: ")},
        {"C.UTF-8", "usage: ", "Settings: "},
        {"de_DE.UTF-8", "usage: ", "Settings: "},
    };
    for (const QString &program : kPrograms) {
        for (const auto &c : cases) {
            const ProgramRun help = run(program, {"--help"}, path("clinic"), c.locale);
            EXPECT_EQ(help.exitCode, 0) << qPrintable(program + " " + c.locale);
            EXPECT_TRUE(help.out.startsWith(c.usage)) << qPrintable(c.locale + "\n" + help.out);
            EXPECT_TRUE(help.out.contains("\n" + c.settings)) << qPrintable(c.locale + "\n" + help.out);
            EXPECT_TRUE(help.out.contains("\n  " + settings + "\n")) << qPrintable(c.locale + "\n" + help.out);
            const ProgramRun version = run(program, {"--version"}, path("clinic"), c.locale);
            EXPECT_TRUE(version.out.contains("\n" + c.settings)) << qPrintable(c.locale + "\n" + version.out);
        }
    }
}

TEST_F(SetupCheckRun, PhrasesTheLetterCannotHoldAreNamedByBothPrograms)
{
    // The clinic's beside mirelo.ini in Shift-JIS, the physician's own in
    // UTF-8: one with a character Shift-JIS lacks, one longer than the
    // letter text's room, measured with the window's face without a display.
    ASSERT_TRUE(
        writeFile(path("clinic/teikei.txt"), sj(u"いつもお世話になっております。\r\n\r\n御高診願います。\r\n")));
    QString tooLong;
    for (int i = 0; i < 30; ++i)
        tooLong += QStringLiteral("経過%1\n").arg(i + 1);
    ASSERT_TRUE(
        writeFile(path("config/mirelo/jibun-teikei.txt"), (QStringLiteral("𠮷田先生へ\n\n") + tooLong).toUtf8()));
    for (const QString &program : kPrograms) {
        const ProgramRun r = run(program, {"--check"}, path("clinic"));
        EXPECT_EQ(r.exitCode, 1) << qPrintable(program) << "\n" << qPrintable(r.out + r.err);
        for (const QString &line :
             {QStringLiteral("定型文: %1（2件）").arg(shown("clinic/teikei.txt")),
              QStringLiteral("自分の定型文: %1（2件）").arg(shown("config/mirelo/jibun-teikei.txt")),
              QStringLiteral("・jibun-teikei.txt の1番目の定型文「𠮷田先生へ」に紹介状に使えない文字があります: "
                             "「𠮷」を「吉」に置き換えてください（U+20BB7）"),
              QStringLiteral("・jibun-teikei.txt の2番目の定型文「経過1…」は30行あり、紹介文面の24行に収まりません")})
            EXPECT_TRUE(r.out.contains(line)) << qPrintable(program) << " does not say\n"
                                              << qPrintable(line) << "\nin\n"
                                              << qPrintable(r.out);
        EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
    }
}
