// Arbitrary ints through every calendar routine and the month block, with
// the routines checked against each other.
#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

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
    check(valid ? written > 0 && buffer[written - 1] == '\n' : written == 0);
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
    return 0;
}
