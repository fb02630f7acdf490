#pragma once
// The check before a save: the saved-letter file has no escaping, so a header
// field of 510 bytes or more, a line break or an end-of-file byte inside a
// text, or a row that equals a section marker would read back as another
// letter. The export is deleted after a save, so such a letter is not written.

#include "letter/Letter.h"
#include "letter/Result.h"

#include <QString>

namespace mirelo {

// Writes the letter in memory, reads it back with the saved-letter reader and
// compares every field: all come back, or the message that names each field
// and row that would not, and what to change.
Result<void> checkReadsBack(const Letter &letter);

} // namespace mirelo
