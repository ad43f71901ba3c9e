// Gregorian calendar arithmetic on dates given as (month, day, year).
//
// Every routine takes plain ints in the order month, day, year; months run
// 1 (January) to 12 (December), days start at 1 and years are written in
// full (2004). Results beyond the first come back through out-parameters.
// No routine overflows, whatever ints the caller passes; each returns for
// every argument but day_of_year, which ends the process for a day beyond
// its month, as its contract says.
#ifndef HDSTAMP_CALENDAR_H
#define HDSTAMP_CALENDAR_H

#include <cstddef>

namespace hdstamp {

// Month lengths: row 0 for common years, row 1 for leap years. Column 0 is a
// zero so that a month number 1..12 indexes its own length.
inline constexpr int days_in_month[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Returns 1 for a Gregorian leap year and 0 otherwise, so the result indexes
// a row of days_in_month. Negative years follow the same rule (-4 and 0 are
// leap years, -100 is not); the remainders cannot overflow for any int.
constexpr int is_leap_year(int year) noexcept
{
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

namespace detail {

// Division rounding toward negative infinity; divisor > 0.
constexpr long long floor_div(long long a, long long b) noexcept
{
    return (a >= 0 ? a : a - (b - 1)) / b;
}

// Remainder matching floor_div, in [0, b) for b > 0.
constexpr long long floor_mod(long long a, long long b) noexcept
{
    return a - floor_div(a, b) * b;
}

} // namespace detail

// Days from 1970-01-01 to the proleptic Gregorian date month/day/year:
// negative before it. Takes any int year, month in [1, 12] and day in
// [1, 31]; a day past the end of its month counts on into the next
// (February 30 is March 1 or 2). The result then lies within about
// +-7.9e11, which long long holds many times over.
//
// Howard Hinnant's days_from_civil: years counted from March, so that the
// leap day ends the year, in 400-year eras of 146097 days.
[[nodiscard]] constexpr long long days_from_civil(int month, int day, int year) noexcept
{
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0); // year from March
    const long long era = detail::floor_div(y, 400);
    const long long year_of_era = y - era * 400;                             // [0, 399]
    const long long march_month = month > 2 ? month - 3 : month + 9;         // [0, 11]
    const long long day_of_era_year = (153 * march_month + 2) / 5 + day - 1; // [0, 366]
    const long long day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_era_year; // [0, 146097]
    return era * 146097 + day_of_era - 719468;
}

// The proleptic Gregorian date days after 1970-01-01 (before it when
// negative), stored through month_out, day_out and year_out (all
// non-null). Returns 0, or -1 and stores nothing when the year would not
// fit an int: days must lie in
// [days_from_civil(1, 1, INT_MIN), days_from_civil(12, 31, INT_MAX)].
//
// Howard Hinnant's civil_from_days, the inverse of days_from_civil.
[[nodiscard]] constexpr int civil_from_days(long long days, int* month_out, int* day_out,
                                            int* year_out) noexcept
{
    constexpr long long int_min = -2147483647LL - 1;
    constexpr long long int_max = 2147483647LL;
    // The bounds of days_from_civil over int years, written out so that no
    // sum below can leave long long.
    if (days < days_from_civil(1, 1, static_cast<int>(int_min)) ||
        days > days_from_civil(12, 31, static_cast<int>(int_max))) {
        return -1;
    }
    const long long z = days + 719468; // days from 0000-03-01
    const long long era = detail::floor_div(z, 146097);
    const long long day_of_era = z - era * 146097; // [0, 146096]
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) /
        365; // [0, 399]
    const long long day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);   // [0, 365]
    const long long march_month = (5 * day_of_year + 2) / 153;                    // [0, 11]
    const long long day = day_of_year - (153 * march_month + 2) / 5 + 1;          // [1, 31]
    const long long month = march_month < 10 ? march_month + 3 : march_month - 9; // [1, 12]
    const long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0); // an int, by the check
    *month_out = static_cast<int>(month);
    *day_out = static_cast<int>(day);
    *year_out = static_cast<int>(year);
    return 0;
}

// Weekday of the proleptic Gregorian date month/day/year:
// 0 = Sunday ... 6 = Saturday, for every int year.
// Returns -1 when month is outside 1..12, else -2 when day > 31.
// Days below 1 are accepted and count back from the 1st: day 0 is the last
// day of the previous month, day -6 a week before that.
//
// Zeller's congruence, evaluated in 64 bits with floor division so that
// negative years (and January/February of year 0, which count as months
// 13 and 14 of year -1) give true weekdays rather than truncated ones.
[[nodiscard]] constexpr int day_of_week(int month, int day, int year) noexcept
{
    if (month < 1 || month > 12) {
        return -1;
    }
    if (day > 31) {
        return -2;
    }
    long long m = month; // [1, 12]
    long long y = year;  // [INT_MIN, INT_MAX]
    if (m < 3) {
        m += 12; // [13, 14]
        y -= 1;  // [INT_MIN - 1, INT_MAX - 1]
    }
    const long long k = detail::floor_mod(y, 100); // [0, 99]
    const long long j = detail::floor_div(y, 100); // about +-2.2e7
    // |h| stays below 2^32: day is an int and the rest is below 1e8.
    const long long h = day + (26 * (m + 1)) / 10 + k + k / 4 + detail::floor_div(j, 4) - 2 * j;
    const long long r = detail::floor_mod(h, 7); // [0, 6], 0 = Saturday
    return r == 0 ? 6 : static_cast<int>(r - 1);
}

// Turns day number n (1 = January 1) of year into month and day.
// Returns 0 and stores through month_out and day_out (both non-null) when
// 1 <= n <= length of that year (365 or 366); otherwise returns -1 and
// stores nothing.
[[nodiscard]] constexpr int date_from_day_of_year(int* month_out, int* day_out, int n,
                                                  int year) noexcept
{
    const int leap = is_leap_year(year);
    if (n < 1 || n > 365 + leap) {
        return -1;
    }
    int m = 1;                           // [1, 12]
    while (n > days_in_month[leap][m]) { // n stays in [1, 366]
        n -= days_in_month[leap][m];
        ++m;
    }
    *month_out = m;
    *day_out = n; // [1, days_in_month[leap][m]]
    return 0;
}

// The text buffer of day_of_year: every call empties it, writes its text
// there and returns it, so a text must be copied to outlive the next call.
// It has static storage: there is nothing to allocate and nothing to fail.
// Far wider than any text, it always holds its terminator.
inline constexpr std::size_t julian_text_size = 40;
extern char julian_text[julian_text_size];

// Day number of month/day/year within its year, stored through
// day_number_out (non-null), and the same rendered as a Julian date text:
//   format 0: "DDD"      (3 characters)
//   format 2: "YYDDD"    (5; YY is year % 100 up to 1999, year % 2000 after)
//   format 4: "YYYYDDD"  (7)
//   any other format: the empty text.
// The text is cut at those widths, so an unusual year never lengthens it.
//
// Returns julian_text, which the next call overwrites. Returns a null
// pointer and stores nothing when month is outside 1..12 or day > 31. Days
// below 1 count back from the 1st as in day_of_week.
//
// A day beyond the length of its month (February 29, 2005) is fatal: the
// line "M/D/Y is not a valid date" goes to standard output and the process
// exits with status 1.
//
// The program itself calls none of this (the report counts days with
// days_from_civil); the text formats and the fatal path are the routine's
// whole contract, which the calendar's tests hold it to.
[[nodiscard]] const char* day_of_year(int month, int day, int year, int* day_number_out,
                                      int format) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_CALENDAR_H
