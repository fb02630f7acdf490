#pragma once
// The fields of the referral letter, as the window and every message name
// them: their kind, their name (the key of mirelo-batch's JSON) and the
// control that shows each.

#include <QByteArray>
#include <QList>

namespace mirelo {

enum class Field {
    PatientNumber,    // Edit1, single-line
    PatientName,      // Edit3, single-line
    Sex,              // Edit7, single-line
    Age,              // Edit8, single-line
    BirthDate,        // Edit4, single-line
    Address,          // Edit5, single-line
    ReferralHospital, // ComboBox1, pick list
    Department,       // ComboBox5, pick list
    ReferralDoctor,   // ComboBox3, pick list
    LetterDate,       // Edit2, single-line
    Purpose,          // ComboBox4, pick list
    Diseases,         // CheckListBox1, checked list
    Prescriptions,    // CheckListBox2, checked list
    LetterBody,       // Memo2, multi-line
    Remarks,          // Memo3, multi-line
    ClinicAddress,    // Memo1, multi-line
    ClinicName,       // Edit9, single-line
    PhysicianName,    // ComboBox2, pick list
    WorkFolderDisplay // Edit6, single-line; shows the work folder, not part of the letter
};

enum class FieldKind {
    SingleLine,
    PickList,
    CheckedList,
    MultiLine
};
FieldKind kindOf(Field f);
const char *fieldName(Field f); // "PatientNumber", ...

// The items a pick list holds when the window is built (CP932).
QList<QByteArray> designTimeItems(Field f);

// The eighteen fields of the letter, in the order Field declares them
// (WorkFolderDisplay, which is not part of the letter, left out).
const QList<Field> &letterFields();

} // namespace mirelo
