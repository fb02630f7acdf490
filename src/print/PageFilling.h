#pragma once
// Filling the letter page from the letter. Each generation of the page runs
// fillPage just before drawing it: when the preview opens and again at every
// print from it.

#include "letter/Host.h"
#include "letter/LetterFields.h"
#include "print/LetterPage.h"

#include <optional>

namespace mirelo {

// Sets the field labels, the remarks and clinic-address boxes, empties the
// disease boxes and prescription columns and fills them anew. Reads the letter
// as it stands and never changes it; leaves the letter text box and the objects
// switched off alone. May show "病名多すぎます" and "処方が一部記載できません".
void fillPage(LetterPage &page, const LetterFields &letter, Host &host);

// The letter field an object of the page is filled from: the field labels,
// the disease boxes, the prescription columns, the letter text, remarks and
// clinic-address boxes. Nothing for the page's fixed texts and lines.
std::optional<Field> fieldShownBy(QByteArrayView object);

// Appends up to nine printable diseases to QRMemo1 to QRMemo3, three to a box;
// at the tenth printable one shows "病名多すぎます" and stops.
void distributeDiseases(const LetterFields &letter, LetterPage &page, Host &host);

} // namespace mirelo
