// The calendar routines against fixed dates, including the argument ranges
// they must reject and the ones they must count through.
#include "hdstamp/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using hdstamp::date_from_day_of_year;
using hdstamp::day_of_week;
using hdstamp::day_of_year;
using hdstamp::days_in_month;
using hdstamp::is_leap_year;

struct WeekdayCase {
    int month, day, year, expected;
};

TEST(DayOfWeek, KnownDatesAndRejections)
{
    const WeekdayCase cases[] = {
        {7, 3, 2004, 6},
        {2, 29, 2000, 2},
        {1, 1, 2000, 6},
        {1, 1, 2001, 1},
        {12, 31, 1999, 5},
        {7, 1, 2001, 0},
        {7, 0, 2001, 6},
        {3, 0, 2004, 0},
        {1, 0, 2001, 0},
        {7, -6, 2001, 0},
        {1, 1, 0, 6},
        {2, 29, 0, 2},
        {3, 1, 0, 3},
        {12, 31, -1, 5},
        {1, 1, -400, 6},
        {1, 1, 1600, 6},
        // The month is checked before the day.
        {13, 40, 2000, -1},
        {12, 40, 2000, -2},
        {0, 1, 2000, -1},
        {-5, 40, 2000, -1},
        {INT_MIN, 1, 2000, -1},
        {INT_MAX, 1, 2000, -1},
        {1, 32, 2000, -2},
        {1, INT_MAX, 2000, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_of_week(c.month, c.day, c.year), c.expected)
            << c.month << "/" << c.day << "/" << c.year;
    }
}

// Usable in constant expressions, over the whole int range: checked when
// this file compiles, so a failure stops the build.
static_assert(day_of_week(7, 3, 2004) == 6);
static_assert(day_of_week(1, INT_MIN, INT_MIN) >= 0);

TEST(LeapYear, GregorianRuleForAllSigns)
{
    const struct {
        int year, expected;
    } cases[] = {
        {2000, 1}, {1900, 0}, {2004, 1}, {2005, 0}, {2100, 0},    {0, 1},
        {-4, 1},   {-1, 0},   {-100, 0}, {-400, 1}, {INT_MIN, 1}, {INT_MAX, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_leap_year(c.year), c.expected) << c.year;
    }
}

TEST(DaysInMonth, RowsAddUpToTheirYears)
{
    int common = 0;
    int leap = 0;
    for (int m = 1; m <= 12; ++m) {
        common += days_in_month[0][m];
        leap += days_in_month[1][m];
    }
    EXPECT_EQ(common, 365);
    EXPECT_EQ(leap, 366);
    EXPECT_EQ(days_in_month[0][0], 0);
    EXPECT_EQ(days_in_month[1][0], 0);
    EXPECT_EQ(days_in_month[0][2], 28);
    EXPECT_EQ(days_in_month[1][2], 29);
}

struct DayOfYearCase {
    int month, day, year, format;
    int number;
    const char* text;
};

TEST(DayOfYear, NumbersAndTexts)
{
    const DayOfYearCase cases[] = {
        {7, 3, 2004, 0, 185, "185"},
        {7, 3, 2004, 2, 185, "04185"},
        {7, 3, 2004, 4, 185, "2004185"},
        {7, 3, 1999, 2, 184, "99184"},
        {7, 3, 2005, 0, 184, "184"},
        {2, 29, 2004, 0, 60, "060"},
        {3, 1, 1900, 0, 60, "060"},
        {1, 1, 1999, 0, 1, "001"},
        {1, 1, 2004, 4, 1, "2004001"},
        {1, 1, 999, 4, 1, " 999001"},
        {12, 31, 2004, 0, 366, "366"},
        {12, 31, 2005, 2, 365, "05365"},
        // Formats other than 0, 2 and 4 give no text but still count.
        {7, 3, 2004, 1, 185, ""},
        {7, 3, 2004, -1, 185, ""},
        {7, 3, 2004, INT_MAX, 185, ""},
        // Texts are cut at their width, whatever the numbers.
        {1, 1, 12345, 4, 1, "1234500"},
        {1, 1, 2150, 2, 1, "15000"},
        {1, 1, -5, 2, 1, "-5001"},
        {1, 1, INT_MIN, 4, 1, "-214748"},
        // Days below 1 count back from the 1st.
        {3, 0, 2004, 0, 60, "060"},
        {1, 0, 2004, 0, 0, "000"},
        {1, -5, 2004, 0, -5, "-05"},
        {1, INT_MIN, 2004, 0, INT_MIN, "-21"},
        {12, INT_MIN, 2004, 0, INT_MIN + 335, "-21"},
    };
    for (const auto& c : cases) {
        int n = -999;
        const char* text = day_of_year(c.month, c.day, c.year, &n, c.format);
        ASSERT_NE(text, nullptr) << c.month << "/" << c.day << "/" << c.year;
        EXPECT_EQ(n, c.number) << c.month << "/" << c.day << "/" << c.year;
        EXPECT_STREQ(text, c.text)
            << c.month << "/" << c.day << "/" << c.year << " format " << c.format;
    }
}

TEST(DayOfYear, ReturnsTheSameBufferEveryCall)
{
    int n = 0;
    const char* first = day_of_year(7, 3, 2004, &n, 0);
    const std::string kept = first;
    const char* second = day_of_year(1, 1, 2004, &n, 0);
    EXPECT_EQ(first, hdstamp::julian_text);
    EXPECT_EQ(first, second);
    EXPECT_EQ(kept, "185");
    EXPECT_STREQ(second, "001");
}

TEST(DayOfYear, RejectsMonthsAndDaysOutOfRangeWithoutStoring)
{
    const struct {
        int month, day;
    } cases[] = {{13, 1}, {1, 32}, {0, 1}, {-1, 1}, {INT_MIN, 1}, {INT_MAX, 1}, {1, INT_MAX}};
    for (const auto& c : cases) {
        int scratch = 0;
        ASSERT_STREQ(day_of_year(7, 3, 2004, &scratch, 0), "185"); // left in the buffer
        int n = 4242;
        EXPECT_EQ(day_of_year(c.month, c.day, 2004, &n, 0), nullptr) << c.month << "/" << c.day;
        EXPECT_EQ(n, 4242);
        EXPECT_STREQ(hdstamp::julian_text, "") << "a rejected call still empties the text";
    }
}

// A day past the end of its month ends the process with a message on
// standard output; the death test sends that to stderr to match it. WASI
// has neither processes to fork nor dup2, so there it is left to the
// platforms that have them.
#ifdef GTEST_HAS_DEATH_TEST
void day_of_year_on_stderr(int month, int day, int year)
{
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    int n = 0;
    static_cast<void>(day_of_year(month, day, year, &n, 0)); // does not return
    std::fflush(stdout);
}

TEST(DayOfYearDeathTest, DayBeyondItsMonthFailsTheProcess)
{
#ifndef HDSTAMP_TESTS_EMULATED
    // Re-executed from the start rather than forked, as the sanitizers
    // want. An emulated test cannot start itself without its emulator, so
    // there the death is only forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    EXPECT_EXIT(day_of_year_on_stderr(2, 29, 2005), testing::ExitedWithCode(1),
                "^2/29/2005 is not a valid date\n$");
    EXPECT_EXIT(day_of_year_on_stderr(4, 31, 2004), testing::ExitedWithCode(1),
                "^4/31/2004 is not a valid date\n$");
    EXPECT_EXIT(day_of_year_on_stderr(2, 29, 1900), testing::ExitedWithCode(1),
                "^2/29/1900 is not a valid date\n$");
}
#endif

TEST(DateFromDayOfYear, MonthAndDay)
{
    const struct {
        int n, year, month, day;
    } cases[] = {
        {229, 2004, 8, 16},     {60, 2004, 2, 29},   {60, 2005, 3, 1},   {365, 2004, 12, 30},
        {366, 2004, 12, 31},    {365, 2005, 12, 31}, {1, 2005, 1, 1},    {59, 1900, 2, 28},
        {60, 1900, 3, 1},       {366, 2000, 12, 31}, {1, INT_MIN, 1, 1}, {366, INT_MIN, 12, 31},
        {365, INT_MAX, 12, 31},
    };
    for (const auto& c : cases) {
        int month = 0;
        int day = 0;
        EXPECT_EQ(date_from_day_of_year(&month, &day, c.n, c.year), 0) << c.n << " " << c.year;
        EXPECT_EQ(month, c.month) << c.n << " " << c.year;
        EXPECT_EQ(day, c.day) << c.n << " " << c.year;
    }
}

TEST(DateFromDayOfYear, RejectsNumbersOutsideTheYearWithoutStoring)
{
    const struct {
        int n, year;
    } cases[] = {
        {367, 2004}, {366, 2005},     {366, 1900},     {0, 2004},
        {-1, 2004},  {INT_MIN, 2004}, {INT_MAX, 2004}, {366, INT_MAX},
    };
    for (const auto& c : cases) {
        int month = 77;
        int day = 77;
        EXPECT_EQ(date_from_day_of_year(&month, &day, c.n, c.year), -1) << c.n << " " << c.year;
        EXPECT_EQ(month, 77);
        EXPECT_EQ(day, 77);
    }
}

} // namespace
