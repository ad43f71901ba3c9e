// The month calendar block that closes every report.
#include "hdstamp/month_calendar.h"

#include "hdstamp/calendar.h"
#include "hdstamp/write_text.h"

#include <cstring>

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

    write_text(out, "\n");
    write_text(out, heading_indent);
    write_text(out, month_abbrev[month - 1]);
    write_text(out, " ");
    write_number(out, year);
    write_text(out, " \n\n");
    write_text(out, row_indent);
    write_text(out, weekday_header);
    write_text(out, "\n");

    // Each week is laid out in a line buffer and written whole: one call
    // per line instead of one per day keeps the report's cost near that of
    // starting the process. The text is that of printing "%2d " per day.
    constexpr std::size_t indent_size = 25;
    constexpr std::size_t cell_size = 3;
    char line[indent_size + 7 * cell_size + 1]; // indent, seven cells, "\n"
    std::memcpy(line, row_indent, indent_size);
    std::size_t used = indent_size;
    for (int c = 1; c < first_column; ++c) {
        std::memcpy(line + used, "   ", cell_size);
        used += cell_size;
    }
    int column = first_column; // [1, 7]
    for (int d = 1; d <= days_in_month[leap][month]; ++d) {
        line[used++] = d >= 10 ? static_cast<char>('0' + d / 10) : ' ';
        line[used++] = static_cast<char>('0' + d % 10);
        line[used++] = ' ';
        if (++column == 8) {
            line[used++] = '\n';
            write_text(out, {line, used});
            used = indent_size;
            column = 1;
        }
    }
    line[used++] = '\n';
    write_text(out, {line, used});
    return 0;
}

int print_month_calendar(int first_column, int month, int year) noexcept
{
    return print_month_calendar(stdout, first_column, month, year);
}

} // namespace hdstamp
