#pragma once
// Everything a command works on: the letter's fields, the host that shows its
// messages, and the window's state.

#include "Host.h"
#include "LetterFields.h"
#include "WindowState.h"

namespace mirelo {

struct LetterContext {
    LetterFields &fields;
    Host &host;
    WindowState &state;
};

} // namespace mirelo
