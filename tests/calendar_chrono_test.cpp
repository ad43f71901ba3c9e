// The calendar routines checked against the standard library's own
// proleptic Gregorian calendar, day by day over thousands of years.
#include "hdstamp/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace {

using namespace std::chrono;

constexpr int first_year = -4800;
constexpr int last_year = 4800;

int weekday_of(sys_days date)
{
    return static_cast<int>(weekday{date}.c_encoding());
}

// The weekday offset days after date, for any offset an int day gives:
// chrono's days may hold no more than an int, so the step is taken mod 7.
int weekday_after(sys_days date, long long offset)
{
    return static_cast<int>(((weekday_of(date) + offset % 7) % 7 + 7) % 7);
}

TEST(ChronoAgreement, EveryDayOfTenThousandYears)
{
    int failures = 0;
    for (int y = first_year; y <= last_year && failures < 10; ++y) {
        const sys_days new_year{year{y} / January / 1};
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned last_day = unsigned{(year{y} / month{m} / std::chrono::last).day()};
            for (unsigned d = 1; d <= last_day; ++d) {
                const sys_days date{year{y} / month{m} / day{d}};
                const int mi = static_cast<int>(m);
                const int di = static_cast<int>(d);
                const int expected_number = static_cast<int>((date - new_year).count()) + 1;

                int number = 0;
                int back_month = 0;
                int back_day = 0;
                const int weekday_got = hdstamp::day_of_week(mi, di, y);
                const char* text = hdstamp::day_of_year(mi, di, y, &number, 0);
                const int back =
                    hdstamp::date_from_day_of_year(&back_month, &back_day, expected_number, y);
                if (weekday_got != weekday_of(date) || text == nullptr ||
                    number != expected_number || back != 0 || back_month != mi || back_day != di) {
                    ADD_FAILURE() << m << "/" << d << "/" << y << ": weekday " << weekday_got
                                  << " (want " << weekday_of(date) << "), day number " << number
                                  << " (want " << expected_number << "), back " << back_month << "/"
                                  << back_day;
                    ++failures;
                }
            }
        }
    }
}

TEST(ChronoAgreement, DaysOutsideTheMonthCountFromTheFirst)
{
    const int offsets[] = {0, -1, -6, -7, -30, -365, -366, -100000, INT_MIN + 1, INT_MIN};
    for (int y : {-401, -1, 0, 1, 1900, 2000, 2004}) {
        for (unsigned m = 1; m <= 12; ++m) {
            const sys_days first{year{y} / month{m} / 1};
            for (int d : offsets) {
                const int expected = weekday_after(first, static_cast<long long>(d) - 1);
                EXPECT_EQ(hdstamp::day_of_week(static_cast<int>(m), d, y), expected)
                    << m << "/" << d << "/" << y;
            }
        }
    }
}

TEST(ChronoAgreement, WeekdaysRepeatEveryFourHundredYearsUpToTheIntLimits)
{
    // 400 Gregorian years are exactly 20871 weeks, so a year far outside
    // chrono's range has the weekdays of its counterpart inside it.
    const int years[] = {INT_MAX,     INT_MAX - 1,   INT_MAX - 399, INT_MIN,
                         INT_MIN + 1, INT_MIN + 400, 1000000007,    -1000000007};
    for (int y : years) {
        const long long reduced = ((static_cast<long long>(y) % 400) + 400) % 400 + 2000;
        for (unsigned m = 1; m <= 12; ++m) {
            for (int d : {1, 15, 28, 0, INT_MIN}) {
                const int mi = static_cast<int>(m);
                const sys_days first{year{static_cast<int>(reduced)} / month{m} / 1};
                EXPECT_EQ(hdstamp::day_of_week(mi, d, y),
                          weekday_after(first, static_cast<long long>(d) - 1))
                    << m << "/" << d << "/" << y;
            }
        }
    }
}

// The day count against chrono's, both ways, for every day of chrono's
// whole range of years, and for days past the end of a month.
TEST(ChronoAgreement, DayCountBothWays)
{
    int failures = 0;
    for (int y = -32767; y <= 32766 && failures < 10; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const sys_days first{year{y} / month{m} / 1};
            const int mi = static_cast<int>(m);
            // The 1st, the 28th, the last, and days past the end.
            const unsigned last =
                unsigned{year_month_day_last{year{y}, month_day_last{month{m}}}.day()};
            for (const unsigned d : {1U, 28U, last, 31U}) {
                const long long expected = (first + days{d - 1}).time_since_epoch().count();
                const long long got = hdstamp::days_from_civil(mi, static_cast<int>(d), y);
                int mo = 0;
                int da = 0;
                int ye = 0;
                EXPECT_EQ(got, expected) << m << "/" << d << "/" << y;
                EXPECT_EQ(hdstamp::civil_from_days(expected, &mo, &da, &ye), 0);
                const year_month_day back{sys_days{days{expected}}};
                EXPECT_EQ(mo, static_cast<int>(unsigned{back.month()}));
                EXPECT_EQ(da, static_cast<int>(unsigned{back.day()}));
                EXPECT_EQ(ye, static_cast<int>(back.year()));
                failures += got != expected ? 1 : 0;
            }
        }
    }
}

// Beyond chrono's years: 400 years are 146097 days, so a date far away is
// its twin near 2000 moved by whole cycles, up to the int limits, and the
// count goes back to the same date. One day past the range is refused and
// stores nothing.
TEST(ChronoAgreement, DayCountOverEveryIntYear)
{
    const int years[] = {INT_MAX,       INT_MAX - 1, INT_MAX - 399, INT_MIN, INT_MIN + 1,
                         INT_MIN + 400, 1000000007,  -1000000007,   5881580, -5877641};
    for (const int y : years) {
        const long long twin = ((static_cast<long long>(y) % 400) + 400) % 400 + 2000;
        const long long cycles = (static_cast<long long>(y) - twin) / 400;
        for (unsigned m = 1; m <= 12; ++m) {
            for (const unsigned d : {1U, 15U, 28U}) {
                const int mi = static_cast<int>(m);
                const int di = static_cast<int>(d);
                const long long near = sys_days{year{static_cast<int>(twin)} / month{m} / day{d}}
                                           .time_since_epoch()
                                           .count();
                const long long count = hdstamp::days_from_civil(mi, di, y);
                EXPECT_EQ(count, near + cycles * 146097) << m << "/" << d << "/" << y;
                int mo = 0;
                int da = 0;
                int ye = 0;
                ASSERT_EQ(hdstamp::civil_from_days(count, &mo, &da, &ye), 0) << y;
                EXPECT_EQ(mo, mi);
                EXPECT_EQ(da, di);
                EXPECT_EQ(ye, y);
            }
        }
    }
    int mo = -7;
    int da = -7;
    int ye = -7;
    EXPECT_EQ(hdstamp::civil_from_days(hdstamp::days_from_civil(1, 1, INT_MIN) - 1, &mo, &da, &ye),
              -1);
    EXPECT_EQ(
        hdstamp::civil_from_days(hdstamp::days_from_civil(12, 31, INT_MAX) + 1, &mo, &da, &ye), -1);
    EXPECT_EQ(hdstamp::civil_from_days(LLONG_MIN, &mo, &da, &ye), -1);
    EXPECT_EQ(hdstamp::civil_from_days(LLONG_MAX, &mo, &da, &ye), -1);
    EXPECT_EQ(mo + da + ye, -21) << "a refused count stores nothing";
}

// The count is a constant expression: a fault here stops the build.
static_assert(hdstamp::days_from_civil(1, 1, 1970) == 0);
static_assert(hdstamp::days_from_civil(8, 16, 2004) == 12646);
static_assert(hdstamp::days_from_civil(3, 1, 0) - hdstamp::days_from_civil(2, 28, 0) == 2);

} // namespace
