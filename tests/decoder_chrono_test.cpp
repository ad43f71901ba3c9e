// The month block, the decided dates and the report checked against the
// standard library's own proleptic Gregorian calendar.
#include "capture.h"
#include "hdstamp/calendar.h"
#include "hdstamp/decide_date.h"
#include "hdstamp/month_calendar.h"
#include "hdstamp/run.h"
#include "hdstamp/verdict.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

int weekday_of(sys_days date)
{
    return static_cast<int>(weekday{date}.c_encoding());
}

// Reads a month block back into (row, column) places of each day number.
struct Place {
    int day, row, column;
};

std::vector<Place> read_places(const std::string& block)
{
    std::vector<std::string> lines;
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::vector<Place> places;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::string cells = lines[i].substr(25);
        for (std::size_t c = 0; c + 3 <= cells.size(); c += 3) {
            const std::string cell = cells.substr(c, 3);
            if (cell != "   ") {
                places.push_back(
                    {std::stoi(cell), static_cast<int>(i - 4), static_cast<int>(c / 3)});
            }
        }
    }
    return places;
}

TEST(ChronoAgreement, MonthBlockPutsEachDayUnderItsWeekday)
{
    for (int y : {-1, 0, 1900, 1999, 2000, 2004, 2023, 2024, 2100}) {
        for (unsigned m = 1; m <= 12; ++m) {
            const sys_days first{year{y} / month{m} / 1};
            const int column = weekday_of(first) + 1;
            const std::string block = capture([&](std::FILE* out) {
                EXPECT_EQ(hdstamp::print_month_calendar(out, column, static_cast<int>(m), y), 0);
            });
            const std::vector<Place> places = read_places(block);
            const unsigned last_day = unsigned{(year{y} / month{m} / std::chrono::last).day()};
            ASSERT_EQ(places.size(), last_day) << m << "/" << y;
            for (const Place& p : places) {
                const sys_days date = first + days{p.day - 1};
                EXPECT_EQ(p.column, weekday_of(date)) << m << "/" << p.day << "/" << y;
                EXPECT_EQ(p.row, (column - 1 + p.day - 1) / 7) << m << "/" << p.day << "/" << y;
            }
        }
    }
}

// The Saturday that begins fiscal year YY, by the calendar: fiscal 1998
// begins in July 1997, fiscal 2005 in July 2004. Two-digit years from 69 on
// are the 1900s.
sys_days fiscal_start(int yy)
{
    const int named = yy >= 69 ? 1900 + yy : 2000 + yy;
    const sys_days july_first{year{named - 1} / July / 1};
    return july_first + (Saturday - weekday{july_first});
}

TEST(ChronoAgreement, FirstSaturdayOfEveryFiscalYear)
{
    for (int yy = 0; yy <= 99; ++yy) {
        const year_month_day start{fiscal_start(yy)};
        const hdstamp::manufacture_date date = hdstamp::decide_date(yy, 0, 0);
        EXPECT_EQ(date.start_year, static_cast<int>(start.year())) << yy;
        EXPECT_EQ(date.first_saturday, static_cast<int>(unsigned{start.day()})) << yy;
        EXPECT_EQ(start.month(), July) << yy;
    }
    // Where July 1 is a Sunday, the Saturday nearest it is June 30: a week
    // before the first Saturday of July, where other sources start the year.
    const sys_days fiscal_02 = fiscal_start(2);
    EXPECT_EQ(weekday{sys_days{2001y / July / 1}}, Sunday);
    EXPECT_EQ(year_month_day{fiscal_02}, 2001y / July / 7);
}

// Days since 1970-01-01 of a date in any int year: chrono for its twin in
// 2000..2399, plus whole 400-year cycles of 146097 days.
long long day_count(long long y, unsigned m, unsigned d)
{
    const long long cycles = (y - 2000 >= 0 ? y - 2000 : y - 2399) / 400;
    const int twin = static_cast<int>(y - cycles * 400);
    return sys_days{year{twin} / month{m} / day{d}}.time_since_epoch().count() + cycles * 146097;
}

// The exact date of a code is its fiscal year's first Saturday plus 7 WW + D
// days on the real calendar, for every field value cut_code gives: checked
// by its day count (chrono for the date's 400-year twin), and against
// chrono's own date wherever chrono reaches.
TEST(ChronoAgreement, ExactDateIsTheFirstSaturdayPlusWeeksAndDays)
{
    std::mt19937 random(19); // seeded: the same cases every run
    std::uniform_int_distribution<int> any_int(INT_MIN, INT_MAX);
    std::vector<int> day_fields = {0,      1,       2,           6,       9,          -1,
                                   -9,     365,     366,         -365,    -1500,      99999,
                                   -99999, INT_MAX, INT_MAX - 1, INT_MIN, INT_MIN + 1};
    for (int i = 0; i < 40; ++i) {
        day_fields.push_back(any_int(random));
    }
    int failures = 0;
    for (int yy = -9; yy <= 99 && failures < 10; ++yy) {
        const long long start = fiscal_start(yy).time_since_epoch().count();
        for (int ww = -9; ww <= 99; ++ww) {
            for (const int d : day_fields) {
                const long long expected = start + 7LL * ww + d;
                const hdstamp::exact_date date = hdstamp::decide_exact_date(yy, ww, d);
                ASSERT_GE(date.month, 1);
                ASSERT_LE(date.month, 12);
                ASSERT_GE(date.day, 1);
                ASSERT_LE(date.day, 31);
                const long long got = day_count(date.year, static_cast<unsigned>(date.month),
                                                static_cast<unsigned>(date.day));
                EXPECT_EQ(got, expected) << yy << " " << ww << " " << d;
                failures += got != expected ? 1 : 0;
                if (expected > -11000000 && expected < 11000000) {
                    const year_month_day real{sys_days{days{expected}}};
                    EXPECT_EQ(date.year, static_cast<int>(real.year()));
                    EXPECT_EQ(date.month, static_cast<int>(unsigned{real.month()}));
                    EXPECT_EQ(date.day, static_cast<int>(unsigned{real.day()}));
                }
            }
        }
    }
}

// Leap years in [from, to), for from <= to.
long long leap_years(long long from, long long to)
{
    const auto upto = [](long long y) { // leap years in [1, y], or minus those in (y, 0]
        const auto floor_div = [](long long a, long long b) {
            return a >= 0 ? a / b : -((-a + b - 1) / b);
        };
        return floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
    };
    return upto(to - 1) - upto(from - 1);
}

// The exact date of a code is its fiscal year's first Saturday plus 7 WW + D
// days. Counting every fiscal year as 365 days puts the printed date late
// by one day for each leap year from the start year up to, not including,
// the printed year; a printed year before the start year (negative fields
// reach back so far) is early by one day for each leap year from the
// printed year up to, not including, the start year.
void expect_off_by_the_leap_years_between(int yy, int ww, int d)
{
    const sys_days start = fiscal_start(yy);
    const year_month_day start_date{start};
    const int start_year = static_cast<int>(start_date.year());
    const long long exact = start.time_since_epoch().count() + 7LL * ww + d;

    const hdstamp::manufacture_date date = hdstamp::decide_date(yy, ww, d);
    const long long printed =
        day_count(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    const long long expected = date.year >= start_year ? leap_years(start_year, date.year)
                                                       : -leap_years(date.year, start_year);
    ASSERT_EQ(printed - exact, expected) << yy << " " << ww << " " << d << ": printed "
                                         << date.month << "/" << date.day << "/" << date.year;
}

TEST(ChronoAgreement, PrintedDateIsOffByTheLeapYearsBetweenStartAndPrintedYear)
{
    // Every code of two digits each and a one-digit day.
    for (int yy = 0; yy <= 99; ++yy) {
        for (int ww = 0; ww <= 99; ++ww) {
            for (int d = 0; d <= 9; ++d) {
                expect_off_by_the_leap_years_between(yy, ww, d);
            }
        }
        // Reaching back, day by day over four years.
        for (int d = -1500; d < 0; ++d) {
            expect_off_by_the_leap_years_between(yy, 0, d);
        }
        for (int d : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX}) {
            expect_off_by_the_leap_years_between(yy, 99, d);
            expect_off_by_the_leap_years_between(yy, -9, d);
        }
    }
    // Day fields across the whole int range, both signs, from a fixed seed.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> any_day(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> two_digits(0, 99);
    std::uniform_int_distribution<int> week(-9, 99);
    for (int i = 0; i < 20000; ++i) {
        expect_off_by_the_leap_years_between(two_digits(random), week(random), any_day(random));
    }
    // The examples the manual gives: 01261 is exactly December 31, 2000 and
    // prints a day late, 06261 prints its exact date.
    const hdstamp::manufacture_date late = hdstamp::decide_date(1, 26, 1);
    EXPECT_EQ(year_month_day{fiscal_start(1) + days{26 * 7 + 1}}, 2000y / December / 31);
    EXPECT_EQ(late.year * 10000 + late.month * 100 + late.day, 2001'01'01);
    const hdstamp::manufacture_date exact = hdstamp::decide_date(6, 26, 1);
    EXPECT_EQ(year_month_day{fiscal_start(6) + days{26 * 7 + 1}}, 2006y / January / 1);
    EXPECT_EQ(exact.year * 10000 + exact.month * 100 + exact.day, 2006'01'01);
}

// The closing block of the report for code, as the program prints it.
std::string closing_block(const std::string& code)
{
    const char* const argv[] = {"hdstamp", code.c_str(), nullptr};
    const std::string report = capture(
        [&](std::FILE* out) { EXPECT_EQ(hdstamp::run(2, argv, out, stderr, 20802), 0) << code; });
    const std::size_t at = report.find("\n" + std::string(32, ' ') + "JUN ");
    return at == std::string::npos ? std::string{} : report.substr(at);
}

TEST(ChronoAgreement, ReportsCloseWithJuneOnItsTrueWeekdays)
{
    // A day field of 365 k moves the result k fiscal years from July 3,
    // 1999: four hundred consecutive result years, a whole Gregorian cycle.
    std::vector<std::pair<std::string, int>> codes; // code, result year
    for (int k = -200; k < 200; ++k) {
        codes.emplace_back("0000" + std::to_string(365 * k), 1999 + k);
    }
    // The farthest years a day field reaches, through their 400-year twins.
    codes.emplace_back("05062147483647", 5885521);
    codes.emplace_back("0506-2147483648", -5881513);

    for (const auto& [code, result_year] : codes) {
        const int twin = ((result_year % 400) + 400) % 400 + 2000;
        const sys_days june_first{year{twin} / June / 1};
        const std::vector<Place> places = read_places(closing_block(code));
        ASSERT_EQ(places.size(), 30U) << code;
        for (const Place& p : places) {
            EXPECT_EQ(p.column, weekday_of(june_first + days{p.day - 1}))
                << code << ": June " << p.day << ", " << result_year;
        }
        const std::string heading = "JUN " + std::to_string(result_year) + " \n";
        EXPECT_NE(closing_block(code).find(heading), std::string::npos) << code;
    }
}

} // namespace

namespace {

// Every label's code of the years drives were made in, typed with a space
// inside it, with an O for one of its 0s, or with an l for one of its 1s,
// names the label and the label's own date, chrono's, where a label carries
// it; the code itself is refused in a list all the same.
TEST(ChronoAgreement, ATyposReadingNamesItsLabelsDate)
{
    const long long today = sys_days{2026y / December / 15}.time_since_epoch().count();
    const sys_days first_drive{1979y / January / 1};
    std::size_t named = 0;
    for (int yy = 0; yy <= 99; ++yy) {
        for (int ww = 0; ww <= 52; ww += 3) {
            for (int d = 0; d <= 6; d += 2) {
                const sys_days date = fiscal_start(yy) + days{7 * ww + d};
                if (date < first_drive || date.time_since_epoch().count() > today) {
                    continue;
                }
                char label[6];
                std::snprintf(label, sizeof label, "%02d%02d%d", yy, ww, d);
                const std::string code = label;
                std::vector<std::string> typos = {code.substr(0, 2) + " " + code.substr(2)};
                for (const auto& [digit, letter] : {std::pair{'0', 'O'}, std::pair{'1', 'l'}}) {
                    if (const std::size_t at = code.find(digit); at != std::string::npos) {
                        typos.push_back(code.substr(0, at) + letter + code.substr(at + 1));
                    }
                }
                const year_month_day ymd{date};
                char iso[32];
                std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                              unsigned{ymd.month()}, unsigned{ymd.day()});
                for (const std::string& typo : typos) {
                    hdstamp::code_field field{};
                    field.typed = typo;
                    field.line = typo;
                    const hdstamp::verdict v = hdstamp::decide_field(field, {today, false});
                    ASSERT_EQ(v.why, hdstamp::refusal::not_digits) << typo;
                    ASSERT_TRUE(hdstamp::has_typo(v)) << typo;
                    EXPECT_EQ(std::string(v.typo.code, v.typo.size), code) << typo;
                    const hdstamp::exact_date got = hdstamp::date_from_day_count(v.typo.days);
                    char got_iso[48];
                    std::snprintf(got_iso, sizeof got_iso, "%04d-%02d-%02d", got.year, got.month,
                                  got.day);
                    EXPECT_EQ(std::string(got_iso), iso) << typo;
                    ++named;
                }
            }
        }
    }
    EXPECT_GT(named, 2000U);
}

} // namespace
