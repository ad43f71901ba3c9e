// Printing: the report of a decided date, the usage and version texts and
// the one-line messages on the error stream.
#ifndef HDSTAMP_REPORT_H
#define HDSTAMP_REPORT_H

#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"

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

// Prints the help of --help: the command forms, the code, examples, what
// is refused and the exit statuses, in lines of at most 80 columns.
void print_help(std::FILE* out) noexcept;

// Prints the program's name and version, then its copyright and licence.
void print_version(std::FILE* out) noexcept;

// Prints text with control characters shown as \xNN and the backslash as
// \\, so that it stays on one line and shows what was typed.
void print_escaped(std::FILE* out, std::string_view text) noexcept;

// Prints to err the one line that says why a code was refused (why is not
// refusal::none), naming the code escaped as print_escaped does. A line of
// a list is named by its file and line number: "hdstamp: FILE:LINE: ...".
void print_refusal(std::FILE* err, std::string_view code, refusal why) noexcept;
void print_refusal(std::FILE* err, std::string_view file, unsigned long long line,
                   std::string_view code, refusal why) noexcept;

// Prints to err the warning for an argument that is not all digits (its
// report is printed all the same): it names the code and its first byte
// that is not a digit, escaped as print_escaped does, bytes above ASCII
// as \xNN. code holds a byte that is not a digit.
void print_not_digits_warning(std::FILE* err, std::string_view code) noexcept;

// Prints to err the line that refuses an unknown option.
void print_unknown_option(std::FILE* err, std::string_view option) noexcept;

// Prints to err the line that says file could not be opened or read, with
// the reason for errno value cause.
void print_file_error(std::FILE* err, std::string_view file, int cause) noexcept;

// Prints one line of a list: the code escaped as print_escaped does, a
// tab, and date as ISO 8601 (YYYY-MM-DD; a year outside 0000-9999 signed,
// with at least four digits: -0001, +10000).
void print_list_line(std::FILE* out, std::string_view code, const exact_date& date) noexcept;

// Prints to err the line that says output was lost: with the reason for
// errno value cause, or without one when cause is 0.
void print_write_error(std::FILE* err, int cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_REPORT_H
