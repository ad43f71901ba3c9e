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

// Prints why a code was refused, alone: without the code before it and
// without the help's place, as a table's third column gives it. No line
// end.
void print_reason(std::FILE* out, std::string_view code, refusal why) noexcept;

// Prints to err the warning for an argument that is not all digits (its
// report is printed all the same): it names the code, escaped as
// print_escaped does, and its first character that is not a digit: by its
// code point (U+00E9) beyond ASCII, as '\xNN' for a byte that is no UTF-8.
// code holds a byte that is not a digit.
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

// Prints to err the warning for a code whose date is still to come (judged
// says so), with what the code gives with a leading 0 where judged has it;
// for a line of a list, named by its file and line number.
void print_to_come_warning(std::FILE* err, std::string_view code, const exact_date& date,
                           const date_to_come& judged) noexcept;
void print_to_come_warning(std::FILE* err, std::string_view file, unsigned long long line,
                           std::string_view code, const exact_date& date,
                           const date_to_come& judged) noexcept;

// Prints text as a table's field: escaped as print_escaped does, and each
// byte that is not part of a UTF-8 character as \xNN, so that the field
// holds no tab or line end and is valid UTF-8.
void print_field(std::FILE* out, std::string_view text) noexcept;

// The three lines of a table, one for each line of its input. A code with
// its date: the code (print_field), a tab, the date as a list gives it, a
// tab and a note for a date still to come. A refused line: its code, two
// tabs and the reason (print_reason); of a line too long, only its first
// 64 bytes, cut where a character begins, and "...". A blank line: two
// tabs.
void print_table_date(std::FILE* out, std::string_view code, const exact_date& date,
                      const date_to_come& judged) noexcept;
void print_table_refusal(std::FILE* out, std::string_view code, refusal why) noexcept;
void print_table_blank(std::FILE* out) noexcept;

// Prints to err the line that says output was lost: with the reason for
// errno value cause, or without one when cause is 0.
void print_write_error(std::FILE* err, int cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_REPORT_H
