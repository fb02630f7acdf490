#pragma once
// The letter's two dates as calendar dates: LetterDate in Western form and
// BirthDate in era form.

#include "ereferral/ReferralProblem.h"

#include <QByteArray>
#include <QDate>
#include <optional>

namespace mirelo {

// "2010年2月22日" (digits half or full width, blanks allowed around the
// numbers); none when it is not that form or not a day of the calendar.
std::optional<QDate> parseLetterDate(const QByteArray &letterDate);

struct BirthDateReading {
    QDate date; // valid when there is no problem
    std::optional<ReferralProblemKind> problem;
};

// A BirthDate text in era form, 明治 to 令和, as the window shows it
// (昭和63年5月12日). A date without an era name is refused, since its era is
// not known; so is one outside its era (平成31年5月1日, 令和1年4月30日), one
// that is no day of the calendar, and one after `letterDate` when that is
// known.
BirthDateReading readBirthDate(const QByteArray &birthDate, const std::optional<QDate> &letterDate);

} // namespace mirelo
