// A saved letter opened by the window, measured by bench/long_letter.sh: the
// program's start without an export, then 保存から with the file of the
// first argument chosen in the dialog, the window shown, ending at the first
// idle moment after it has painted. A message the window would show goes to
// standard error instead, and the run fails.

#include "QuitWhenIdle.h"
#include "app/MainWindow.h"
#include "app/WindowHost.h"

#include <QApplication>

#include <cstdio>

namespace {

class ChosenFile : public mirelo::WindowHost {
public:
    explicit ChosenFile(QString file) : m_file(std::move(file)) {}
    std::optional<QString> chooseSavedLetter(const mirelo::OpenDialogSetup &) override { return m_file; }
    void showMessage(const QString &text) override { told(text); }
    void showError(const QString &text) override { told(text); }

private:
    static void told(const QString &text)
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::exit(3);
    }
    QString m_file;
};

} // namespace

int main(int argc, char *argv[])
{
    mirelo::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: mirelo_open_saved SAVED_LETTER\n", stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("mirelo"));
    ChosenFile host(QString::fromLocal8Bit(argv[1]));
    mirelo::MainWindow window({}, &host);
    window.openSaved();
    window.show();
    mirelo::bench::QuitWhenIdle quit(window);
    return QApplication::exec();
}
