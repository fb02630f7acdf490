#pragma once
// Filling the letter page from the letter. Each generation of the page runs
// fillPage just before drawing it: when the preview opens and again at every
// print from it.

#include "Host.h"
#include "LetterFields.h"
#include "LetterPage.h"

namespace mirelo {

// Sets the field labels, the remarks and clinic-address boxes, empties the
// disease boxes and prescription columns and fills them anew. Reads the letter
// as it stands and never changes it; leaves the letter text box and the objects
// switched off alone. May show "病名多すぎます" and "処方が一部記載できません".
void fillPage(LetterPage &page, const LetterFields &letter, Host &host);

// Appends up to nine printable diseases to QRMemo1 to QRMemo3, three to a box;
// at the tenth printable one shows "病名多すぎます" and stops.
void distributeDiseases(const LetterFields &letter, LetterPage &page, Host &host);

} // namespace mirelo
