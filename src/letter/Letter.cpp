/*
 * Reaches the members of a letter and of the pick lists by Field value, and builds a fresh letter
 * from the clinic's settings. Each accessor, const or not, passes its own object to a template
 * whose switch picks the member, so both forms share one mapping. A field of the wrong kind ends
 * the program instead of yielding some other member.
 */
#include "letter/Letter.h"

#include "letter/TextCodec.h"

#include <QtGlobal>

namespace mirelo {
namespace {

// Letter::text(Field::Diseases), for example, stops with "Diseases is not a single-line or
// pick-list field". Because this never returns, the default branches of the accessors need no
// value to return.
[[noreturn]] void wrongKind(Field f, const char *kind)
{
    qFatal("%s is not a %s field", fieldName(f), kind);
}

// One accessor for the const and the mutable letter.
template <typename L> auto &textOf(L &letter, Field f)
{
    // All cases must return members of one type, since auto & is deduced from every return; a
    // const letter makes it a const reference.
    switch (f) {
    case Field::PatientNumber: return letter.patientNumber;
    case Field::PatientName: return letter.patientName;
    case Field::Sex: return letter.sex;
    case Field::Age: return letter.age;
    case Field::BirthDate: return letter.birthDate;
    case Field::Address: return letter.address;
    case Field::ReferralHospital: return letter.referralHospital;
    case Field::Department: return letter.department;
    case Field::ReferralDoctor: return letter.referralDoctor;
    case Field::LetterDate: return letter.letterDate;
    case Field::Purpose: return letter.purpose;
    case Field::ClinicName: return letter.clinicName;
    case Field::PhysicianName: return letter.physicianName;
    default: wrongKind(f, "single-line or pick-list");
    }
}

template <typename L> auto &entriesOf(L &letter, Field f)
{
    switch (f) {
    case Field::Diseases: return letter.diseases;
    case Field::Prescriptions: return letter.prescriptions;
    default: wrongKind(f, "checked-list");
    }
}

template <typename L> auto &rowsOf(L &letter, Field f)
{
    switch (f) {
    case Field::LetterBody: return letter.letterBody;
    case Field::Remarks: return letter.remarks;
    case Field::ClinicAddress: return letter.clinicAddress;
    default: wrongKind(f, "multi-line");
    }
}

template <typename P> auto &itemsOf(P &lists, Field f)
{
    // A new pick-list field needs a case here for its choices and one in textOf for the chosen
    // text.
    switch (f) {
    case Field::ReferralHospital: return lists.referralHospitals;
    case Field::Department: return lists.departments;
    case Field::ReferralDoctor: return lists.referralDoctors;
    case Field::Purpose: return lists.purposes;
    case Field::PhysicianName: return lists.physicianNames;
    default: wrongKind(f, "pick-list");
    }
}

} // namespace

const QByteArray &Letter::text(Field f) const
{
    return textOf(*this, f);
}
// The reference points into the letter itself: assigning through it changes the field, and it must
// not outlive the letter.
QByteArray &Letter::text(Field f)
{
    return textOf(*this, f);
}
const QList<Entry> &Letter::entries(Field f) const
{
    return entriesOf(*this, f);
}
QList<Entry> &Letter::entries(Field f)
{
    return entriesOf(*this, f);
}
const QList<QByteArray> &Letter::rows(Field f) const
{
    return rowsOf(*this, f);
}
QList<QByteArray> &Letter::rows(Field f)
{
    return rowsOf(*this, f);
}

QList<QByteArray> entryTexts(const QList<Entry> &entries)
{
    // Entries with empty or repeated texts are kept, so an index in the result is the same index
    // in the entries.
    QList<QByteArray> texts;
    texts.reserve(entries.size());
    for (const Entry &e : entries)
        texts.append(e.text);
    return texts;
}

const QList<QByteArray> &PickLists::items(Field f) const
{
    return itemsOf(*this, f);
}
QList<QByteArray> &PickLists::items(Field f)
{
    return itemsOf(*this, f);
}

PickLists PickLists::builtIn()
{
    PickLists lists;
    // Departments get six items, referral doctors one and purposes two; the hospitals and
    // physician names stay empty.
    for (Field f :
         {Field::ReferralHospital, Field::Department, Field::ReferralDoctor, Field::Purpose, Field::PhysicianName})
        lists.items(f) = designTimeItems(f);
    return lists;
}

Letter newLetter(const Clinic &clinic, const QDate &today)
{
    Letter letter;
    // The first hospital and the first physician of the settings are shown;
    // the other pick lists start with an empty text.
    letter.referralHospital = clinic.lists.referralHospitals.value(0);
    // value(0) gives an empty text when the list is empty, where at(0) would be out of range.
    letter.physicianName = clinic.lists.physicianNames.value(0);
    letter.clinicName = clinic.name;
    letter.clinicAddress = clinic.address;
    letter.letterDate = letterDateText(today);
    return letter;
}

// The year is Western and nothing is padded: 12 May 2024 gives 2024年5月12日.
QByteArray letterDateText(const QDate &d)
{
    return codec::encode(QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day())).value();
}

} // namespace mirelo
