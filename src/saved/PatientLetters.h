#pragma once
// A patient's letters in the save folder: every saved letter of the number,
// today's name and the dated names a letter is moved aside to.
//
// The folder's names are listed, but only the patient's own files are
// opened, so the list costs the same for a patient in a folder of any size.
// The names are parsed whole: "<number>-<month><day>.mrl" and the dated
// "<number>-<month><day>.<yyyyMMdd>.mrl" and "...<yyyyMMdd>-<n>.mrl", so
// that the letters of A-100 are not those of A, and 1001's are not 10012's.

#include <QDate>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace mirelo {

// What a saved letter's name says beyond the patient.
struct SavedLetterName {
    int monthDay = 0; // 35 for 5 March, 1231 for 31 December: month and day run together
    QDate moved;      // the day in a dated name; invalid in today's name
    friend bool operator==(const SavedLetterName &, const SavedLetterName &) = default;
};

// The file name parsed as a letter of the number whose file name is
// `numberName` (fileNameOfNumber(), decoded); nothing when it is no letter of
// that number.
std::optional<SavedLetterName> parseSavedLetterName(const QString &fileName, const QString &numberName);

struct EarlierLetter {
    QString path;     // native path
    QString fileName; // its name in the save folder
    // Why the letter could not be read, in words (a file that cannot be
    // opened, one cut short before its header's end, a reader's error): it
    // is listed all the same, with its name and the day it was saved.
    std::optional<QString> problem;
    bool readable() const { return !problem; }
    QByteArray letterDate; // CP932, as the letter holds them
    QByteArray referralHospital;
    QByteArray department;
    QByteArray purpose;
    QDateTime written; // when the file was last written
    QDate saved;       // the day in a dated name, else the day the file was last written
    // Filled by the list of ereferral/LetterHistory.h:
    QDate date;                      // what the list is ordered by: the letter date when it reads as one, else `saved`
    bool electronicReferral = false; // a document went with the letter
};

// The saved letters of `patientNumber` (CP932) in the save folder of
// `workFolder`, in the folder's order. A letter that cannot be read is
// listed as such and does not stop the list. An empty number, or a number
// that names no file, has none.
QList<EarlierLetter> patientLetters(const QByteArray &patientNumber, const QByteArray &workFolder);

// What the list shows of a letter, column by column: the date (the letter
// date, or the day it was saved when the letter cannot be read), the hospital
// and department, the purpose. In place of the hospital, a letter that cannot
// be read says so and why.
struct EarlierLetterTexts {
    QString date;
    QString hospital;
    QString department;
    QString purpose;
};
EarlierLetterTexts earlierLetterTexts(const EarlierLetter &letter);

} // namespace mirelo
