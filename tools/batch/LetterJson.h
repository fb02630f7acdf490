#pragma once
// The letter as JSON (UTF-8), field names as in the letter's field table.

#include "LetterFields.h"
#include "WindowState.h"

#include <QByteArray>

namespace mirelo::batch {

QByteArray letterJson(const LetterFields &fields, const WindowState &state);

} // namespace mirelo::batch
