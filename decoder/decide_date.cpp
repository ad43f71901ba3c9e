// Deciding dates: a code's fields to its fiscal year's first Saturday,
// the report's 365-day date and the exact date, and today from the clock.
#include "hdstamp/decide_date.h"

#include "hdstamp/calendar.h"

#include <array>
#include <climits>
#include <ctime>

namespace hdstamp {

namespace {

// [1, 7]: the day of July of the first Saturday of year.
int first_saturday_of_july(int year) noexcept
{
    int day = 1; // some day of July's first week is a Saturday
    while (day_of_week(7, day, year) != 6) {
        ++day;
    }
    return day;
}

} // namespace

manufacture_date decide_date(int year_field, int week_field, int day_field) noexcept
{
    manufacture_date date{};
    date.start_year = start_year_of(year_field);
    date.first_saturday = first_saturday_of_july(date.start_year);
    // [182, 189]: the day of the year of a day of early July, counted from
    // the day count of both days. (day_of_year gives the same, with a
    // Julian text that is no part of the report, and would bring printf's
    // formatter into the program for it.)
    const int n = static_cast<int>(days_from_civil(7, date.first_saturday, date.start_year) -
                                   days_from_civil(1, 1, date.start_year)) +
                  1;

    // |week_field| <= 99, n <= 189 and day_field is an int, so
    // |total| < 2^31 + 900: at most about 5.9 million fiscal years either
    // way, which int holds from any start year near 2000.
    const long long total = static_cast<long long>(week_field) * 7 + n + day_field;
    const long long years = detail::floor_div(total - 1, 365);
    const int day_number = static_cast<int>(detail::floor_mod(total - 1, 365)) + 1; // [1, 365]
    date.year = static_cast<int>(date.start_year + years);
    // A day number from 1 to 365 is in every year, so the call always
    // stores the month and day.
    static_cast<void>(date_from_day_of_year(&date.month, &date.day, day_number, date.year));
    return date;
}

namespace {

// The year fields cut_code reads, [-9, 99].
constexpr int lowest_year_field = -9;
constexpr int highest_year_field = 99;

// The day count of the first Saturday of July of start_year, from the
// weekday of July 1 (1970-01-01 was a Thursday).
constexpr long long first_saturday_count(int start_year) noexcept
{
    const long long july_first = days_from_civil(7, 1, start_year);
    const long long weekday = detail::floor_mod(july_first + 4, 7); // [0, 6], 0 = Sunday
    return july_first + (6 - weekday);
}

// The day count of each year field's fiscal year's first Saturday, worked
// out when the program is compiled: a list asks for one a million times.
constexpr std::array<long long, highest_year_field - lowest_year_field + 1> fiscal_saturdays = [] {
    std::array<long long, highest_year_field - lowest_year_field + 1> counts{};
    for (int field = lowest_year_field; field <= highest_year_field; ++field) {
        counts[static_cast<std::size_t>(field - lowest_year_field)] =
            first_saturday_count(start_year_of(field));
    }
    return counts;
}();

} // namespace

long long decide_day_count(int year_field, int week_field, int day_field) noexcept
{
    const long long saturday =
        fiscal_saturdays[static_cast<std::size_t>(year_field - lowest_year_field)];
    // |7 x week_field + day_field| < 2^31 + 700: the date is within about
    // 5.9 million years of the start year.
    return saturday + static_cast<long long>(week_field) * 7 + day_field;
}

exact_date date_from_day_count(long long days) noexcept
{
    exact_date date{};
    // From March 1900 to February 2100 every fourth year is a leap year and
    // no other: four years are 1461 days, counted from a March so that the
    // leap day ends them. Nearly every date a list asks for lies there, and
    // this is a third of the work of the general rule.
    constexpr long long march_1900 = days_from_civil(3, 1, 1900);
    constexpr long long march_2100 = days_from_civil(3, 1, 2100);
    constexpr long long four_years = 1461;
    if (days >= march_1900 && days < march_2100) {
        const long long z = days - march_1900;
        const long long in_four = z % four_years;                          // [0, 1460]
        const long long year_of_four = in_four < 1460 ? in_four / 365 : 3; // [0, 3]
        const long long day_of_year = in_four - 365 * year_of_four;        // [0, 365]
        const long long march_month = (5 * day_of_year + 2) / 153;         // [0, 11]
        const long long month = march_month < 10 ? march_month + 3 : march_month - 9;
        date.month = static_cast<int>(month);
        date.day = static_cast<int>(day_of_year - (153 * march_month + 2) / 5 + 1);
        date.year =
            static_cast<int>(1900 + 4 * (z / four_years) + year_of_four + (month <= 2 ? 1 : 0));
        return date;
    }
    // Within about 5.9 million years of 1968-2067, so civil_from_days
    // always succeeds.
    static_cast<void>(civil_from_days(days, &date.month, &date.day, &date.year));
    return date;
}

exact_date decide_exact_date(int year_field, int week_field, int day_field) noexcept
{
    return date_from_day_count(decide_day_count(year_field, week_field, day_field));
}

long long today_from_clock() noexcept
{
    return today_from_time(std::time(nullptr));
}

long long today_from_time(std::time_t now) noexcept
{
    if (now == static_cast<std::time_t>(-1)) {
        return LLONG_MAX;
    }
    // time_t counts seconds from 1970-01-01 UTC, leap seconds left out, on
    // every system the program is built for.
    constexpr long long seconds_a_day = 86400;
    return detail::floor_div(static_cast<long long>(now), seconds_a_day);
}

} // namespace hdstamp
