// Deciding the date from a code's fields, without any output.
#include "hdstamp/calendar.h"
#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(StartYear, TwoDigitYearsFrom69AreTheNineteenHundreds)
{
    const struct {
        int year_field, fiscal_year;
    } cases[] = {
        {0, 1999},  {5, 2004},  {9, 2008},  {68, 2067}, {69, 1968},
        {70, 1969}, {98, 1997}, {99, 1998}, {-1, 1998}, {-9, 1990},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::start_year_of(c.year_field), c.fiscal_year) << c.year_field;
    }
}

TEST(DecideDate, FieldsToFiscalYearSaturdayAndDate)
{
    const struct {
        int year_field, week_field, day_field;
        hdstamp::manufacture_date expected;
    } cases[] = {
        // The classic examples: the usage text's 05062, the four-character
        // 0051, a July 1 on a Sunday, and all zeros.
        {5, 6, 2, {2004, 3, 8, 16, 2004}},
        {0, 5, 1, {1999, 3, 8, 8, 1999}},
        {2, 1, 0, {2001, 7, 7, 14, 2001}},
        {0, 0, 0, {1999, 3, 7, 3, 1999}},
        // Counting weeks and days from 1, as many calculators do, is 8 days
        // earlier: their 05062 is this 05051.
        {5, 5, 1, {2004, 3, 8, 8, 2004}},
        // Day 365 is the fiscal year's last; 366 starts the next, in leap
        // years too.
        {6, 26, 0, {2005, 2, 12, 31, 2005}},
        {6, 26, 1, {2005, 2, 1, 1, 2006}},
        {5, 25, 6, {2004, 3, 1, 1, 2005}},
        {12, 34, 5, {2011, 2, 3, 1, 2012}},
        // Fiscal years of the 1990s, either side of the window.
        {98, 5, 3, {1997, 5, 8, 12, 1997}},
        {99, 99, 9, {1998, 4, 6, 5, 2000}},
        {68, 1, 1, {2067, 2, 7, 10, 2067}},
        {69, 1, 1, {1968, 6, 7, 14, 1968}},
        {68, 0, 1, {2067, 2, 7, 3, 2067}},
        {69, 0, 1, {1968, 6, 7, 7, 1968}},
        // The fields of four-character codes of every first digit.
        {2, 7, 1, {2001, 7, 8, 26, 2001}},
        {12, 3, 4, {2011, 2, 7, 27, 2011}},
        {23, 4, 5, {2022, 2, 8, 4, 2022}},
        {34, 5, 6, {2033, 2, 8, 12, 2033}},
        {45, 6, 7, {2044, 2, 8, 20, 2044}},
        {56, 7, 8, {2055, 3, 8, 29, 2055}},
        {67, 8, 9, {2066, 3, 9, 6, 2066}},
        {78, 9, 0, {1977, 2, 9, 3, 1977}},
        {89, 0, 1, {1988, 2, 7, 3, 1988}},
        {9, 0, 0, {2008, 5, 7, 5, 2008}},
        {5, 0, 2, {2004, 3, 7, 5, 2004}},
        // Totals below 1 move whole fiscal years back, exactly at their
        // boundaries.
        {0, 0, -183, {1999, 3, 1, 1, 1999}},
        {0, 0, -184, {1999, 3, 12, 31, 1998}},
        {0, 0, -548, {1999, 3, 1, 1, 1998}},
        {0, 0, -549, {1999, 3, 12, 31, 1997}},
        {5, 6, -300, {2004, 3, 10, 19, 2003}},
        {5, 6, -99999, {2004, 3, 8, 26, 1730}},
        {0, 0, -1, {1999, 3, 7, 2, 1999}},
        {5, 6, -3, {2004, 3, 8, 11, 2004}},
        {5, 99, 9, {2004, 3, 6, 6, 2006}},
        {-9, 99, 0, {1990, 7, 5, 30, 1992}},
        // The farthest a day field reaches.
        {5, 6, INT_MAX, {2004, 3, 6, 18, 5885521}},
        {5, 6, INT_MIN, {2004, 3, 10, 11, -5881513}},
        {-9, -9, INT_MIN, {1990, 7, 7, 1, -5881527}},
        {99, 99, INT_MAX, {1998, 4, 3, 31, 5885517}},
    };
    for (const auto& c : cases) {
        const hdstamp::manufacture_date got =
            hdstamp::decide_date(c.year_field, c.week_field, c.day_field);
        const hdstamp::manufacture_date& want = c.expected;
        EXPECT_EQ(got.start_year, want.start_year) << c.year_field;
        EXPECT_EQ(got.first_saturday, want.first_saturday) << c.year_field;
        EXPECT_EQ(got.month, want.month)
            << c.year_field << " " << c.week_field << " " << c.day_field;
        EXPECT_EQ(got.day, want.day) << c.year_field << " " << c.week_field << " " << c.day_field;
        EXPECT_EQ(got.year, want.year) << c.year_field << " " << c.week_field << " " << c.day_field;
    }
}

} // namespace

namespace {

} // namespace

namespace {

// A date is the same by the short way the years 1900 to 2100 allow as by
// the calendar's general rule, at both ends of those years and between.
TEST(DecideDate, DatesOfDayCountsAgreeWithTheCalendar)
{
    const long long from = hdstamp::days_from_civil(1, 1, 1899);
    const long long to = hdstamp::days_from_civil(12, 31, 2101);
    for (long long days = from; days <= to; ++days) {
        int month = 0;
        int day = 0;
        int year = 0;
        ASSERT_EQ(hdstamp::civil_from_days(days, &month, &day, &year), 0);
        const hdstamp::exact_date date = hdstamp::date_from_day_count(days);
        ASSERT_EQ(date.year, year) << days;
        ASSERT_EQ(date.month, month) << days;
        ASSERT_EQ(date.day, day) << days;
    }
}

} // namespace

namespace {

// Today is a day count from the clock's seconds; a clock that cannot be
// read makes no date one still to come.
TEST(DecideDate, TodayFromTheClocksSeconds)
{
    EXPECT_EQ(hdstamp::today_from_time(0), 0);
    EXPECT_EQ(hdstamp::today_from_time(86399), 0);
    EXPECT_EQ(hdstamp::today_from_time(86400), 1);
    EXPECT_EQ(hdstamp::today_from_time(static_cast<std::time_t>(20802) * 86400 + 3600), 20802);
    EXPECT_EQ(hdstamp::today_from_time(static_cast<std::time_t>(-1)), LLONG_MAX);
}

} // namespace
