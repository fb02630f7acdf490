#pragma once
// Packing the printable prescriptions into the four columns of the letter page,
// seven lines each. A prescription is its drug lines followed by one usage line
// that begins with an ASCII space; it is never split over two columns. A
// prescription that does not fit in the room left in a column moves on to the
// next; past the fourth column it gets a second chance in the leftmost column
// with enough room left behind, or is left out whole.

#include "letter/Letter.h"
#include "print/LetterPage.h"

#include <QByteArray>
#include <QList>

#include <array>

namespace mirelo {

struct PackedColumns {
    std::array<QList<QByteArray>, 4> columns; // left to right
    int unplaced = 0;                         // prescriptions left out
};

// The packing itself, on a plain list.
PackedColumns packColumns(const QList<Entry> &entries);

// Appends the printable Prescriptions to QRMemo5 to QRMemo8 (emptied by the
// caller); false when a prescription was left out.
[[nodiscard]] bool packPrescriptions(const Letter &letter, LetterPage &page);

// "処方が一部記載できません": a prescription did not fit on the page.
QString prescriptionsLeftOutMessage();

} // namespace mirelo
