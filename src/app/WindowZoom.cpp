#include "app/WindowZoom.h"

#include "layout/WindowLayout.h"
#include "files/AtomicFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace mirelo {
namespace {

constexpr int kAllSteps[] = {100, 110, 125, 150, 175, 200, 250, 300, 400};

// The largest control: whole on the screen at every step.
QSize largestControl()
{
    return controlOf(Field::LetterBody).geometry.size();
}

void remember(int percent)
{
    const QString path = zoomFilePath();
    // The folder may not be there yet; a zoom that cannot be remembered is
    // still the window's until it closes.
    QDir().mkpath(QFileInfo(path).path());
    (void)writeFileAtomically(path, QByteArray::number(percent) + '\n');
}

} // namespace

QList<int> zoomSteps(const QSize &largest, const QSize &available)
{
    QList<int> steps;
    for (int step : kAllSteps) {
        if (step == 100
            || (largest.width() * step <= available.width() * 100
                && largest.height() * step <= available.height() * 100))
            steps << step;
    }
    return steps;
}

QString zoomFilePath()
{
    return SettingsPlaces::standard().userFolder + QStringLiteral("/zoom");
}

std::optional<int> readZoomPercent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int percent = file.read(16).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return percent;
}

WindowZoom::WindowZoom(QWidget &window, QWidget &page, const QSize &size)
    : QObject(&window),
      m_window(window),
      m_page(page),
      m_size(size)
{
    auto key = [this](const QKeySequence &keys, void (WindowZoom::*act)()) {
        connect(new QShortcut(keys, &m_window), &QShortcut::activated, this, act);
    };
    key(QKeySequence::ZoomIn, &WindowZoom::zoomIn);
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), &WindowZoom::zoomIn); // + without Shift
    key(QKeySequence::ZoomOut, &WindowZoom::zoomOut);
    key(QKeySequence(Qt::CTRL | Qt::Key_0), &WindowZoom::reset);
    // Only a zoom other than 100 % costs the start anything.
    if (const std::optional<int> remembered = readZoomPercent(zoomFilePath()); remembered && *remembered != 100) {
        const QList<int> all = steps();
        auto at = std::upper_bound(all.cbegin(), all.cend(), *remembered);
        apply(at == all.cbegin() ? 100 : *(at - 1));
    }
}

QList<int> WindowZoom::steps() const
{
    const QScreen *screen = m_window.screen();
    return zoomSteps(largestControl(), screen ? screen->availableGeometry().size() : m_size);
}

void WindowZoom::zoomIn()
{
    const QList<int> all = steps();
    auto next = std::upper_bound(all.cbegin(), all.cend(), m_percent);
    if (next != all.cend())
        setPercent(*next);
}

void WindowZoom::zoomOut()
{
    const QList<int> all = steps();
    auto at = std::lower_bound(all.cbegin(), all.cend(), m_percent);
    if (at != all.cbegin())
        setPercent(*(at - 1));
}

void WindowZoom::reset()
{
    setPercent(100);
}

void WindowZoom::setPercent(int percent)
{
    const QList<int> all = steps();
    auto at = std::upper_bound(all.cbegin(), all.cend(), percent);
    const int step = at == all.cbegin() ? 100 : *(at - 1);
    if (step != m_percent)
        apply(step);
    remember(step);
}

void WindowZoom::apply(int percent)
{
    m_percent = percent;
    if (!m_view) {
        // The form moves into a scene of its own, drawn by a view that fills
        // the window; it keeps its own font, which the scene would otherwise give it.
        const QFont font = m_page.font();
        auto *scene = new QGraphicsScene(this);
        m_view = new QGraphicsView(scene, &m_window);
        m_view->setObjectName(QStringLiteral("ZoomedForm"));
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setAccessibleName(m_window.windowTitle());
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        m_page.setParent(nullptr);
        m_page.setFont(font);
        scene->addWidget(&m_page);
        m_view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_size)));
        m_view->show();
    }
    const qreal scale = percent / 100.0;
    m_view->setTransform(QTransform::fromScale(scale, scale));
    fitWindow();
}

void WindowZoom::fitWindow()
{
    // At 100 % the window has its designed size, as at start-up; else it is
    // as large as the scaled form, up to the screen's room less its frame.
    if (m_percent == 100) {
        m_window.resize(m_size);
        return;
    }
    const QSize wanted = (QSizeF(m_size) * (m_percent / 100.0)).toSize();
    QSize room = wanted;
    if (const QScreen *screen = m_window.screen()) {
        const QSize frame = m_window.frameGeometry().size() - m_window.geometry().size();
        room = screen->availableGeometry().size() - frame;
    }
    m_window.resize(wanted.boundedTo(room));
    // A window that grew past the screen's edge moves back onto it.
    if (const QScreen *screen = m_window.screen(); screen && m_window.isVisible()) {
        const QRect available = screen->availableGeometry();
        const QRect frame = m_window.frameGeometry();
        const QPoint inside(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)),
                            std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
        if (inside != frame.topLeft())
            m_window.move(inside);
    }
}

} // namespace mirelo
