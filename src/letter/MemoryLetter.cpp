/*
 * Keeps each field's data in a Slot, indexed by the Field's number, and answers the LetterFields
 * calls from it. In a slot, marks runs parallel to entries, and rows holds the lines of a
 * multi-line text. setText does not rebuild rows, so multi-line content goes in through appendLine
 * or setMultiLineText.
 */
#include "letter/MemoryLetter.h"

#include "letter/LetterError.h"

namespace mirelo {

// slot() does no range check of its own, so a Field numbered above WorkFolderDisplay would need a
// larger list.
MemoryLetter::MemoryLetter() : m_slots(static_cast<int>(Field::WorkFolderDisplay) + 1)
{
    for (Field f : letterFields())
        slot(f).items = designTimeItems(f);
}

QByteArray MemoryLetter::text(Field f) const
{
    return slot(f).text;
}

void MemoryLetter::setText(Field f, const QByteArray &text)
{
    slot(f).text = text;
}

void MemoryLetter::appendItem(Field f, const QByteArray &item)
{
    slot(f).items.append(item);
}

void MemoryLetter::clearItems(Field f)
{
    slot(f).items.clear();
    // Without this reset, showItem0 would take a refilled list's item 0 as already chosen and
    // leave the old text.
    slot(f).chosen = -1;
}

void MemoryLetter::showItem0(Field f)
{
    Slot &s = slot(f);
    // setText leaves chosen alone, so once item 0 is chosen, a text set later survives another
    // showItem0.
    if (s.items.isEmpty() || s.chosen == 0)
        return;
    s.chosen = 0;
    s.text = s.items.first();
}

QList<QByteArray> MemoryLetter::items(Field f) const
{
    return slot(f).items;
}

int MemoryLetter::entryCount(Field f) const
{
    return int(slot(f).entries.size());
}

QByteArray MemoryLetter::entry(Field f, int i) const
{
    const Slot &s = slot(f);
    if (i < 0 || i >= s.entries.size())
        throw listIndexError(i);
    return s.entries[i];
}

void MemoryLetter::appendEntry(Field f, const QByteArray &text)
{
    slot(f).entries.append(text);
    // Added together with the entry, so that index i means the same entry in both lists.
    slot(f).marks.append(false);
}

bool MemoryLetter::unprinted(Field f, int i) const
{
    const Slot &s = slot(f);
    if (i < 0 || i >= s.marks.size())
        throw listIndexError(i);
    return s.marks[i];
}

void MemoryLetter::setUnprinted(Field f, int i, bool on)
{
    Slot &s = slot(f);
    if (i < 0 || i >= s.marks.size())
        throw listIndexError(i);
    s.marks[i] = on;
}

int MemoryLetter::lineCount(Field f) const
{
    return int(slot(f).rows.size());
}

QByteArray MemoryLetter::line(Field f, int i) const
{
    const Slot &s = slot(f);
    if (i < 0 || i >= s.rows.size())
        throw listIndexError(i);
    return s.rows[i];
}

void MemoryLetter::appendLine(Field f, const QByteArray &text)
{
    Slot &s = slot(f);
    // On an empty text, "a" gives "a\n" and then "b" gives "a\nb\n"; on "a" without a break, "b"
    // gives "a\nb".
    if (s.text.isEmpty() || s.text.endsWith('\n')) {
        s.text += text;
        s.text += '\n';
    } else {
        s.text += '\n';
        s.text += text;
    }
    // A text with breaks of its own makes several rows, so the whole text is split again.
    if (text.contains('\n'))
        s.rows = rowsOf(s.text);
    else
        s.rows.append(text);
}

void MemoryLetter::caretToStart(Field f)
{
    slot(f).caret = 0;
}

void MemoryLetter::clear(Field f)
{
    // The suggestions and the chosen item stay; clearItems removes those.
    Slot &s = slot(f);
    s.entries.clear();
    s.marks.clear();
    s.text.clear();
    s.rows.clear();
    s.caret = 0;
}

void MemoryLetter::setMultiLineText(Field f, const QByteArray &text)
{
    Slot &s = slot(f);
    s.text = text;
    s.rows = rowsOf(text);
    // The caret goes to the end and counts bytes, so a two-byte character counts as two.
    s.caret = int(text.size());
}

QByteArray MemoryLetter::multiLineText(Field f) const
{
    return slot(f).text;
}

int MemoryLetter::caretPosition(Field f) const
{
    return slot(f).caret;
}

QList<QByteArray> MemoryLetter::rowsOf(const QByteArray &text)
{
    QList<QByteArray> rows = text.split('\n');
    // "a\nb\n" splits into a, b and an empty piece, which is dropped. Only one goes: "a\n\n" keeps
    // a and an empty row, and an empty text has no rows.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace mirelo
