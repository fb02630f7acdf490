/*
 * Maps a field to fixed Japanese text for people to read, apart from the ASCII keys of
 * fieldName(), so rewording a caption leaves those keys unchanged.
 */
#include "letter/FieldCaption.h"

namespace mirelo {

QString fieldCaption(Field f)
{
    // Without a default, a compiler can warn when a new field has no caption.
    switch (f) {
    // This caption reads "file name", although the enumerator speaks of a patient number.
    case Field::PatientNumber: return QStringLiteral("ファイル名");
    case Field::PatientName: return QStringLiteral("患者氏名");
    case Field::Sex: return QStringLiteral("性別");
    case Field::Age: return QStringLiteral("年齢");
    case Field::BirthDate: return QStringLiteral("生年月日");
    case Field::Address: return QStringLiteral("住所");
    case Field::ReferralHospital: return QStringLiteral("紹介先");
    case Field::Department: return QStringLiteral("診療科");
    case Field::ReferralDoctor: return QStringLiteral("医師");
    case Field::LetterDate: return QStringLiteral("日付");
    case Field::Purpose: return QStringLiteral("紹介目的");
    case Field::Diseases: return QStringLiteral("病名");
    case Field::Prescriptions: return QStringLiteral("処方");
    case Field::LetterBody: return QStringLiteral("紹介文面");
    case Field::Remarks: return QStringLiteral("備考");
    case Field::ClinicAddress: return QStringLiteral("医院所在地、電話、Fax");
    case Field::ClinicName: return QStringLiteral("診療所名");
    case Field::PhysicianName: return QStringLiteral("医師氏名");
    case Field::WorkFolderDisplay: return QStringLiteral("qmxワークフォルダ");
    }
    // A value outside the enum gives a null QString, which also counts as empty.
    return QString();
}

} // namespace mirelo
