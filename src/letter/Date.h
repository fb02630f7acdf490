#pragma once
// A calendar date as three integers: the year in full Western form, the month
// and the day.

namespace mirelo {

struct Date {
    int year = 0;
    int month = 0; // 1-12
    int day = 0;   // 1-31
    friend bool operator==(const Date &, const Date &) = default;
};

} // namespace mirelo
