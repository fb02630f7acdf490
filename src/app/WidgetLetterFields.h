#pragma once
// The letter's fields over the main window's controls. Texts cross between the
// controls and the letter logic through the one CP932 codec: what a command
// puts in comes back byte for byte, and a typed character that CP932 cannot
// hold makes reading that field raise an error instead of losing it.
//
// A multi-line box's lines are its displayed rows: each paragraph cut where the
// box wraps it at its current width and font. They are cached per box and
// recomputed only from the first paragraph that changed, so reading every line
// and appending lines one after another stay linear.

#include "LetterFields.h"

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
    QLineEdit *lineEdit(Field f) const;
    QComboBox *pickList(Field f) const;
    QListWidget *checkedList(Field f) const;
    BoxRows &rows(Field f) const;

    QHash<int, QPointer<QLineEdit>> m_edits;
    QHash<int, QPointer<QComboBox>> m_pickLists;
    QHash<int, QPointer<QListWidget>> m_checkedLists;
    QHash<int, std::shared_ptr<BoxRows>> m_boxes;
};

} // namespace mirelo
