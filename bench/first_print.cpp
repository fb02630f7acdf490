// The first 全て印刷 after start-up, measured by bench/startup.sh: the real
// program starts as in startup_window.cpp; once its window has painted, the
// 全て印刷 button is clicked, and the time from the click to the first paint
// of the print preview (its page generated and drawn) is printed in
// microseconds on standard output.

#include "app/Program.h"
#include "QuitWhenIdle.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>

#include <cstdio>

namespace {

class ClickThenTimePreview : public QObject {
public:
    explicit ClickThenTimePreview(QWidget &window) : m_window(&window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        if (!m_clicked && w->window() == m_window) {
            m_clicked = true;
            QTimer::singleShot(0, qApp, [this] {
                auto *print = m_window->findChild<QAbstractButton *>(QStringLiteral("Button2"));
                if (!print) {
                    std::fputs("no 全て印刷 button\n", stderr);
                    std::exit(3);
                }
                m_clock.start();
                print->click();
            });
        } else if (m_clicked && !m_done && qobject_cast<QPrintPreviewDialog *>(w->window())) {
            m_done = true;
            std::printf("%lld\n", static_cast<long long>(m_clock.nsecsElapsed() / 1000));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    bool m_clicked = false;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    mirelo::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    std::unique_ptr<ClickThenTimePreview> timer;
    QTimer::singleShot(60000, qApp, [] {
        std::fputs("no preview within 60 s\n", stderr);
        std::exit(3);
    });
    return mirelo::runProgram(QApplication::arguments().mid(1, 1),
                              [&](QWidget &window) { timer = std::make_unique<ClickThenTimePreview>(window); });
}
