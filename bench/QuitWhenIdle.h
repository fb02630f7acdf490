#pragma once
// The end of a start-up measurement: once the window has painted, quit at the
// event loop's first idle moment. The window program and the floor program
// both end this way, so their times compare.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace mirelo::bench {

class QuitWhenIdle : public QObject {
public:
    explicit QuitWhenIdle(QWidget &window) : m_window(&window)
    {
        qApp->installEventFilter(this);
        // A window that never paints would hang the measurement.
        QTimer::singleShot(20000, qApp, [] {
            std::fputs("the window did not paint within 20 s\n", stderr);
            std::exit(3);
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->window() == m_window) {
                m_painted = true;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_painted = false;
};

inline void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace mirelo::bench
