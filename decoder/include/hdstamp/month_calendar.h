// The month calendar block that closes every report.
#ifndef HDSTAMP_MONTH_CALENDAR_H
#define HDSTAMP_MONTH_CALENDAR_H

#include <cstdio>

namespace hdstamp {

// Three-letter month names; month m (1..12) is at index m - 1.
inline constexpr const char* month_abbrev[12] = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};

// Two-letter weekday names, each over a three-character day cell.
inline constexpr const char* weekday_header = "Su Mo Tu We Th Fr Sa";

// Prints month of year as a text calendar to out: a heading with the
// month's name and the year, the weekday line, then the days in seven
// columns from Sunday (1) to Saturday (7), day 1 standing in first_column.
// The caller chooses the column; nothing here works out the weekday.
// Months 13..24 are taken as 1..12 of the same year; the report only asks
// for June.
//
// Returns 0, or -1 without printing anything when month is outside 1..24 or
// first_column outside 1..7.
[[nodiscard]] int print_month_calendar(std::FILE* out, int first_column, int month,
                                       int year) noexcept;

// The same, to standard output.
[[nodiscard]] int print_month_calendar(int first_column, int month, int year) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_MONTH_CALENDAR_H
