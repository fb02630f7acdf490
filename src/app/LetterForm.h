#pragma once
// The main window's controls: built from the layout table (layout/WindowLayout.h),
// each named by its name of the layout (Edit1, ComboBox1 ...). The form shows
// a letter and gives back the letter the physician sees; it is the only code
// that knows the controls.
//
// Texts cross between the controls and the letter through the one CP932
// codec. What show() put in comes back byte for byte while the control still
// shows it, duplicate codes included (髙 as EE E0 stays EE E0); text the user
// typed or changed is encoded anew. A multi-line box gives its rows as it
// shows them, each paragraph cut where the box wraps it (layout/BoxRows.h).
//
// A character that CP932 cannot hold is marked in its field as it is typed
// (UnencodableMarks); letter() names every such character in the letter with
// its field, so the physician fixes them all in one round and nothing is
// printed or saved while one remains.

#include "layout/WindowLayout.h"
#include "letter/Letter.h"
#include "letter/Result.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace mirelo {

class LetterForm : public QObject {
    Q_OBJECT
public:
    // Builds every control and label of the layout table as a child of `window`.
    explicit LetterForm(QWidget *window);
    ~LetterForm() override;

    // The pick lists' suggestions; the texts shown stay as they are.
    void setPickLists(const PickLists &lists);
    // What the work-folder display (Edit6) shows; no field of the letter.
    void setWorkFolder(const QByteArray &workFolder);

    // Shows the fields `which` of `letter`: texts, entries with their ticks,
    // the rows of the multi-line fields, each box's caret at its start.
    void show(const Letter &letter, const QList<Field> &which = letterFields());

    // The letter the controls show now; or, when they hold characters CP932
    // cannot hold, the message that names every one of them with its field
    // (and row), and what to do about it.
    Result<Letter> letter() const;
    // The letter the controls show now, each character CP932 cannot hold
    // left out: what an import or an earlier letter's fields are read over,
    // as they replace some fields and leave the others as they are shown.
    Letter holdableLetter() const;
    // What the controls of the fields `which` show, as texts: a text, a
    // list's entries without their ticks, a box's whole text. Equal lists
    // mean an unchanged letter; neither rows nor bytes are made for them.
    QStringList shownTexts(const QList<Field> &which) const;
    // One field's text (single-line field or pick list) as bytes; nothing when
    // it holds a character CP932 cannot hold.
    std::optional<QByteArray> text(Field f) const;
    // The rows a multi-line box shows now, counted up to `enough`: exact
    // while there are fewer, else `enough`. Only the paragraphs that hold
    // them are laid out (a box's rows are kept until its text changes).
    int rowCount(Field f, int enough = std::numeric_limits<int>::max()) const;
    // Lays out the rows of at most `paragraphs` more paragraphs of the box,
    // so that a long text is counted in pieces between events; true once the
    // whole text is laid out.
    bool layOutRows(Field f, int paragraphs) const;

    // The control that shows a field, and the button of a command.
    QWidget *control(Field f) const;
    QPushButton *button(WindowCommand command) const;

signals:
    // The text of a multi-line box changed (its row count may have).
    void rowsChanged(Field f);

private:
    class Box;
    class Encoder;
    // The letter, each text encoded through `encoder`.
    Letter readLetter(Encoder &encoder) const;
    struct ShownText {
        QString shown;
        QByteArray bytes;
    };

    void build(QWidget *window);
    QLineEdit *lineEdit(Field f) const;
    QComboBox *pickList(Field f) const;
    QListWidget *checkedList(Field f) const;
    Box &box(Field f) const;

    QHash<int, QLineEdit *> m_edits;
    QHash<int, QComboBox *> m_pickLists;
    QHash<int, QListWidget *> m_checkedLists;
    QHash<int, std::shared_ptr<Box>> m_boxes;
    QHash<int, QPushButton *> m_buttons;
    QHash<int, ShownText> m_shownTexts; // single-line fields and pick lists, as show() put them
};

} // namespace mirelo
