// Start-up of the real program, measured by bench/startup.sh: the same start
// as main() (settings, start-up with the first argument, the window shown),
// ending at the first idle moment after the window has painted.

#include "app/Program.h"
#include "QuitWhenIdle.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    mirelo::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    std::unique_ptr<mirelo::bench::QuitWhenIdle> quit;
    return mirelo::runProgram(QApplication::arguments().mid(1, 1),
                              [&](QWidget &window) { quit = std::make_unique<mirelo::bench::QuitWhenIdle>(window); });
}
