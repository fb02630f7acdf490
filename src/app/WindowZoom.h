#pragma once
// The main window's zoom: Ctrl++ / Ctrl+- / Ctrl+0 make the whole form
// larger, smaller again, and 100 %. Fonts and geometry scale together: the
// form keeps its layout at 100 % (every control where the layout table puts
// it, every box's rows as the one row function breaks them there) and a
// graphics view draws it scaled, so that the page and the saved letter take
// the same rows at any zoom. The steps go from 100 % up to what the screen
// holds (the largest control, the letter text, still whole on it); the window
// grows with the form up to the screen, and the form scrolls in it when it is
// larger. The preview keeps its own zoom.
//
// The zoom is remembered for the user in a file of the program's own,
// "zoom" in the user's settings folder ($XDG_CONFIG_HOME/mirelo), holding the
// percentage; mirelo.ini is never written.

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

class QGraphicsView;
class QWidget;

namespace mirelo {

// The steps, in percent, from 100 up to the largest at which a control of
// `largest` (the letter text box) still fits whole in `available` (the
// screen's room); 100 alone when none larger does.
QList<int> zoomSteps(const QSize &largest, const QSize &available);

// Where the zoom is remembered, and the percentage read from there.
QString zoomFilePath();
std::optional<int> readZoomPercent(const QString &path);

class WindowZoom : public QObject {
public:
    // `page`, a child of `window` at its top-left corner, holds every control
    // of the form; `size` is its size at 100 %. The remembered zoom is put
    // on at once.
    WindowZoom(QWidget &window, QWidget &page, const QSize &size);

    int percent() const { return m_percent; }
    // The steps on the window's screen now.
    QList<int> steps() const;

    void zoomIn();
    void zoomOut();
    void reset();
    // The largest step not above `percent` (100 at least); remembered.
    void setPercent(int percent);

    // The view that draws the form scaled; none before the first zoom.
    QGraphicsView *view() const { return m_view; }

private:
    void apply(int percent);
    void fitWindow();

    QWidget &m_window;
    QWidget &m_page;
    QSize m_size;
    QGraphicsView *m_view = nullptr;
    int m_percent = 100;
};

} // namespace mirelo
