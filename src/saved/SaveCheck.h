#pragma once
// The check before a save: the saved-letter file has no escaping, so a header
// field of 510 bytes or more, a line break or an end-of-file byte inside a
// text, or a row that equals a section marker would read back as another
// letter. The export is deleted after a save, so such a letter is not written.

#include "letter/Letter.h"

#include <QString>

namespace mirelo {

// Writes the letter in memory, reads it back with the saved-letter reader and
// compares every field. Gives an empty text when all come back; otherwise the
// message that names each field and row that would not, and what to change.
QString savedLetterProblems(const Letter &letter);

} // namespace mirelo
