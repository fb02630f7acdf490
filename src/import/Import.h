#pragma once
// The record system's per-patient export file: locating it and reading it into
// the letter (patient particulars, birth date and age, diseases, prescriptions).

#include "letter/ExtraExportLines.h"
#include "letter/Letter.h"
#include "letter/TextFile.h"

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
LetterRead importExport(const QByteArray &data, const Letter &base, const Date &today, bool numberFromFirstLine);

// The fields an import replaces, PatientNumber first (replaced only from line 1).
const QList<Field> &importedFields();

// The texts of the lines `lines` names in export content, counted as the
// import counts them (pieces of 62 bytes); a line the export does not reach
// gives an empty text. Read whatever the letter's import makes of the file.
ExtraExportTexts readExtraExportLines(const QByteArray &data, const ExtraExportLines &lines);

// An export read from a file, or the reason it could not be read (the letter
// is then `base`), with the texts of the lines `extraLines` names.
struct ImportOutcome {
    ReadFailure failure = ReadFailure::None;
    LetterRead read;
    ExtraExportTexts extras;
};
ImportOutcome importExportFile(const QString &path, const Letter &base, const Date &today, bool numberFromFirstLine,
                               const ExtraExportLines &extraLines = {});

// 新規: the export of `patientNumber` in the work folder. A number that would
// name anything but a file in its folder is an export that is not there.
ImportOutcome importByNumber(const QByteArray &patientNumber, const QByteArray &workFolder, const Letter &base,
                             const Date &today, bool numberFromFirstLine, const ExtraExportLines &extraLines = {});

// "当月診療の無いファイルです": the export could not be read.
QString noExportMessage();

// "ファイル名(患者番号)が入力されていません": 新規 with no patient number.
QString noPatientNumberError();

} // namespace mirelo
