#pragma once
// The record system's per-patient export file: locating it and reading it into
// the letter (patient particulars, birth date and age, diseases, prescriptions).

#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"
#include "letter/Result.h"
#include "letter/TextFile.h"
#include "letter/RunContext.h"

#include <QString>

namespace mirelo {

// The work folder, the first byte of the patient number, the directory separator,
// the whole patient number (CP932).
QByteArray patientExportPath(const QByteArray &workFolder, const QByteArray &patientNumber);

// Reads export content over `base`: the patient fields, ReferralHospital,
// Department, ReferralDoctor, Purpose and the four lists are replaced
// (importedFields()); PatientNumber too when `numberFromFirstLine` (the program
// was started with an export), from line 1. Input that ends the import (an
// empty line where a character is examined, a number that is not one, a group
// reference outside the gathered prescriptions, a list past its bound) gives
// its error with the letter as read up to that line.
LetterRead importExport(const QByteArray &data, const Letter &base, const QDate &today, bool numberFromFirstLine);

// The fields an import replaces, PatientNumber first (replaced only from line 1).
const QList<Field> &importedFields();

// The texts of the lines `lines` names in export content, counted as the
// import counts them (pieces of 62 bytes); a line the export does not reach
// gives an empty text. Read whatever the letter's import makes of the file.
ExtraExportTexts readExtraExportLines(const QByteArray &data, const ExtraExportLines &lines);

// An export read from a file: the letter (and the error that ended the
// import early), with the texts of the lines `extraLines` names.
struct ImportedExport {
    LetterRead read;
    ExtraExportTexts extras;
};
// The export at `path` read over `base`, or, when the file cannot be read,
// noExportMessage() with why as its cause.
Result<ImportedExport> importExportFile(const QString &path, const Letter &base, const QDate &today,
                                        bool numberFromFirstLine, const ExtraExportLines &extraLines = {});

// 新規: the export of `patientNumber` in the work folder of `state`, read
// over the letter shown (`base`), as the window and mirelo-batch --number
// read it. A number that would name anything but a file in its folder is an
// export that is not there.
Result<ImportedExport> importByNumber(const QByteArray &patientNumber, const RunContext &state, const Letter &base,
                                      const ExtraExportLines &extraLines);

// "当月診療の無いファイルです": the export could not be read.
QString noExportMessage();

// "ファイル名(患者番号)が入力されていません": 新規 with no patient number.
QString noPatientNumberError();

} // namespace mirelo
