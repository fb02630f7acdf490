#pragma once
// The fields of the referral letter and the operations the letter logic uses on
// them. This interface is all the logic knows of the letter: the main window
// implements it over its controls, MemoryLetter over plain data.
//
// All texts are CP932 bytes. Entries, lines and items are indexed from 0.

#include "letter/Field.h"
#include "letter/Letter.h"

#include <QByteArray>
#include <QList>

namespace mirelo {

class LetterFields {
public:
    virtual ~LetterFields() = default;

    // single-line text and pick list
    virtual QByteArray text(Field f) const = 0;
    virtual void setText(Field f, const QByteArray &text) = 0;

    // pick list: the shown text is untouched by appendItem and clearItems.
    virtual void appendItem(Field f, const QByteArray &item) = 0;
    virtual void clearItems(Field f) = 0;
    // Makes item 0 the chosen one, which puts its text into the edit part; does
    // nothing when item 0 is already the chosen one or there are no items.
    virtual void showItem0(Field f) = 0;
    virtual QList<QByteArray> items(Field f) const = 0;

    // checked list
    virtual int entryCount(Field f) const = 0;
    virtual QByteArray entry(Field f, int i) const = 0;
    virtual void appendEntry(Field f, const QByteArray &text) = 0; // Unprinted off
    virtual bool unprinted(Field f, int i) const = 0;
    virtual void setUnprinted(Field f, int i, bool on) = 0; // the user's tick

    // multi-line text: lines are the displayed rows; no empty last row.
    virtual int lineCount(Field f) const = 0;
    virtual QByteArray line(Field f, int i) const = 0;
    // When the box is empty or its text ends with a line break: text, then a
    // line break; otherwise a line break, then text.
    virtual void appendLine(Field f, const QByteArray &text) = 0;
    virtual void caretToStart(Field f) = 0;

    // checked list and multi-line text: remove every entry or line.
    virtual void clear(Field f) = 0;

    // Conveniences over the operations above.
    QList<QByteArray> lines(Field f) const;
    QList<QByteArray> entries(Field f) const;
};

// The letter the fields hold, and the letter's fields (`which`, or all of
// them) shown in the fields.
Letter letterOf(const LetterFields &fields);
void showLetter(LetterFields &fields, const Letter &letter, const QList<Field> &which = letterFields());

} // namespace mirelo
