#pragma once
// The saved-letter file: its path, its bytes, and reading it back.

#include "LetterContext.h"

#include <QByteArray>

namespace mirelo {

// The save folder: the work folder followed by the program's name (CP932).
QByteArray saveFolderPath(const QByteArray &workFolder);

// The save folder, separator, PatientNumber "-" month day ".mrl" (CP932).
QByteArray savedLetterPath(const QByteArray &workFolder, const QByteArray &patientNumber, int month, int day);

// The bytes of the saved letter for the letter as it stands: twelve header
// lines, the five sections, CR LF after every line.
QByteArray writeSavedLetter(const LetterFields &fields);

// Fills the (emptied) letter from saved-letter file content.
void readSavedLetter(const QByteArray &data, LetterContext &ctx);

} // namespace mirelo
