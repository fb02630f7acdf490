#pragma once
// Inputs for the benchmarks, all made up here: a patient export of a chosen
// size and letters of a chosen number of lines, as CP932 bytes.

#include "support/ExportBuilder.h"
#include "letter/Letter.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

namespace mirelo::bench {

using test::sj;
using test::syntheticExport;

// The demo clinic's export of patient `number` (examples/clinic/work/1/).
QByteArray demoExport(const char *number);

// A letter whose five lists together hold `lines` lines (diseases,
// prescriptions in groups of three, letter text, remarks and clinic address
// in equal parts) and every header field filled.
Letter letterOfLines(int lines);

} // namespace mirelo::bench
