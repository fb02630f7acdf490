#pragma once
// Birth dates in Japanese era form and the age they give on today's date.

#include <QDate>
#include "letter/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirelo {

struct BirthDate {
    int year = 0; // Western
    int month = 0;
    int day = 0;
};

// What line 10 of an export gives: the BirthDate text and the Age text.
struct ConvertedBirthDate {
    QByteArray birthDate; // 昭和63年5月12日
    QByteArray age;       // 21歳; empty when the era or a number is missing
    friend bool operator==(const ConvertedBirthDate &, const ConvertedBirthDate &) = default;
};

// Line 10 of an export ("s63 5 12", not empty) to the BirthDate text and the
// age on `today`; or the conversion error ("'6x' は数値ではありません") of an
// era year, month or day that is not an integer.
Result<ConvertedBirthDate> convertExportBirthDate(const QByteArray &line, const QDate &today);

// A BirthDate text as shown (昭和63年5月12日) back to the birth date; nothing
// when its year, month or day is not an integer (a date typed by hand).
std::optional<BirthDate> parseDisplayedBirthDate(const QByteArray &text);

// The era name (CP932) that parseDisplayedBirthDate takes a BirthDate text's
// base year from; empty when the text names no era, so that its era is not
// known.
QByteArray displayedEraName(const QByteArray &text);

// Whole years on `today`, followed by "歳" (CP932).
QByteArray ageText(const QDate &today, int birthYear, int birthMonth, int birthDay);

} // namespace mirelo
