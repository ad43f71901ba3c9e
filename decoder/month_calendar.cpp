#include "hdstamp/month_calendar.h"

#include "hdstamp/calendar.h"

namespace hdstamp {

namespace {

constexpr const char* heading_indent = "                                "; // 32 spaces
constexpr const char* row_indent = "                         ";            // 25 spaces

} // namespace

int print_month_calendar(std::FILE* out, int first_column, int month, int year) noexcept
{
    // Outside these ranges there is no month name to print, and the column
    // would never meet the end of a week.
    if (month < 1 || month > 24 || first_column < 1 || first_column > 7) {
        return -1;
    }
    const int leap = is_leap_year(year);
    if (month > 12) {
        month -= 12; // [1, 12]
    }

    std::fprintf(out, "\n%s%s %d \n\n", heading_indent, month_abbrev[month - 1], year);
    std::fprintf(out, "%s%s\n", row_indent, weekday_header);
    std::fputs(row_indent, out);
    for (int c = 1; c < first_column; ++c) {
        std::fputs("   ", out);
    }
    int column = first_column; // [1, 7]
    for (int d = 1; d <= days_in_month[leap][month]; ++d) {
        std::fprintf(out, "%2d ", d);
        if (++column == 8) {
            std::fprintf(out, "\n%s", row_indent);
            column = 1;
        }
    }
    std::fputs("\n", out);
    return 0;
}

int print_month_calendar(int first_column, int month, int year) noexcept
{
    return print_month_calendar(stdout, first_column, month, year);
}

} // namespace hdstamp
