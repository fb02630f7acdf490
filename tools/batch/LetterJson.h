#pragma once
// The letter as JSON (UTF-8), field names as in the letter's field table.

#include "letter/Letter.h"
#include "letter/WindowState.h"

#include <QByteArray>

namespace mirelo::batch {

QByteArray letterJson(const Letter &letter, const PickLists &lists, const WindowState &state);

} // namespace mirelo::batch
