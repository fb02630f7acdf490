#include "Program.h"

#include "MainWindow.h"
#include "WindowHost.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace mirelo {

int runProgram(const QStringList &arguments, const std::function<void(QWidget &)> &shown)
{
    // The application's name is the caption of every message box; the main
    // window keeps its own caption, so no display name is appended to it.
    QApplication::setApplicationName(WindowHost::caption());
    try {
        TForm1 Form1(arguments);
        Form1.show();
        if (shown)
            shown(Form1);
        QApplication::exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, WindowHost::caption(), QString::fromUtf8(e.what()));
    }
    return 0;
}

} // namespace mirelo
