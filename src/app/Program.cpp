#include "Program.h"

#include "MainWindow.h"
#include "WindowHost.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <exception>

namespace mirelo {

int runProgram(const QStringList &arguments, const std::function<void(QWidget &)> &shown)
{
    // The application's name is the caption of every message box; the main
    // window keeps its own caption, so no display name is appended to it.
    QApplication::setApplicationName(WindowHost::caption());
#ifdef SIGXFSZ
    // Past a file-size limit a write fails and the save or print reports it,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    try {
        MainWindow window(arguments);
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
