#pragma once
// Everything a command works on: the letter's fields, the host that shows its
// messages, and the window's state.

#include "letter/Host.h"
#include "letter/LetterFields.h"
#include "letter/WindowState.h"

namespace mirelo {

struct LetterContext {
    LetterFields &fields;
    Host &host;
    WindowState &state;
};

} // namespace mirelo
