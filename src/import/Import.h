#pragma once
// The record system's per-patient export file: locating it and reading it into
// the letter (patient particulars, birth date and age, diseases, prescriptions).

#include "letter/LetterContext.h"

namespace mirelo {

// The work folder, the first byte of the patient number, the directory separator,
// the whole patient number (CP932).
QByteArray patientExportPath(const QByteArray &workFolder, const QByteArray &patientNumber);

// Imports the export file at `path` into the letter. A file that cannot be
// opened is reported in a message box and changes nothing (false). Input that
// ends the import raises LetterError after the fields written so far keep
// their values.
bool importPatientExport(LetterContext &ctx, const QString &path);

// The same on export-file content already read.
void importPatientExportData(LetterContext &ctx, const QByteArray &data);

// 新規: imports the export of the patient number the letter shows; true when
// the export was read into the letter. An empty number raises LetterError and
// changes nothing.
bool importByNumber(LetterContext &ctx);

} // namespace mirelo
