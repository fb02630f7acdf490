#include "app/OneLineInput.h"

#include "letter/TextCodec.h"

#include "app/LineBreaks.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace mirelo {
namespace {

// Ends the edit's current undo step. QLineEdit merges insertions that follow
// one another into one step and ends a step when the caret moves (or when
// the text is cleared), so the caret is moved away and back; nothing else
// changes. A selection needs nothing: replacing it starts a step of its own.
void endUndoStep(QLineEdit *edit)
{
    if (edit->hasSelectedText())
        return;
    if (edit->text().isEmpty()) {
        edit->clear();
        return;
    }
    const int at = edit->cursorPosition();
    edit->setCursorPosition(at > 0 ? at - 1 : at + 1);
    edit->setCursorPosition(at);
}

// Inserts `text` in place of the selection as one undo step, as Qt's own
// paste does.
void insertAsOneStep(QLineEdit *edit, const QString &text)
{
    endUndoStep(edit);
    edit->insert(text);
    endUndoStep(edit);
}

} // namespace

QString enteredText(const QString &text, EnteredForm form)
{
    const QString oneLine = withLineBreaksAsSpaces(text);
    return form == EnteredForm::AsciiAlphaDigits ? asciiAlphaDigits(oneLine) : oneLine;
}

OneLineInput::OneLineInput(QLineEdit *edit, EnteredForm form) : QObject(edit), m_edit(edit), m_form(form)
{
    edit->installEventFilter(this);
}

bool OneLineInput::eventFilter(QObject *, QEvent *event)
{
    if (m_edit->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the X11 selection, as in QLineEdit itself.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool selection = key->key() == Qt::Key_Insert
                                   && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            return paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        return typed(event);
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X11 selection.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
            && QGuiApplication::clipboard()->supportsSelection()) {
            const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (enteredText(text, m_form) == text)
                return false;
            m_edit->deselect();
            return paste(QClipboard::Selection);
        }
        return false;
    case QEvent::ContextMenu: return contextMenu(event);
    case QEvent::Drop: return drop(event);
    case QEvent::InputMethod: return inputMethod(event);
    default: return false;
    }
}

bool OneLineInput::paste(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString entered = enteredText(text, m_form);
    if (entered == text)
        return false;
    insertAsOneStep(m_edit, entered);
    return true;
}

bool OneLineInput::contextMenu(QEvent *event)
{
    // The edit's own menu, its paste going through paste() above. The paste
    // action is the one wired to the edit's paste slot (its text is
    // translated); Qt wires it by name or by member, as its version goes.
    QMenu *menu = m_edit->createStandardContextMenu();
    if (!menu)
        return false;
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste()))
            || QObject::disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, m_edit, [this] {
                if (!paste(QClipboard::Clipboard))
                    m_edit->paste();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    return true;
}

bool OneLineInput::drop(QEvent *event)
{
    auto *dropped = static_cast<QDropEvent *>(event);
    if (!dropped->mimeData()->hasText())
        return false;
    const QString text = dropped->mimeData()->text();
    const QString entered = enteredText(text, m_form);
    if (entered == text)
        return false;
    // The same drop with the text as the field takes it.
    QMimeData data;
    data.setText(entered);
    QDropEvent converted(dropped->position(), dropped->possibleActions(), &data, dropped->buttons(),
                         dropped->modifiers(), dropped->type());
    endUndoStep(m_edit); // a drop at the caret would join what was typed before it
    QCoreApplication::sendEvent(m_edit, &converted);
    dropped->setDropAction(converted.dropAction());
    dropped->setAccepted(converted.isAccepted());
    return true;
}

bool OneLineInput::typed(QEvent *event)
{
    if (m_form != EnteredForm::AsciiAlphaDigits)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString ascii = asciiAlphaDigits(key->text());
    if (ascii == key->text())
        return false;
    QKeyEvent converted(key->type(), key->key(), key->modifiers(), ascii, key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(m_edit, &converted);
    return true;
}

bool OneLineInput::inputMethod(QEvent *event)
{
    const auto *im = static_cast<QInputMethodEvent *>(event);
    const QString entered = enteredText(im->commitString(), m_form);
    if (entered == im->commitString())
        return false;
    // The input method's text as the field takes it; what it still composes
    // shows as it is until it is committed.
    QInputMethodEvent converted(im->preeditString(), im->attributes());
    converted.setCommitString(entered, im->replacementStart(), im->replacementLength());
    QCoreApplication::sendEvent(m_edit, &converted);
    return true;
}

} // namespace mirelo
