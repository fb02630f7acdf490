#pragma once
// The letter's two dates as calendar dates, in the forms a clinic writes
// them: Western (2024年6月3日, 2024/6/3) or era (令和6年6月3日, 令和元年5月1日,
// R6.6.3, Ｒ６．６．３), digits half or full width.

#include "ereferral/ReferralProblem.h"

#include <QDate>
#include <QString>
#include <optional>

namespace mirelo {

struct DateReading {
    QDate date; // valid when there is no problem
    std::optional<ReferralProblemKind> problem;
    friend bool operator==(const DateReading &, const DateReading &) = default;
};

// A date in one of these forms, blanks allowed between its parts:
// - era name (明治 大正 昭和 平成 令和, or M T S H R in either case) and year
//   (one or two digits, 元 for 1), then month and day, with 年月日 or with
//   "." "/" "-" between;
// - a four-digit year, then month and day, in the same two ways.
// `problem` is, in this order: `withoutEra` for a year of one to three
// digits without an era name (it may be any era); BirthDateOutsideEra for an
// era date outside its era (平成31年5月1日, 令和1年4月30日) or before 明治6年
// (the lunar calendar); `unreadable` for every other text that is no day of
// the calendar. An empty text is `unreadable` too: the caller tells it apart.
DateReading readLetterDate(const QString &text);
DateReading readBirthDate(const QString &text);

// The birth date read as readBirthDate() does, and refused
// (BirthDateAfterLetterDate) when it falls after the letter's date.
DateReading readBirthDate(const QString &text, const std::optional<QDate> &letterDate);

} // namespace mirelo
