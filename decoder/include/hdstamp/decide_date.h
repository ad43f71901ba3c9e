// Deciding the date: from the three fields of a code to the fiscal year,
// its first Saturday and the manufacture date. No output; the report
// prints what this decides.
#ifndef HDSTAMP_DECIDE_DATE_H
#define HDSTAMP_DECIDE_DATE_H

#include <ctime>

namespace hdstamp {

struct manufacture_date {
    // [1968, 2067]: the calendar year in whose July the fiscal year starts,
    // one before the year the code names (fiscal 05 starts in 2004).
    int start_year;
    int first_saturday; // [1, 7]: the day of July of its first Saturday
    int month;          // [1, 12]
    int day;            // [1, 31]
    int year;           // start_year moved by whole 365-day fiscal years
};

// The calendar year in whose July the fiscal year of year_field starts.
// Two-digit years 69 to 99 are fiscal 1969 to 1999, the usual window for
// two-digit years (POSIX strptime's %y): labels were printed from the 1990s
// on. Every other value, one digit, 00 to 68 and negative ones, counts
// from 2000. Takes year_field in [-9, 99], as cut_code reads it; the result
// is then in [1968, 2067].
constexpr int start_year_of(int year_field) noexcept
{
    return year_field >= 69 && year_field <= 99 ? year_field + 1899 : year_field + 1999;
}

// The date week_field weeks and day_field days after the first Saturday of
// July of start_year_of(year_field). Fiscal years are counted as 365 days
// each, leap years too (the report warns of the day this can cost), so a
// day number outside 1..365 moves whole fiscal years at once.
//
// Takes the fields as cut_code reads them: year_field and week_field in
// [-9, 99], day_field any int. The result year is then within about 5.9
// million years of the start year either way.
[[nodiscard]] manufacture_date decide_date(int year_field, int week_field, int day_field) noexcept;

struct exact_date {
    int month; // [1, 12]
    int day;   // [1, 31]
    int year;  // within about 5.9 million years of the start year
};

// The date the code names on the real calendar: the first Saturday of
// July of start_year_of(year_field), plus 7 x week_field + day_field days,
// leap days counted. Takes the fields as cut_code reads them.
[[nodiscard]] exact_date decide_exact_date(int year_field, int week_field, int day_field) noexcept;

// The day count from 1970-01-01 (days_from_civil's) of the date the code
// names on the real calendar, as decide_exact_date gives it.
[[nodiscard]] long long decide_day_count(int year_field, int week_field, int day_field) noexcept;

// The date of a day count from 1970-01-01 that decide_day_count gave.
[[nodiscard]] exact_date date_from_day_count(long long days) noexcept;

// Today as a day count from 1970-01-01 (days_from_civil's), by the
// system's clock in UTC; the largest long long where the clock cannot be
// read, so that no date is then still to come. Read once, by the entry.
[[nodiscard]] long long today_from_clock() noexcept;

// Today as today_from_clock gives it for what std::time said: (time_t)-1
// where the clock cannot be read.
[[nodiscard]] long long today_from_time(std::time_t now) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_DECIDE_DATE_H
