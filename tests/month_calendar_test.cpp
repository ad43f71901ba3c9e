// The month block, byte for byte.
#include "capture.h"
#include "hdstamp/month_calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

namespace {

std::string block(int first_column, int month, int year)
{
    return capture([&](std::FILE* out) {
        EXPECT_EQ(hdstamp::print_month_calendar(out, first_column, month, year), 0);
    });
}

const std::string heading_indent(32, ' ');
const std::string indent(25, ' ');

// Lines of a block below its heading, each after the 25-space indent.
std::string rows(std::initializer_list<std::string> texts)
{
    std::string joined;
    for (const std::string& text : texts) {
        joined += indent + text + "\n";
    }
    return joined;
}

TEST(MonthCalendar, JuneFromTheSundayColumn)
{
    const std::string expected = "\n" + heading_indent + "JUN 2004 \n\n" +
                                 rows({
                                     "Su Mo Tu We Th Fr Sa",
                                     " 1  2  3  4  5  6  7 ",
                                     " 8  9 10 11 12 13 14 ",
                                     "15 16 17 18 19 20 21 ",
                                     "22 23 24 25 26 27 28 ",
                                     "29 30 ",
                                 });
    EXPECT_EQ(block(1, 6, 2004), expected);
}

TEST(MonthCalendar, FullLastWeekLeavesAnIndentOnlyLine)
{
    const std::string expected = "\n" + heading_indent + "FEB 1999 \n\n" +
                                 rows({
                                     "Su Mo Tu We Th Fr Sa",
                                     " 1  2  3  4  5  6  7 ",
                                     " 8  9 10 11 12 13 14 ",
                                     "15 16 17 18 19 20 21 ",
                                     "22 23 24 25 26 27 28 ",
                                     "",
                                 });
    EXPECT_EQ(block(1, 2, 1999), expected);
}

TEST(MonthCalendar, SaturdayStartAfterSixEmptyCells)
{
    const std::string expected = "\n" + heading_indent + "JAN 2004 \n\n" +
                                 rows({
                                     "Su Mo Tu We Th Fr Sa",
                                     std::string(18, ' ') + " 1 ",
                                     " 2  3  4  5  6  7  8 ",
                                     " 9 10 11 12 13 14 15 ",
                                     "16 17 18 19 20 21 22 ",
                                     "23 24 25 26 27 28 29 ",
                                     "30 31 ",
                                 });
    EXPECT_EQ(block(7, 1, 2004), expected);
}

TEST(MonthCalendar, SecondYearMonthsAndFebruaryLengths)
{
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
        EXPECT_EQ(text.substr(1, heading.size()), heading) << c.month << " " << c.year;
        const std::string tail = indent + c.last_row;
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
