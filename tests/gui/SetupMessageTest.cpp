// The window's start-up with the clinic's set-up: where the settings file is
// found, and what is wrong in it told before the window opens.

#include "GuiTestSupport.h"
#include "import/Import.h"

#include <QApplication>

#include <algorithm>

namespace mirelo::test {
namespace {

using SetupMessageTest = WindowFixture;

// Whether any window of the program is on the screen.
bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); });
}

TEST_F(SetupMessageTest, EveryProblemOfTheFileInOneMessageBeforeTheWindow)
{
    // Written in UTF-8, with a character Shift-JIS lacks and a work folder
    // without its closing separator.
    ASSERT_TRUE(writeFile(dir.filePath("mirelo.ini"), QString::fromUtf8("byouin=\xF0\xA0\xAE\xB7野病院\n"
                                                                        "byouin=県立病院\nqmxpath=work\n")
                                                          .toUtf8()));
    QList<bool> shownWithAWindow;
    host.onShown = [&](const QString &) { shownWithAWindow << anyWindowShown(); };
    MainWindow &w = open({dir.filePath("no-export")});

    ASSERT_EQ(host.messages.size(), 2) << qPrintable(host.shown.join("\n--\n"));
    const QStringList lines = host.messages[0].split(u'\n');
    ASSERT_EQ(lines.size(), 4) << qPrintable(host.messages[0]);
    EXPECT_EQ(lines[0], QStringLiteral("設定ファイル %1 に直すところがあります。")
                            .arg(QDir::toNativeSeparators(dir.filePath("mirelo.ini"))));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1行目（byouin=）: 「𠮷」(U+20BB7)はShift-JISにない文字")))
        << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(
        QStringLiteral("3行目（qmxpath=）: work がフォルダの区切り「%1」で終わっていません").arg(QDir::separator())))
        << qPrintable(lines[2]);
    // The settings' message comes first, then start-up's own.
    EXPECT_EQ(host.messages[1], noExportMessage());
    EXPECT_EQ(shownWithAWindow, (QList<bool>{false, false}));

    // The values are used all the same: the name with its stand-in, the work
    // folder as written.
    EXPECT_EQ(pickList(Field::ReferralHospital)->currentText(), QStringLiteral("〓野病院"));
    EXPECT_EQ(pickList(Field::ReferralHospital)->itemText(1), QStringLiteral("県立病院"));
    EXPECT_EQ(w.state().workFolder, QByteArray("work"));
}

TEST_F(SetupMessageTest, NothingToTellOpensWithoutAMessage)
{
    withSettings();
    open();
    EXPECT_TRUE(host.shown.isEmpty()) << qPrintable(host.shown.join('\n'));
}

TEST_F(SetupMessageTest, StartedWhereNoSettingsAreTheUsersAreRead)
{
    // Started from the desktop menu, in a folder without mirelo.ini: the
    // user's settings are read, and their relative work folder is taken from
    // their folder.
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("mirelo"));
    ASSERT_TRUE(writeFile(config.filePath("mirelo/mirelo.ini"), sj(u"clinic=設定の医院\nqmxpath=work/\n")));
    const char *const userFolder = userConfigVariable();
    const QByteArray old = qgetenv(userFolder);
    qputenv(userFolder, QFile::encodeName(config.path()));
    MainWindow &w = open();
    qputenv(userFolder, old);

    EXPECT_TRUE(host.shown.isEmpty()) << qPrintable(host.shown.join('\n'));
    EXPECT_EQ(edit(Field::ClinicName)->text(), QStringLiteral("設定の医院"));
    // The file's folder with the platform's separators, then the value as written.
    const QString work = QDir::toNativeSeparators(config.filePath("mirelo")) + QDir::separator() + "work/";
    EXPECT_EQ(w.state().workFolder, QFile::encodeName(work));
    EXPECT_EQ(edit(Field::WorkFolderDisplay)->text(), work);
}

} // namespace
} // namespace mirelo::test
