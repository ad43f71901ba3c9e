// Every calendar routine checked against the standard library's own
// proleptic Gregorian calendar, day by day over thousands of years.
#include "capture.h"
#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"
#include "hdstamp/run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Takes std::chrono as the reference for hdstamp's weekdays, day numbers, month blocks and closing
// report block. The numeric routines are called directly; printed output is captured as text and
// turned back by read_places into day, row and column, so that layout is checked as well as
// arithmetic. Years that chrono cannot hold are replaced by a year with the same remainder modulo
// 400, which has the same calendar.
constexpr int first_year = -4800;
constexpr int last_year = 4800;

// Counts from Sunday as 0 to Saturday as 6, the numbering the tests expect of day_of_week and of
// the columns in read_places.
int weekday_of(sys_days date)
{
    return static_cast<int>(weekday{date}.c_encoding());
}

TEST(ChronoAgreement, EveryDayOfTenThousandYears)
{
    // The limit is tested only between years, so the year that reaches it is still finished and
    // may report more than ten failures.
    int failures = 0;
    for (int y = first_year; y <= last_year && failures < 10; ++y) {
        const sys_days new_year{year{y} / January / 1};
        for (unsigned m = 1; m <= 12; ++m) {
            const unsigned last_day = unsigned{(year{y} / month{m} / std::chrono::last).day()};
            for (unsigned d = 1; d <= last_day; ++d) {
                const sys_days date{year{y} / month{m} / day{d}};
                const int mi = static_cast<int>(m);
                const int di = static_cast<int>(d);
                // Day numbers start at 1: January 1 is no days after itself and gets 1, December
                // 31 of a leap year gets 366.
                const int expected_number = static_cast<int>((date - new_year).count()) + 1;

                int number = 0;
                int back_month = 0;
                int back_day = 0;
                const int weekday_got = hdstamp::day_of_week(mi, di, y);
                const char* text = hdstamp::day_of_year(mi, di, y, &number, 0);
                // The way back starts from chrono's number, not from the one day_of_year gave, so
                // an error in one routine cannot cancel an error in the other.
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
                // Day 0 is the day before the first. Widening comes before the subtraction because
                // INT_MIN - 1 overflows an int; the weekday follows from the day count alone, so
                // chrono's range of years does not matter here.
                const int expected = weekday_of(first + days{static_cast<long long>(d) - 1});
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
        // Adding 400 lifts a negative remainder, so the result lies in 2000 to 2399: INT_MAX
        // leaves 47 and gives 2047, INT_MIN leaves -48, becomes 352 and gives 2352.
        const long long reduced = ((static_cast<long long>(y) % 400) + 400) % 400 + 2000;
        for (unsigned m = 1; m <= 12; ++m) {
            for (int d : {1, 15, 28, 0, INT_MIN}) {
                const int mi = static_cast<int>(m);
                const sys_days first{year{static_cast<int>(reduced)} / month{m} / 1};
                EXPECT_EQ(hdstamp::day_of_week(mi, d, y),
                          weekday_of(first + days{static_cast<long long>(d) - 1}))
                    << m << "/" << d << "/" << y;
            }
        }
    }
}

// Reads a month block back into (row, column) places of each day number.
struct Place {
    int day, row, column;
};

// Skips four lines, then takes each line as a margin of 25 characters and cells three wide, so a
// cell at character 31 is column 2. A week line shorter than the margin makes substr throw.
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
            // The printing routine takes the first day's column from 1 for Sunday, while the
            // places read back count from 0.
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
                // The blanks before day 1 number column - 1. With the first on a Saturday, column
                // is 7: day 1 gives 6 / 7, row 0, and day 2 gives 7 / 7, row 1.
                EXPECT_EQ(p.row, (column - 1 + p.day - 1) / 7) << m << "/" << p.day << "/" << y;
            }
        }
    }
}

// The closing block of the report for code, as the program prints it.
std::string closing_block(const std::string& code)
{
    const char* const argv[] = {"hdstamp", code.c_str(), nullptr};
    const std::string report =
        capture([&](std::FILE* out) { EXPECT_EQ(hdstamp::run(2, argv, out, stderr), 0) << code; });
    // The match begins at the line break, so the block opens with an empty line, one of the four
    // that read_places skips. A missing heading gives an empty string, hence no places, and the
    // caller's count of 30 fails.
    const std::size_t at = report.find("\n" + std::string(32, ' ') + "JUN ");
    return at == std::string::npos ? std::string{} : report.substr(at);
}

TEST(ChronoAgreement, ReportsCloseWithJuneOnItsTrueWeekdays)
{
    // A day field of 365 k moves the result k fiscal years from July 3,
    // 1999: four hundred consecutive result years, a whole Gregorian cycle.
    std::vector<std::pair<std::string, int>> codes; // code, result year
    // For k = 1 the code is 0000365 and the year 2000; for k = -200 they are 0000-73000 and 1799.
    for (int k = -200; k < 200; ++k) {
        codes.emplace_back("0000" + std::to_string(365 * k), 1999 + k);
    }
    // The farthest years a day field reaches, through their 400-year twins.
    codes.emplace_back("05062147483647", 5885521);
    codes.emplace_back("0506-2147483648", -5881513);

    for (const auto& [code, result_year] : codes) {
        // The farthest years exceed chrono's limit of 32767: 5885521 becomes 2321 and -5881513
        // becomes 2087.
        const int twin = ((result_year % 400) + 400) % 400 + 2000;
        const sys_days june_first{year{twin} / June / 1};
        const std::vector<Place> places = read_places(closing_block(code));
        ASSERT_EQ(places.size(), 30U) << code;
        for (const Place& p : places) {
            EXPECT_EQ(p.column, weekday_of(june_first + days{p.day - 1}))
                << code << ": June " << p.day << ", " << result_year;
        }
        // Weekdays cannot tell a year from its twin, so the heading pins the year itself. The
        // space and line end after it keep a longer number, such as 19990 for 1999, from matching.
        const std::string heading = "JUN " + std::to_string(result_year) + " \n";
        EXPECT_NE(closing_block(code).find(heading), std::string::npos) << code;
    }
}

} // namespace
