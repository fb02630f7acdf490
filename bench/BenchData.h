#pragma once
// Inputs for the benchmarks, all made up here: a patient export of a chosen
// size and letters of a chosen number of lines, as CP932 bytes.

#include "MemoryLetter.h"

#include <QByteArray>
#include <QString>

namespace mirelo::bench {

// UTF-16 source text to CP932 bytes.
QByteArray sj(const char16_t *text);

// A patient export of about `bytes` bytes: the 24 lines of particulars, a
// disease section opened by "$", a prescription section opened by "%" whose
// groups are two drug lines and a usage line " ... b7日分", and a reference
// section opened by "&" naming every group once ("p<n>"). Every line is
// shorter than the export's 62-byte pieces.
QByteArray syntheticExport(qsizetype bytes);

// The demo clinic's export of patient `number` (examples/clinic/work/1/).
QByteArray demoExport(const char *number);

// A letter whose five lists together hold `lines` lines (diseases,
// prescriptions in groups of three, letter text, remarks and clinic address
// in equal parts) and every header field filled.
void fillLetter(MemoryLetter &letter, int lines);

} // namespace mirelo::bench
