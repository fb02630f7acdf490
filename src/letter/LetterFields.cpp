/*
 * Copies a letter between a Letter value and the LetterFields interface, whatever implements it.
 * Both directions let kindOf choose the calls, so texts, ticked entries and rows each go their own
 * way. The suggestions of the pick lists are not touched.
 */
#include "letter/LetterFields.h"

namespace mirelo {

QList<QByteArray> LetterFields::lines(Field f) const
{
    QList<QByteArray> out;
    const int n = lineCount(f);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(line(f, i));
    return out;
}

QList<QByteArray> LetterFields::entries(Field f) const
{
    QList<QByteArray> out;
    const int n = entryCount(f);
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(entry(f, i));
    return out;
}

Letter letterOf(const LetterFields &fields)
{
    Letter letter;
    for (Field f : letterFields()) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: letter.text(f) = fields.text(f); break;
        case FieldKind::CheckedList:
            for (int i = 0; i < fields.entryCount(f); ++i)
                letter.entries(f).append(Entry{fields.entry(f, i), fields.unprinted(f, i)});
            break;
        case FieldKind::MultiLine: letter.rows(f) = fields.lines(f); break;
        }
    }
    return letter;
}

void showLetter(LetterFields &fields, const Letter &letter, const QList<Field> &which)
{
    for (Field f : which) {
        switch (kindOf(f)) {
        case FieldKind::SingleLine:
        case FieldKind::PickList: fields.setText(f, letter.text(f)); break;
        case FieldKind::CheckedList: {
            // appendEntry adds at the end, so old entries must go first: otherwise they would
            // stay, and i, which counts the new entries from 0, would tick one of them.
            fields.clear(f);
            const QList<Entry> &entries = letter.entries(f);
            for (int i = 0; i < entries.size(); ++i) {
                fields.appendEntry(f, entries[i].text);
                // A fresh entry starts unticked, so only ticked ones need a call.
                if (entries[i].unprinted)
                    fields.setUnprinted(f, i, true);
            }
            break;
        }
        case FieldKind::MultiLine:
            fields.clear(f);
            // From the emptied box, rows a and b build up "a\nb\n", one break after each.
            for (const QByteArray &row : letter.rows(f))
                fields.appendLine(f, row);
            fields.caretToStart(f);
            break;
        }
    }
}

} // namespace mirelo
