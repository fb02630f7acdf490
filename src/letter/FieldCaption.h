#pragma once
// The name a physician knows a field by: the caption of its label in the main
// window, shortened for the two checked lists. Messages that point at a field
// use it.

#include "letter/Field.h"

#include <QString>

namespace mirelo {

QString fieldCaption(Field f);

} // namespace mirelo
