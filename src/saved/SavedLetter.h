#pragma once
// The saved-letter file: its path, its bytes, and reading it back.

#include "letter/Letter.h"
#include "letter/PieceReader.h"

#include <QByteArray>

namespace mirelo {

// The save folder: the work folder followed by savedLettersFolderName() (CP932).
QByteArray saveFolderPath(const QByteArray &workFolder);

// The save folder, separator, PatientNumber "-" month day ".mrl" (CP932).
QByteArray savedLetterPath(const QByteArray &workFolder, const QByteArray &patientNumber, int month, int day);

// The bytes of the saved letter for the letter as it stands: twelve header
// lines, the five sections, CR LF after every line.
QByteArray writeSavedLetter(const Letter &letter);

// Whether a line is one of the five section marker lines ("diag:" ...).
bool isSectionMarker(const QByteArray &line);

// The letter saved-letter content holds, every entry unticked, Age counted
// against `today` from the birth date when it reads as one. A list that would
// pass the reader's bound stops the reading with its error.
LetterRead readSavedLetter(const QByteArray &data, const QDate &today);

} // namespace mirelo
