#pragma once
// The phrases (定型文) in the letter text box: inserted at the caret from the
// box's context menu, by Ctrl+1 to Ctrl+9 for the first nine, or from the
// menu Ctrl+T opens at the caret. An insertion is one undo step, and the row
// counter and the page limit count it as typed text. The selected text can
// be added as a phrase of the physician's own.

#include "settings/Phrases.h"

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace mirelo {

class PhraseMenu : public QObject {
    Q_OBJECT
public:
    // `tell` shows a message to the physician (a phrase that could not be
    // added, or where it was added).
    PhraseMenu(QPlainTextEdit *box, const Phrases &phrases, const QString &ownPath,
               std::function<void(const QString &)> tell);

    const Phrases &phrases() const { return m_phrases; }

    // Inserts phrase `index` of phrases().all() at the caret, in place of a
    // selection as typing would.
    void insert(qsizetype index);
    // Adds the selected text as the physician's own phrase.
    void addSelection();

    // The menu of the phrases, each with its number and shortcut, then the
    // entry that adds the selection.
    QMenu *phraseMenu(QWidget *parent);

    static QString menuTitle(); // "定型文"

private:
    void showContextMenu(const QPoint &position);
    void popUpAtCaret();

    QPlainTextEdit *m_box;
    Phrases m_phrases;
    QString m_ownPath;
    std::function<void(const QString &)> m_tell;
};

} // namespace mirelo
