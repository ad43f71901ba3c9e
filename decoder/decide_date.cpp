#include "hdstamp/decide_date.h"

#include "hdstamp/calendar.h"

namespace hdstamp {

manufacture_date decide_date(int year_field, int week_field, int day_field) noexcept
{
    manufacture_date date{};
    date.start_year = start_year_of(year_field);
    date.first_saturday = 1; // some day of July's first week is a Saturday
    while (day_of_week(7, date.first_saturday, date.start_year) != 6) {
        ++date.first_saturday;
    }
    int n = 0; // [182, 189]: a day of early July
    // July 1 to 7 is a valid date in every year, so the call always stores
    // n; its Julian text is not part of the report.
    static_cast<void>(day_of_year(7, date.first_saturday, date.start_year, &n, 0));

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

} // namespace hdstamp
