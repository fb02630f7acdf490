#include "app/LineBreaks.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace mirelo {
namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString withLineBreaksAsSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += u' ';
    }
    return out;
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    if (std::none_of(input.cbegin(), input.cend(), isLineBreak))
        return Acceptable;
    // The caret stays after the same character: a CR LF before it became one space.
    pos = int(withLineBreaksAsSpaces(input.left(pos)).size());
    input = withLineBreaksAsSpaces(input);
    return Acceptable;
}

ParagraphBreakKeys::ParagraphBreakKeys(QPlainTextEdit *box) : QObject(box)
{
    box->installEventFilter(this);
}

bool ParagraphBreakKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || !(key->modifiers() & Qt::ShiftModifier))
        return false;
    auto *box = static_cast<QPlainTextEdit *>(watched);
    if (box->isReadOnly())
        return false;
    // What Enter alone does: a new paragraph, where the box would otherwise put
    // a line separator inside the paragraph.
    box->textCursor().insertText(QStringLiteral("\n"));
    box->ensureCursorVisible();
    return true;
}

} // namespace mirelo
