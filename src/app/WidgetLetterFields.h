#pragma once
// The letter's fields over the main window's controls. Texts cross between the
// controls and the letter logic through the one CP932 codec.
//
// What a command puts in comes back byte for byte while the control still
// shows it, duplicate codes included (髙 as EE E0 stays EE E0): the bytes and
// the text they decoded to are remembered per field, per pick-list item and
// per checked-list entry. Text the user typed or changed is encoded anew.
//
// A character that CP932 cannot hold is marked in its field as it is typed
// (UnencodableMarks); reading a field that holds one raises an error that
// names every such character in the letter with its field, so the user fixes
// them all in one round and nothing is printed or saved while one remains.
//
// A multi-line box's lines are its displayed rows: each paragraph cut where the
// box wraps it at its current width and font. They are cached per box and
// recomputed only from the first paragraph that changed, so reading every line
// and appending lines one after another stay linear.

#include "letter/LetterFields.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace mirelo {

class WidgetLetterFields : public LetterFields {
public:
    WidgetLetterFields();
    ~WidgetLetterFields() override;

    // Binds a field to the control that shows it; the kind of control must
    // match the field's kind.
    void bind(Field f, QLineEdit *edit);
    void bind(Field f, QComboBox *pickList);
    void bind(Field f, QListWidget *checkedList);
    void bind(Field f, QPlainTextEdit *box);

    QByteArray text(Field f) const override;
    void setText(Field f, const QByteArray &text) override;
    void appendItem(Field f, const QByteArray &item) override;
    void clearItems(Field f) override;
    void showItem0(Field f) override;
    QList<QByteArray> items(Field f) const override;
    int entryCount(Field f) const override;
    QByteArray entry(Field f, int i) const override;
    void appendEntry(Field f, const QByteArray &text) override;
    bool unprinted(Field f, int i) const override;
    void setUnprinted(Field f, int i, bool on) override;
    int lineCount(Field f) const override;
    QByteArray line(Field f, int i) const override;
    void appendLine(Field f, const QByteArray &text) override;
    void caretToStart(Field f) override;
    void clear(Field f) override;

    class BoxRows;

private:
    // The bytes a command put into a single-line field or a pick list's edit
    // part, and the text they showed as.
    struct CommandText {
        QString shown;
        QByteArray bytes;
    };

    QByteArray encoded(const QString &shown) const;
    [[noreturn]] void throwUnencodable() const;

    QLineEdit *lineEdit(Field f) const;
    QComboBox *pickList(Field f) const;
    QListWidget *checkedList(Field f) const;
    BoxRows &rows(Field f) const;

    QHash<int, QPointer<QLineEdit>> m_edits;
    QHash<int, QPointer<QComboBox>> m_pickLists;
    QHash<int, QPointer<QListWidget>> m_checkedLists;
    QHash<int, std::shared_ptr<BoxRows>> m_boxes;
    QHash<int, CommandText> m_commandTexts;
};

} // namespace mirelo
