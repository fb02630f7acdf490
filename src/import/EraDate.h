#pragma once
// Birth dates in Japanese era form and the age they give on today's date.

#include "LetterContext.h"

#include <QByteArray>
#include <optional>

namespace mirelo {

struct BirthDate {
    int year = 0; // Western
    int month = 0;
    int day = 0;
};

// Line 10 of an export ("s63 5 12") to the BirthDate text (昭和63年5月12日) and Age.
void convertExportBirthDate(LetterContext &ctx, const QByteArray &line);

// A BirthDate text as shown (昭和63年5月12日) back to the birth date; nothing
// when its year, month or day is not an integer (a date typed by hand).
std::optional<BirthDate> parseDisplayedBirthDate(const QByteArray &text);

// Whole years on `today`, followed by "歳" (CP932).
QByteArray ageText(const Date &today, int birthYear, int birthMonth, int birthDay);

} // namespace mirelo
