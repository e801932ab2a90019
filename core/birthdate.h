#pragma once
// Reading a birth date by the user's regional short-date conventions: three numbers in
// the order the short-date pattern gives, separated by the regional date separator.

#include <optional>
#include <string_view>

namespace talviren {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of a short-date pattern: the first of the letters d, m, y (either case) in it
// gives day-month-year, month-day-year or year-month-day; none of them, day-month-year.
DateOrder dateOrderOf(std::string_view shortDatePattern);

// The order of day, month and year is decided by the first of the letters d, m, y (either
// case) in shortDatePattern: d gives day-month-year, m month-day-year, y year-month-day;
// a pattern with none of them reads day-month-year.
//
// Blanks in front of each number and of each separator are skipped; after the third number
// one more separator and any blanks may follow. A year of one or two digits lies in the
// hundred years that begin 50 years before currentYear. The result is a valid Gregorian
// date with the year from 1 to 9999; any other text gives nothing.
std::optional<CalendarDate> readDate(std::string_view text, std::string_view shortDatePattern,
                                     std::string_view separator, int currentYear);

// The date separator of a short-date pattern: its first character that is neither a
// letter nor a blank (UTF-8), or "/" when there is none.
std::string_view dateSeparatorOf(std::string_view shortDatePattern);

bool isLeapYear(int year);

} // namespace talviren
