/*
 * Answers fixed questions about a letter field: its kind, its key as text and the items its list
 * starts with. Letter.cpp builds on these answers: its accessors put the key into the message for
 * a field asked for in the wrong form, and PickLists::builtIn fills its lists from the starting
 * items. Nothing here holds state that changes, so the calls may come in any order.
 */
#include "letter/Field.h"

#include "letter/TextCodec.h"

#include <QStringList>

namespace mirelo {

// A new enumerator that is not listed here counts as SingleLine without any warning. The groups
// have to agree with the accessors in Letter.cpp: single-line and pick-list fields go through
// Letter::text, checked lists through entries, multi-line fields through rows. WorkFolderDisplay
// is the exception: SingleLine here, but Letter::text refuses it.
FieldKind kindOf(Field f)
{
    switch (f) {
    case Field::ReferralHospital:
    case Field::Department:
    case Field::ReferralDoctor:
    case Field::Purpose:
    case Field::PhysicianName: return FieldKind::PickList;
    case Field::Diseases:
    case Field::Prescriptions: return FieldKind::CheckedList;
    case Field::LetterBody:
    case Field::Remarks:
    case Field::ClinicAddress: return FieldKind::MultiLine;
    default: return FieldKind::SingleLine;
    }
}

const char *fieldName(Field f)
{
    switch (f) {
    case Field::PatientNumber: return "PatientNumber";
    case Field::PatientName: return "PatientName";
    case Field::Sex: return "Sex";
    case Field::Age: return "Age";
    case Field::BirthDate: return "BirthDate";
    case Field::Address: return "Address";
    case Field::ReferralHospital: return "ReferralHospital";
    case Field::Department: return "Department";
    case Field::ReferralDoctor: return "ReferralDoctor";
    case Field::LetterDate: return "LetterDate";
    case Field::Purpose: return "Purpose";
    case Field::Diseases: return "Diseases";
    case Field::Prescriptions: return "Prescriptions";
    case Field::LetterBody: return "LetterBody";
    case Field::Remarks: return "Remarks";
    case Field::ClinicAddress: return "ClinicAddress";
    case Field::ClinicName: return "ClinicName";
    case Field::PhysicianName: return "PhysicianName";
    case Field::WorkFolderDisplay: return "WorkFolderDisplay";
    }
    // Reached only by a value that is no enumerator. The switch has no default, so a compiler that
    // checks enum switches can point out a new field left without a name.
    return "";
}

const QList<Field> &letterFields()
{
    static const QList<Field> all = {Field::PatientNumber,
                                     Field::PatientName,
                                     Field::Sex,
                                     Field::Age,
                                     Field::BirthDate,
                                     Field::Address,
                                     Field::ReferralHospital,
                                     Field::Department,
                                     Field::ReferralDoctor,
                                     Field::LetterDate,
                                     Field::Purpose,
                                     Field::Diseases,
                                     Field::Prescriptions,
                                     Field::LetterBody,
                                     Field::Remarks,
                                     Field::ClinicAddress,
                                     Field::ClinicName,
                                     Field::PhysicianName};
    return all;
}

QList<QByteArray> designTimeItems(Field f)
{
    QStringList texts;
    switch (f) {
    case Field::Department:
        texts = {QStringLiteral("内科"),       QStringLiteral("外科"),     QStringLiteral("整形外科"),
                 QStringLiteral("脳神経外科"), QStringLiteral("産婦人科"), QStringLiteral("神経内科")};
        break;
    case Field::ReferralDoctor: texts = {QStringLiteral("主治医先生")}; break;
    case Field::Purpose:
        texts = {QStringLiteral("御高診お願い致します"), QStringLiteral("御加療お願い致します")};
        break;
    // ReferralHospital and PhysicianName come here although they are pick lists, and get an empty
    // list like the fields of other kinds.
    default: break;
    }
    QList<QByteArray> items;
    for (const QString &t : texts)
        items.append(codec::encode(t).value());
    return items;
}

} // namespace mirelo
