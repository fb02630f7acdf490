#pragma once
// Marks a character that CP932 cannot hold where it is typed or pasted, so the
// user learns of it in its field and not first when printing or saving: a
// one-line field's background turns red, the characters themselves are
// highlighted in a multi-line box, and the field's tool tip names them, each
// with what to do about it (UnholdableCharacters.h). The mark goes when the
// last such character is gone.
//
// A long text pasted or shown in a box is looked at in pieces of a few
// thousand characters: the first at once, the rest between events once the
// box has painted, so that a saved letter of ten thousand lines shows
// without waiting for the check.
//
// A one-line field (an edit or a pick list's edit part) shows about a dozen
// characters: while its text is wider than the field, its tool tip shows the
// whole text, after the note on characters it cannot hold where there is one.
// So does a box that does not wrap (the clinic's address) while one of its
// rows is wider than the box.

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace mirelo {

// The tool tip's note on the characters: a heading, then one line of advice
// for each character.
QString unholdableNote(const QString &characters);

class UnencodableMarks : public QObject {
public:
    // Watches the edit (of a single-line field or a pick list) or the box; the
    // control owns the marks.
    explicit UnencodableMarks(QLineEdit *edit);
    explicit UnencodableMarks(QPlainTextEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkEdit();
    void checkBox(int position, int added);
    void checkPiece();
    void markBox();
    void showMark(const QString &characters);
    void updateToolTip();

    QPointer<QLineEdit> m_edit;
    QPointer<QPlainTextEdit> m_box;
    QWidget *m_control;
    QPalette m_palette; // the control's own, restored when the mark goes
    QString m_toolTip;  // the control's own, shown when there is nothing to tell
    QString m_note;     // on the characters it cannot hold; empty when none
    // A box's text not yet looked at, [m_unchecked, m_uncheckedEnd); none
    // while m_unchecked is -1. The timer looks at it a piece at a time.
    int m_unchecked = -1;
    int m_uncheckedEnd = 0;
    QTimer m_rest;
    bool m_afterPaint = false; // m_rest starts once the box has painted
};

} // namespace mirelo
