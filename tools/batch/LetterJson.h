#pragma once
// The letter as JSON (UTF-8), field names as in the letter's field table.

#include "Host.h"

#include <QByteArray>

namespace mirelo::batch {

QByteArray letterJson(const LetterFields &fields, const WindowState &state);

} // namespace mirelo::batch
