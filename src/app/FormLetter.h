#pragma once
// The letter the window shows, as the form reads it from its controls.

#include "letter/Letter.h"

#include <QString>

namespace mirelo {

struct FormLetter {
    Letter letter;
    // Empty, or the message that names every character CP932 cannot hold
    // with its field; `letter` then holds such a field's text without them,
    // and must not be printed or saved.
    QString unholdable;
    bool ok() const { return unholdable.isEmpty(); }
};

} // namespace mirelo
