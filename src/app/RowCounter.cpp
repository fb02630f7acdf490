#include "app/RowCounter.h"

#include "app/LetterForm.h"

namespace mirelo {
namespace {

// Paragraphs laid out in one piece of the count: a few milliseconds.
constexpr int kParagraphsAPiece = 200;

} // namespace

RowCounter::RowCounter(LetterForm &form, Field field, int capacity, QWidget *parent)
    : QLabel(parent),
      m_form(form),
      m_field(field),
      m_capacity(capacity)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setToolTip(QStringLiteral("印刷されるのは%1行までです").arg(capacity));
    m_rest.setInterval(0);
    connect(&m_rest, &QTimer::timeout, this, &RowCounter::countOn);
    recount();
}

void RowCounter::recount()
{
    const int held = m_form.rowCount(m_field, m_capacity + 1);
    const bool whole = held <= m_capacity;
    showCount(held, whole);
    m_rest.stop();
    m_afterPaint = false;
    if (whole)
        return;
    // The rest is counted once the counter has painted what it knows, so
    // that the window shows first (a counter never shown counts no further).
    m_afterPaint = true;
    update();
}

void RowCounter::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_afterPaint) {
        m_afterPaint = false;
        m_rest.start();
    }
}

void RowCounter::countOn()
{
    if (!m_form.layOutRows(m_field, kParagraphsAPiece))
        return;
    m_rest.stop();
    showCount(m_form.rowCount(m_field), true);
}

void RowCounter::showCount(int held, bool whole)
{
    setText(whole ? QStringLiteral("%1/%2行").arg(held).arg(m_capacity)
                  : QStringLiteral("%1行超/%1行").arg(m_capacity));
    const bool over = held > m_capacity;
    // A style sheet is set only when the colour changes: setting one, even an
    // empty one, makes the label polish itself anew.
    if (over != property("over").toBool()) {
        setProperty("over", over);
        setStyleSheet(over ? QStringLiteral("color: #c00000;") : QString());
    }
}

} // namespace mirelo
