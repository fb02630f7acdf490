#include "print/PrescriptionPacking.h"

namespace mirelo {
namespace {

constexpr int kColumnLines = 7;
constexpr int kColumnCount = 4;
constexpr int kLastEndSlot = kColumnLines * kColumnCount; // 28
constexpr int kOpenGroupSize = 999;                       // more than any room

// A usage line begins with an ASCII space; a full-width space does not count.
// An empty entry has no first byte and is taken for a drug line.
bool isClosing(const QByteArray &text)
{
    return !text.isEmpty() && text.at(0) == ' ';
}

// The printable entries from `first` up to and including the first printable
// closing entry; without one the group runs to the end of the list and is open.
struct PrintGroup {
    int last = 0; // index of its last entry in the list
    int size = 0; // printable entries
    bool open = false;
};

PrintGroup groupAt(const QList<Entry> &entries, int first)
{
    PrintGroup g;
    for (int k = first; k < entries.size(); ++k) {
        if (entries.at(k).unprinted)
            continue;
        ++g.size;
        g.last = k;
        if (isClosing(entries.at(k).text))
            return g;
    }
    g.last = int(entries.size()) - 1;
    g.open = true;
    return g;
}

} // namespace

PackedColumns packColumns(const QList<Entry> &entries)
{
    PackedColumns out;
    std::array<int, kColumnCount> freeLines{}; // room left behind in each column
    int slot = 0;                              // line slots used, 0 to 28; column c holds 7(c-1) to 7c-1
    bool moved = false;                        // a group has just moved on, or the fourth column is passed
    bool measured = false;                     // a measured group that fits is being placed

    int i = 0;
    while (i < entries.size()) {
        const Entry &e = entries.at(i);
        if (e.unprinted) {
            ++i;
            continue;
        }

        if (slot == kLastEndSlot && moved) {
            // Second chance: the leftmost column with room enough for the whole group.
            const PrintGroup g = groupAt(entries, i);
            int target = -1;
            for (int c = 0; c < kColumnCount && target < 0; ++c)
                if (freeLines[c] >= g.size)
                    target = c;
            if (target >= 0) {
                for (int k = i; k <= g.last; ++k)
                    if (!entries.at(k).unprinted)
                        out.columns[target].append(entries.at(k).text);
                freeLines[target] -= g.size;
            } else {
                ++out.unplaced;
            }
            i = g.last + 1;
            continue;
        }

        int column;
        if (moved) {
            column = slot / kColumnLines; // the column after the one just left
            moved = false;
        } else {
            // At an end slot the column is the one that has just filled.
            column = (slot > 0 && slot % kColumnLines == 0) ? slot / kColumnLines - 1 : slot / kColumnLines;
        }
        const int endSlot = (column + 1) * kColumnLines;
        const bool closing = isClosing(e.text);

        if (!closing && !measured) {
            const PrintGroup g = groupAt(entries, i);
            const int size = g.open ? kOpenGroupSize : g.size;
            measured = true;
            const int room = endSlot - slot;
            if (size > room) {
                freeLines[column] = room;
                slot = endSlot;
                moved = true;
                measured = false;
                continue; // the same entry again, in the next column or the second chance
            }
        } else if (closing && !measured && slot == endSlot) {
            // A usage line on its own (its drug lines all unprinted) that finds its
            // column full moves on like a group that does not fit, rather than
            // becoming an eighth line that would not be drawn.
            freeLines[column] = 0;
            moved = true;
            continue;
        }

        out.columns[column].append(e.text);
        ++slot;
        if (closing)
            measured = false;
        ++i;
    }
    return out;
}

bool packPrescriptions(const Letter &letter, LetterPage &page)
{
    const PackedColumns packed = packColumns(letter.prescriptions);
    for (int c = 0; c < kColumnCount; ++c)
        for (const QByteArray &line : packed.columns[c])
            page.appendLine(page::PrescriptionColumns[c], line);
    return packed.unplaced == 0;
}

QString prescriptionsLeftOutMessage()
{
    return QStringLiteral("処方が一部記載できません");
}

} // namespace mirelo
