// mirelo: writes a referral letter. The first command-line argument, when
// given, is a patient export file to import at start-up; others are ignored.

#include "MainWindow.h"
#include "WindowHost.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application's name is the caption of every message box; the main
    // window keeps its own caption, so no display name is appended to it.
    QApplication::setApplicationName(mirelo::WindowHost::caption());
    try {
        TForm1 Form1(QApplication::arguments().mid(1, 1));
        Form1.show();
        QApplication::exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, mirelo::WindowHost::caption(), QString::fromUtf8(e.what()));
    }
    return 0;
}
