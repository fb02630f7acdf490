#pragma once
// The letter as plain data, for the batch tool, the fuzz targets and the tests.
// A multi-line field has no width here: its lines are its text lines.

#include "letter/LetterFields.h"

#include <QHash>

namespace mirelo {

class MemoryLetter : public LetterFields {
public:
    MemoryLetter();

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

    // Replaces a multi-line field's whole text, line breaks included (as typing would).
    void setMultiLineText(Field f, const QByteArray &text);
    QByteArray multiLineText(Field f) const;
    int caretPosition(Field f) const;

private:
    struct Slot {
        QByteArray text;           // single-line, pick-list edit part, multi-line whole text
        QList<QByteArray> items;   // pick list
        int chosen = -1;           // pick list: the chosen item
        QList<QByteArray> entries; // checked list
        QList<bool> marks;         // checked list: Unprinted
        QList<QByteArray> rows;    // multi-line: kept in step with text
        int caret = 0;             // multi-line
    };
    Slot &slot(Field f) { return m_slots[static_cast<int>(f)]; }
    const Slot &slot(Field f) const { return m_slots[static_cast<int>(f)]; }
    static QList<QByteArray> rowsOf(const QByteArray &text);

    QList<Slot> m_slots;
};

} // namespace mirelo
