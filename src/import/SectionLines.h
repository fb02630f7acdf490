#pragma once
// Lines from 25 on of the export: the disease, prescription and reference
// sections, opened by lines marked "$", "%" and "&".

#include "import/ImportState.h"
#include "letter/Letter.h"

namespace mirelo {

// Handles one line numbered state.lineNumber: cuts its markers, then adds a
// disease, gathers a prescription or copies a prescription group into
// Prescriptions. Raises LetterError for a line with nothing after its markers,
// an empty gathered entry reached by a copy, and a group index outside the
// gathered list.
void handleSectionLine(Letter &letter, ImportState &state, QByteArray text);

// The cleaning of one disease line and of one prescription line.
QByteArray cleanDiseaseLine(const QByteArray &text);
QByteArray cleanPrescriptionLine(const QByteArray &text);

} // namespace mirelo
