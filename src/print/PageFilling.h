#pragma once
// Filling the letter page from the letter. Each generation of the page runs
// fillPage just before drawing it: when the preview opens and again at every
// print from it.

#include "letter/Letter.h"
#include "print/LetterPage.h"

#include <QStringList>

#include <optional>

namespace mirelo {

// Sets the field labels, the remarks and clinic-address boxes, empties the
// disease boxes and prescription columns and fills them anew; leaves the
// letter text box and the objects switched off alone. Gives the messages the
// physician is to see: tooManyDiseasesMessage(), prescriptionsLeftOutMessage().
[[nodiscard]] QStringList fillPage(LetterPage &page, const Letter &letter);

// "病名多すぎます": more printable diseases than the page's boxes hold.
QString tooManyDiseasesMessage();

// The letter field an object of the page is filled from: the field labels,
// the disease boxes, the prescription columns, the letter text, remarks and
// clinic-address boxes. Nothing for the page's fixed texts and lines.
std::optional<Field> fieldShownBy(QByteArrayView object);

// Appends up to nine printable diseases to QRMemo1 to QRMemo3, three to a box;
// false when there are more, which are left out.
[[nodiscard]] bool distributeDiseases(const Letter &letter, LetterPage &page);

} // namespace mirelo
