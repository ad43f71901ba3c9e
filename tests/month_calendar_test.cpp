// The month block, byte for byte.
#include "capture.h"
#include "hdstamp/month_calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Checks the printed month block as exact text. Each test picks a first column, month and year,
// and block() runs the printer against a captured stream, expects a return of 0 and hands back
// what was written. The tests then build the expected text from the two shared indents and compare
// the whole block, only its heading, or its heading and last row. The refusal test captures for
// itself, since it expects -1 and no output.
std::string block(int first_column, int month, int year)
{
    return capture([&](std::FILE* out) {
        EXPECT_EQ(hdstamp::print_month_calendar(out, first_column, month, year), 0);
    });
}

const std::string heading_indent(32, ' ');
// Starts each row under the heading, even an empty last one, so that line is 25 spaces and a
// newline.
const std::string indent(25, ' ');

TEST(MonthCalendar, WholeBlocks)
{
    const struct {
        int first_column, month, year;
        const char* heading;
        std::vector<std::string> rows; // each after the 25-space indent
    } cases[] = {
        // clang-format off
        // The block that closes every report.
        {1, 6, 2004, "JUN 2004 ", {
            "Su Mo Tu We Th Fr Sa",
            " 1  2  3  4  5  6  7 ",
            " 8  9 10 11 12 13 14 ",
            "15 16 17 18 19 20 21 ",
            "22 23 24 25 26 27 28 ",
            "29 30 ",
        }},
        // The last day fills the Saturday column: a line of only the indent.
        {1, 2, 1999, "FEB 1999 ", {
            "Su Mo Tu We Th Fr Sa",
            " 1  2  3  4  5  6  7 ",
            " 8  9 10 11 12 13 14 ",
            "15 16 17 18 19 20 21 ",
            "22 23 24 25 26 27 28 ",
            "",
        }},
        // Six empty cells, then day 1 on Saturday.
        {7, 1, 2004, "JAN 2004 ", {
            "Su Mo Tu We Th Fr Sa",
            "                   1 ",
            " 2  3  4  5  6  7  8 ",
            " 9 10 11 12 13 14 15 ",
            "16 17 18 19 20 21 22 ",
            "23 24 25 26 27 28 29 ",
            "30 31 ",
        }},
        // clang-format on
    };
    for (const auto& c : cases) {
        // The heading strings end in a space of their own, and the second newline leaves a blank
        // line above the weekday names.
        std::string expected = "\n" + heading_indent + c.heading + "\n\n";
        for (const std::string& row : c.rows) {
            expected += indent + row + "\n";
        }
        EXPECT_EQ(block(c.first_column, c.month, c.year), expected) << c.heading;
    }
}

TEST(MonthCalendar, SecondYearMonthsAndFebruaryLengths)
{
    // Months 13 to 24 are January to December again, under the same year: 14 with 2004 prints FEB
    // 2004 and has that year's 29 days.
    const struct {
        int month, year;
        const char* name;
        const char* last_row;
    } cases[] = {
        {14, 2004, "FEB", "29 \n"},       {2, 2000, "FEB", "29 \n"},        {2, 1900, "FEB", "\n"},
        {13, 2004, "JAN", "29 30 31 \n"}, {24, 2004, "DEC", "29 30 31 \n"}, {2, -4, "FEB", "29 \n"},
    };
    for (const auto& c : cases) {
        const std::string text = block(1, c.month, c.year);
        const std::string heading = heading_indent + c.name + " " + std::to_string(c.year) + " \n";
        // Position 1 skips the newline that opens the block.
        EXPECT_EQ(text.substr(1, heading.size()), heading) << c.month << " " << c.year;
        const std::string tail = indent + c.last_row;
        // Without this stop, a shorter text would wrap the unsigned subtraction below and make
        // substr throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.month << " " << c.year;
    }
}

TEST(MonthCalendar, ExtremeYearsArePrintedInFull)
{
    for (const auto& [year, text] :
         {std::pair{INT_MIN, "-2147483648"}, std::pair{INT_MAX, "2147483647"}}) {
        const std::string heading = "\n" + heading_indent + "JUN " + text + " \n";
        EXPECT_EQ(block(1, 6, year).substr(0, heading.size()), heading);
    }
}

TEST(MonthCalendar, RejectsMonthsAndColumnsOutOfRangeWithoutPrinting)
{
    // Each pair has one bad value beside a good one, so neither range check can hide the other's
    // absence.
    const struct {
        int first_column, month;
    } cases[] = {
        {1, 0}, {1, 25}, {1, -1}, {1, INT_MIN}, {1, INT_MAX},
        {0, 6}, {8, 6},  {-1, 6}, {INT_MIN, 6}, {INT_MAX, 6},
    };
    for (const auto& c : cases) {
        const std::string text = capture([&](std::FILE* out) {
            EXPECT_EQ(hdstamp::print_month_calendar(out, c.first_column, c.month, 2004), -1)
                << c.first_column << " " << c.month;
        });
        EXPECT_EQ(text, "") << c.first_column << " " << c.month;
    }
}

} // namespace
