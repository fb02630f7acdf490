#include "app/Program.h"

#include "app/MainWindow.h"
#include "app/WindowHost.h"
#include "settings/SettingsFile.h"
#include "startup/StartUp.h"

#include <QDate>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <csignal>
#include <exception>

namespace mirelo {

bool installQtTranslations(QCoreApplication &app, const QLocale &locale)
{
    // "qt" gathers the catalogues of every Qt module the program uses.
    auto *translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int runProgram(const QStringList &arguments, const std::function<void(QWidget &)> &shown)
{
    // The application's name is the caption of every message box; the main
    // window keeps its own caption, so no display name is appended to it.
    QApplication::setApplicationName(WindowHost::caption());
    installQtTranslations(*QCoreApplication::instance(), QLocale::system());
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and the save or print reports it,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    try {
        const QDate now = QDate::currentDate();
        MainWindow window(startUp(loadSettingsFile(), now, arguments));
        window.show();
        if (shown)
            shown(window);
        return QApplication::exec();
    } catch (const std::exception &e) {
        // Every command catches its own errors; what comes here is the
        // standard library's (out of memory while the window is built).
        QMessageBox::critical(nullptr, WindowHost::caption(), QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace mirelo
