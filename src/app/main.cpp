// mirelo: writes a referral letter. The first command-line argument, when
// given, is a patient export file to import at start-up; others are ignored.
// Only --help, --version and --check in its place answer on standard output,
// before any window or display is asked for, and end the program.

#include "letter/Names.h"
#include "app/Program.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SetupCheck.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

// Where the settings are looked for, in order: the help and the version say it.
QString settingsPlacesText()
{
    return QStringLiteral(
               "Settings: the first %1 of these (mirelo --check tells which, and what is wrong in it):\n  %2\n")
        .arg(mirelo::settingsFileName(), mirelo::SettingsPlaces::standard().candidates().join(QStringLiteral("\n  ")));
}

QString helpText()
{
    return QStringLiteral("usage: mirelo [EXPORT_FILE]\n"
                          "Writes a referral letter (診療情報提供書) in one window.\n"
                          "  EXPORT_FILE  a patient export written by the record system: imported at\n"
                          "               start-up, deleted when the letter is saved with txtで保存終了\n"
                          "  --check      the settings start-up reads and every problem in them, in\n"
                          "               Japanese; exit status 1 when there is one\n"
                          "  --help       this text\n"
                          "  --version    the version\n")
           + settingsPlacesText()
           + QStringLiteral("Letters are saved in <qmxpath>mirelo/, qmxpath being the record system's\n"
                            "work folder named in %1.\n")
                 .arg(mirelo::settingsFileName());
}

QString versionText()
{
    return QStringLiteral("mirelo " MIRELO_VERSION "\n") + settingsPlacesText();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0)
        return mirelo::runSetupCheck();
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        const QString text = std::strcmp(argv[1], "--help") == 0 ? helpText() : versionText();
        std::fputs(text.toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Ties the window to the installed desktop entry, whose icon the desktop shows for it.
    QGuiApplication::setDesktopFileName(mirelo::programName());
    return mirelo::runProgram(QApplication::arguments().mid(1, 1));
}
