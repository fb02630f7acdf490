#pragma once
// The error model, in one place.
//
// - Input and file errors (a number that is not a number, an empty line where a
//   character is examined, a list index out of range, the import's own texts)
//   are LetterError exceptions carrying the exact text the user sees. They
//   travel up to the command boundary, runCommand, which shows them in the
//   error box; the fields written before the error keep their values.
// - Foreseen failures that let a command go on or stop quietly (a file that
//   cannot be opened, a folder that cannot be made) are message boxes shown
//   through Host::showMessage where they happen, not exceptions.
// - Something that may not parse and is not an error to the user returns
//   std::optional.
// - Programming errors (a field operation on the wrong kind of field, a page
//   object that does not exist) are assertions: Q_ASSERT_X in debug builds,
//   qFatal where going on would corrupt the letter. They are never shown to a
//   physician as an error box.

#include "letter/Host.h"

#include <functional>

namespace mirelo {

// Runs one command. A LetterError that escapes it is shown in the error box and
// the program goes on; no exception leaves this function (anything else is
// shown the same way, decoded as UTF-8, so a command never ends the program).
void runCommand(Host &host, const std::function<void()> &command);

} // namespace mirelo
