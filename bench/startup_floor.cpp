// The floor for start-up, measured by bench/startup.sh: a bare widget
// application that shows one window of the main window's size with one label
// in the main window's font, and quits at the first idle moment after it has
// painted. Nothing a Qt window program does can start faster than this.

#include "QuitWhenIdle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    mirelo::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirelo"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("紹介状作成"));
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    window.setFont(font);
    window.resize(840, 690);
    QLabel label(QStringLiteral("患者氏名"), &window);
    label.move(16, 16);
    window.show();

    mirelo::bench::QuitWhenIdle quit(window);
    return QApplication::exec();
}
