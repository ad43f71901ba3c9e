// The report of a decided date and the usage text: the texts the program
// has always printed, kept as they were.
#ifndef HDSTAMP_REPORT_H
#define HDSTAMP_REPORT_H

#include "hdstamp/decide_date.h"

#include <cstdio>
#include <string_view>

namespace hdstamp {

// Prints the report for code to out: the echo of the code, the weeks and
// days read, the Saturday that begins the fiscal year, the manufacture
// date, and the closing June calendar of the date's year. The code is
// printed as data, never used as a format.
void print_report(std::FILE* out, std::string_view code, int week_field, int day_field,
                  const manufacture_date& date) noexcept;

// Prints the usage text, which the program prints when it is given no
// argument; to out, or to standard output.
void print_usage(std::FILE* out) noexcept;
void print_usage() noexcept;

} // namespace hdstamp

#endif // HDSTAMP_REPORT_H
