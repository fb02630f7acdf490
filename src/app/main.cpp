// mirelo: writes a referral letter. The first command-line argument, when
// given, is a patient export file to import at start-up; others are ignored.

#include "Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return mirelo::runProgram(QApplication::arguments().mid(1, 1));
}
