#pragma once
// An earlier letter of the patient used for today's letter (今日の紹介状に使う):
// where it went and what it said come over; the patient, the diseases and
// prescriptions the import gave today, the letter date and the age stay.

#include "letter/Field.h"
#include "letter/Letter.h"

#include <QList>

namespace mirelo {

// The fields that come from the earlier letter: ReferralHospital, Department,
// ReferralDoctor, Purpose, LetterBody and Remarks.
const QList<Field> &reusedFields();

// `today` with the reused fields of `earlier`.
Letter reuseLetter(const Letter &today, const Letter &earlier);

} // namespace mirelo
