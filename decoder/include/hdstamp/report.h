// Printing: the report of a decided date, the usage and version texts and
// the one-line messages on the error stream.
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

// Prints the usage text. The standard-output form is the calendar
// interface's own and is kept beside the stream form the program uses.
void print_usage(std::FILE* out) noexcept;
void print_usage() noexcept;

// Prints the program's name and version, then its copyright and licence.
void print_version(std::FILE* out) noexcept;

// Why a code was refused.
enum class refusal {
    too_short,        // fewer than min_code_length characters
    day_out_of_range, // the day field does not fit an int
};

// Prints to err the one line that says why code was refused. Control
// characters and the backslash are shown as C escapes, so the message stays
// on one line and shows what was typed.
void print_refusal(std::FILE* err, std::string_view code, refusal why) noexcept;

// Prints to err the line that says output was lost: with the reason for
// errno value cause, or without one when cause is 0.
void print_write_error(std::FILE* err, int cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_REPORT_H
