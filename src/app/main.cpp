// mirelo: writes a referral letter. The first command-line argument, when
// given, is a patient export file to import at start-up; others are ignored.
// Only --help, --version and --check in its place answer on standard output,
// before any window or display is asked for, and end the program.

#include "letter/Names.h"
#include "app/Program.h"
#include "files/FileSystem.h"
#include "settings/Settings.h"
#include "startup/SetupCheck.h"
#include "startup/CommandLineHelp.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

QString helpText(bool japanese)
{
    const QString places = mirelo::settingsPlacesHelp(QStringLiteral("mirelo --check"), japanese);
    if (japanese)
        return QStringLiteral("使い方: mirelo [取込ファイル]\n"
                              "診療情報提供書（紹介状）を一つのウィンドウで書きます。\n"
                              "  取込ファイル 電子カルテが書き出した患者のファイル。起動時に取り込み、\n"
                              "               txtで保存終了で紹介状を保存したときに削除します\n"
                              "  --check      起動時に読む設定とその問題をすべて示します。\n"
                              "               問題があれば終了ステータスは 1 です\n"
                              "  --help       この説明\n"
                              "  --version    版\n")
               + places
               + QStringLiteral("紹介状は <qmxpath>mirelo/ に保存されます。qmxpath は %1 で指定する\n"
                                "電子カルテの作業フォルダです。\n")
                     .arg(mirelo::settingsFileName());
    return QStringLiteral("usage: mirelo [EXPORT_FILE]\n"
                          "Writes a referral letter (診療情報提供書) in one window.\n"
                          "  EXPORT_FILE  a patient export written by the record system: imported at\n"
                          "               start-up, deleted when the letter is saved with txtで保存終了\n"
                          "  --check      the settings start-up reads and every problem in them, in\n"
                          "               Japanese; exit status 1 when there is one\n"
                          "  --help       this text\n"
                          "  --version    the version\n")
           + places
           + QStringLiteral("Letters are saved in <qmxpath>mirelo/, qmxpath being the record system's\n"
                            "work folder named in %1.\n")
                 .arg(mirelo::settingsFileName());
}

QString versionText(bool japanese)
{
    return QStringLiteral("mirelo %1\n").arg(mirelo::programVersion())
           + mirelo::settingsPlacesHelp(QStringLiteral("mirelo --check"), japanese);
}

} // namespace

int main(int argc, char *argv[])
{
    // As in mirelo-batch, before any file is opened: a closed standard output
    // is never given to a file the save opens; and on Windows the texts below
    // are written with the same line ends as mirelo-batch writes them.
    mirelo::fs::reserveStandardStreams();
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0)
        return mirelo::runSetupCheck(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        const bool japanese = mirelo::helpInJapanese();
        const QString text = std::strcmp(argv[1], "--help") == 0 ? helpText(japanese) : versionText(japanese);
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Ties the window to the installed desktop entry, whose icon the desktop shows for it.
    QGuiApplication::setDesktopFileName(mirelo::programName());
    return mirelo::runProgram(QApplication::arguments().mid(1, 1));
}
