// Arbitrary ints through every calendar routine and the month block: the
// day counts (days_from_civil, civil_from_days) and the block against
// models of their own (std::chrono's calendar, which the Gregorian cycle
// of 400 years and 146097 days carries to every int year, and the block's
// layout written out), the other routines against each other.
#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Small values are where the calendar has its edges; whole-int values are
// where arithmetic overflows. Draw both.
int draw(FuzzedDataProvider& fdp, int low, int high)
{
    return fdp.ConsumeBool() ? fdp.ConsumeIntegralInRange(low, high) : fdp.ConsumeIntegral<int>();
}

void check_dates(int month, int day, int year, int format)
{
    const int weekday = hdstamp::day_of_week(month, day, year);
    const bool month_ok = month >= 1 && month <= 12;
    if (!month_ok) {
        check(weekday == -1);
    } else if (day > 31) {
        check(weekday == -2);
    } else {
        check(weekday >= 0 && weekday <= 6);
    }

    const int leap = hdstamp::is_leap_year(year);
    check(leap == 0 || leap == 1);
    if (month_ok && day <= 31 && day > hdstamp::days_in_month[leap][month]) {
        return; // fatal by design: ends the process
    }
    int n = 12345;
    const char* text = hdstamp::day_of_year(month, day, year, &n, format);
    if (!month_ok || day > 31) {
        check(text == nullptr && n == 12345);
        return;
    }
    check(text != nullptr);
    const std::size_t width = format == 0 ? 3 : format == 2 ? 5 : format == 4 ? 7 : 0;
    check(std::strlen(text) <= width);
    if (day < 1) {
        return;
    }
    check(n >= 1 && n <= 365 + leap);
    int back_month = 0;
    int back_day = 0;
    check(hdstamp::date_from_day_of_year(&back_month, &back_day, n, year) == 0);
    check(back_month == month && back_day == day);
    // Day n of the year falls n - 1 days after January 1.
    const int new_year = hdstamp::day_of_week(1, 1, year);
    check(weekday == (new_year + n - 1) % 7);
}

void check_day_number(int n, int year)
{
    const int leap = hdstamp::is_leap_year(year);
    int month = -7;
    int day = -7;
    const int result = hdstamp::date_from_day_of_year(&month, &day, n, year);
    if (n < 1 || n > 365 + leap) {
        check(result == -1 && month == -7 && day == -7);
        return;
    }
    check(result == 0);
    int back = 0;
    check(hdstamp::day_of_year(month, day, year, &back, 0) != nullptr && back == n);
}

// The Gregorian calendar repeats every 400 years, which are 146097 days:
// a year far from chrono's range is moved into it by whole cycles.
constexpr long long cycle_years = 400;
constexpr long long cycle_days = 146097;

// Days from 1970-01-01 to month/day/year (day in [1, 31], counting on past
// the month's end), by chrono for a year moved near 2000 by whole cycles.
long long model_days(int month, int day, int year)
{
    using namespace std::chrono;
    const long long cycles = (static_cast<long long>(year) - 2000) / cycle_years;
    const int near = static_cast<int>(year - cycles * cycle_years); // (1600, 2400)
    const sys_days first{std::chrono::year{near} /
                         std::chrono::month{static_cast<unsigned>(month)} / 1};
    return first.time_since_epoch().count() + (day - 1) + cycles * cycle_days;
}

void check_day_count(int month, int day, int year, long long days)
{
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        check(hdstamp::days_from_civil(month, day, year) == model_days(month, day, year));
    }
    // Any day count: its date by chrono, moved by whole cycles, or nothing
    // where the year would not fit an int.
    using namespace std::chrono;
    const long long cycles = days / cycle_days;
    const year_month_day date{sys_days{std::chrono::days{days - cycles * cycle_days}}};
    const long long year_of = static_cast<int>(date.year()) + cycles * cycle_years;
    int m = -7;
    int d = -7;
    int y = -7;
    const int result = hdstamp::civil_from_days(days, &m, &d, &y);
    if (year_of < INT32_MIN || year_of > INT32_MAX) {
        check(result == -1 && m == -7 && d == -7 && y == -7);
        return;
    }
    check(result == 0);
    check(m == static_cast<int>(unsigned{date.month()}) &&
          d == static_cast<int>(unsigned{date.day()}));
    check(y == year_of);
}

// The block as its layout is written down: a blank line, the month's
// three letters and the year under 32 spaces, a blank line, the weekday
// line under 25, then the days in cells of three ("%2d "), day 1 in its
// column, seven to a line, every line ended, the last too; months 13 to
// 24 are 1 to 12.
std::string model_block(int first_column, int month, int year)
{
    const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int m = month > 12 ? month - 12 : month;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::string indent(25, ' ');
    std::string text = "\n" + std::string(32, ' ') + names[m - 1] + " " + std::to_string(year) +
                       " \n\n" + indent + "Su Mo Tu We Th Fr Sa\n" + indent;
    int column = first_column;
    text += std::string(3 * static_cast<std::size_t>(first_column - 1), ' ');
    for (int day = 1; day <= lengths[m - 1]; ++day) {
        text += (day < 10 ? " " : "") + std::to_string(day) + " ";
        if (++column == 8) {
            text += "\n" + indent;
            column = 1;
        }
    }
    return text + "\n";
}

void check_block(int first_column, int month, int year)
{
    static char buffer[4096];
    std::FILE* out = fmemopen(buffer, sizeof buffer, "w");
    check(out != nullptr);
    const int result = hdstamp::print_month_calendar(out, first_column, month, year);
    const long written = std::ftell(out);
    std::fclose(out);
    const bool valid = month >= 1 && month <= 24 && first_column >= 1 && first_column <= 7;
    check(result == (valid ? 0 : -1));
    if (!valid) {
        check(written == 0);
        return;
    }
    check(std::string(buffer, static_cast<std::size_t>(written)) ==
          model_block(first_column, month, year));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const int month = draw(fdp, -1, 25);
    const int day = draw(fdp, -40, 40);
    const int year = draw(fdp, -2000, 10000);
    const int format = draw(fdp, -1, 5);
    const int column = draw(fdp, -1, 9);
    const int n = draw(fdp, -2, 370);
    check_dates(month, day, year, format);
    check_day_number(n, year);
    check_block(column, month, year);
    check_day_count(month, day, year,
                    fdp.ConsumeIntegral<long long>() >> fdp.ConsumeIntegralInRange(0, 63));
    return 0;
}
