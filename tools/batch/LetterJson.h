#pragma once
// The letter as JSON (UTF-8), each field under its name (fieldName()).

#include "letter/Letter.h"
#include "letter/RunContext.h"

#include <QByteArray>

namespace mirelo::batch {

QByteArray letterJson(const Letter &letter, const PickLists &lists, const RunContext &state);

} // namespace mirelo::batch
