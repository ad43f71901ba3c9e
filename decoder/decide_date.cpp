#include "hdstamp/decide_date.h"

#include "hdstamp/calendar.h"

namespace hdstamp {

namespace {

struct rolled {
    int day_number; // [1, 365]
    int year;
};

// total = week * 7 + n + day with |week| <= 99, n <= 366 and day an int, so
// |total| < 2^31 + 1100: at most about 5.9 million fiscal years either way,
// which int holds from any fiscal year near 2000.
rolled roll_over(long long total, int year) noexcept
{
    long long years = (total - 1) / 365;
    if ((total - 1) % 365 < 0) {
        --years; // floor, not truncation, for totals below 1
    }
    return {static_cast<int>(total - years * 365), static_cast<int>(year + years)};
}

} // namespace

manufacture_date decide_date(int year_field, int week_field, int day_field) noexcept
{
    manufacture_date date{};
    date.fiscal_year = fiscal_year_of(year_field);
    date.first_saturday = 1; // some day of July's first week is a Saturday
    while (day_of_week(7, date.first_saturday, date.fiscal_year) != 6) {
        ++date.first_saturday;
    }
    int n = 0; // [182, 189]: a day of early July
    day_of_year(7, date.first_saturday, date.fiscal_year, &n, 0);

    const long long total = static_cast<long long>(week_field) * 7 + n + day_field;
    const rolled r = roll_over(total, date.fiscal_year);
    date.year = r.year;
    date_from_day_of_year(&date.month, &date.day, r.day_number, r.year);
    return date;
}

} // namespace hdstamp
