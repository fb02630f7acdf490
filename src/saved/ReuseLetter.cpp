/*
 * Starts a letter from an earlier one: the listed fields come from the earlier letter, and
 * everything else stays as in today's.
 */
#include "saved/ReuseLetter.h"

namespace mirelo {

const QList<Field> &reusedFields()
{
    static const QList<Field> fields = {Field::ReferralHospital, Field::Department, Field::ReferralDoctor,
                                        Field::Purpose,          Field::LetterBody, Field::Remarks};
    return fields;
}

Letter reuseLetter(const Letter &today, const Letter &earlier)
{
    Letter out = today;
    for (const Field f : reusedFields()) {
        // Multi-line fields are held as rows, the others as one text.
        if (kindOf(f) == FieldKind::MultiLine)
            out.rows(f) = earlier.rows(f);
        else
            out.text(f) = earlier.text(f);
    }
    return out;
}

} // namespace mirelo
