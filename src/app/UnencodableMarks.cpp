#include "app/UnencodableMarks.h"

#include "letter/TextCodec.h"
#include "letter/UnholdableCharacters.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>

namespace mirelo {
namespace {

const QColor kMarkColor(255, 200, 200);

// Characters of a box's new text looked at in one piece: more than the page
// prints of the letter text, and a few milliseconds.
constexpr int kCheckedAtOnce = 4096;

// The characters of a box's text that CP932 cannot hold. A paragraph or line
// separator is a line break of the box, not a character of the letter.
QString unencodableInBox(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return codec::unencodable(text);
}

// Whether the edit's text runs past what the edit shows: its width less its
// frame and the margins QLineEdit keeps on both sides of the text (2 pixels).
bool widerThanShown(const QLineEdit *edit)
{
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    const int shown = edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    return edit->fontMetrics().horizontalAdvance(edit->text()) > shown;
}

// Whether a row of a box that does not wrap (the clinic's address, each
// settings line one row) runs past what the box shows.
bool rowWiderThanShown(const QPlainTextEdit *box)
{
    if (box->lineWrapMode() != QPlainTextEdit::NoWrap)
        return false;
    const int shown = box->contentsRect().width() - 2 * int(box->document()->documentMargin());
    const QFontMetrics metrics(box->font());
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        if (metrics.horizontalAdvance(block.text()) > shown)
            return true;
    return false;
}

} // namespace

QString unholdableNote(const QString &characters)
{
    return (QStringList{unholdableHeading()} + unholdableAdvice(characters)).join(u'\n');
}

UnencodableMarks::UnencodableMarks(QLineEdit *edit)
    : QObject(edit),
      m_edit(edit),
      m_control(edit),
      m_palette(edit->palette()),
      m_toolTip(edit->toolTip())
{
    connect(edit, &QLineEdit::textChanged, this, &UnencodableMarks::checkEdit);
    // A pick list lays out its edit part only once it is shown.
    edit->installEventFilter(this);
}

UnencodableMarks::UnencodableMarks(QPlainTextEdit *box)
    : QObject(box),
      m_box(box),
      m_control(box),
      m_palette(box->palette()),
      m_toolTip(box->toolTip())
{
    connect(box->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { checkBox(position, added); });
    m_rest.setInterval(0);
    connect(&m_rest, &QTimer::timeout, this, &UnencodableMarks::checkPiece);
    box->viewport()->installEventFilter(this);
    if (box->lineWrapMode() == QPlainTextEdit::NoWrap) {
        connect(box, &QPlainTextEdit::textChanged, this, &UnencodableMarks::updateToolTip);
        box->installEventFilter(this);
    }
}

void UnencodableMarks::checkEdit()
{
    showMark(codec::unencodable(m_edit->text()));
}

void UnencodableMarks::checkBox(int position, int added)
{
    // Only new text can bring such a character; a mark already shown is looked
    // at again after every change, since the change may have removed it.
    if (!m_note.isEmpty()) {
        markBox();
        return;
    }
    // What a long text brings beyond the first piece is looked at in pieces
    // between events, from where it was not yet looked at.
    const int end = position + added;
    if (m_unchecked < 0 || position < m_unchecked)
        m_unchecked = position;
    m_uncheckedEnd = std::max(m_uncheckedEnd, end);
    checkPiece();
}

void UnencodableMarks::checkPiece()
{
    QTextDocument *doc = m_box->document();
    const int last = std::min(m_uncheckedEnd, doc->characterCount() - 1);
    const int to = std::min(last, m_unchecked + kCheckedAtOnce);
    QTextCursor piece(doc);
    piece.setPosition(std::min(m_unchecked, last));
    piece.setPosition(to, QTextCursor::KeepAnchor);
    if (!unencodableInBox(piece.selectedText()).isEmpty()) {
        m_unchecked = -1;
        m_uncheckedEnd = 0;
        m_rest.stop();
        m_afterPaint = false;
        markBox();
        return;
    }
    if (to >= last) {
        m_unchecked = -1;
        m_uncheckedEnd = 0;
        m_rest.stop();
        m_afterPaint = false;
        return;
    }
    m_unchecked = to;
    // The box is looked at further once it has painted, so that the window
    // shows first (a box never shown is looked at no further; the letter's
    // own check before a print or a save still finds every character).
    if (!m_rest.isActive()) {
        m_afterPaint = true;
        m_box->viewport()->update();
    }
}

void UnencodableMarks::markBox()
{
    QTextDocument *doc = m_box->document();
    QString characters;
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setBackground(Qt::red);
    format.setForeground(Qt::white);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (unencodableInBox(text).isEmpty())
            continue;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString one = text.mid(i, length);
            if (!unencodableInBox(one).isEmpty()) {
                characters += one;
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(doc);
                mark.cursor.setPosition(block.position() + int(i));
                mark.cursor.setPosition(block.position() + int(i + length), QTextCursor::KeepAnchor);
                mark.format = format;
                marks.append(mark);
            }
            i += length;
        }
    }
    m_box->setExtraSelections(marks);
    showMark(characters);
}

bool UnencodableMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_control)
        updateToolTip();
    if (event->type() == QEvent::Paint && m_afterPaint) {
        m_afterPaint = false;
        m_rest.start();
    }
    return false;
}

void UnencodableMarks::showMark(const QString &characters)
{
    const bool marked = !m_note.isEmpty();
    if (characters.isEmpty()) {
        if (marked)
            m_control->setPalette(m_palette);
        m_note.clear();
        updateToolTip();
        return;
    }
    if (!marked) {
        m_palette = m_control->palette();
        // A box shows the characters themselves marked; a one-line edit is
        // marked as a whole, its characters being too small to find.
        if (m_edit) {
            QPalette red = m_palette;
            red.setColor(QPalette::Base, kMarkColor);
            m_control->setPalette(red);
        }
    }
    m_note = unholdableNote(characters);
    updateToolTip();
}

void UnencodableMarks::updateToolTip()
{
    QStringList parts;
    if (!m_note.isEmpty())
        parts << m_note;
    if (m_edit && widerThanShown(m_edit))
        parts << m_edit->text();
    else if (m_box && rowWiderThanShown(m_box))
        parts << m_box->toPlainText();
    m_control->setToolTip(parts.isEmpty() ? m_toolTip : parts.join(QStringLiteral("\n\n")));
}

} // namespace mirelo
