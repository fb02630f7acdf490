// mirelo: writes a referral letter. The first command-line argument, when
// given, is a patient export file to import at start-up; others are ignored.
// Only --help and --version in its place answer on standard output, before
// any window or display is asked for, and end the program.

#include "letter/Names.h"
#include "app/Program.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

QString helpText()
{
    return QStringLiteral("usage: mirelo [EXPORT_FILE]\n"
                          "Writes a referral letter (診療情報提供書) in one window.\n"
                          "  EXPORT_FILE  a patient export written by the record system: imported at\n"
                          "               start-up, deleted when the letter is saved with txtで保存終了\n"
                          "  --help       this text\n"
                          "  --version    the version\n"
                          "Settings: %1 in the folder it is started in, here %2\n"
                          "Letters are saved in <qmxpath>mirelo/, qmxpath being the record system's\n"
                          "work folder named in %1.\n")
        .arg(mirelo::settingsFileName(),
             QDir::toNativeSeparators(QDir::current().absoluteFilePath(mirelo::settingsFileName())));
}

QString versionText()
{
    return QStringLiteral("mirelo " MIRELO_VERSION "\nSettings: %1 in the folder it is started in, here %2\n")
        .arg(mirelo::settingsFileName(),
             QDir::toNativeSeparators(QDir::current().absoluteFilePath(mirelo::settingsFileName())));
}

} // namespace

int main(int argc, char *argv[])
{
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
