// The lines of --list and --table on standard output: one for each code
// of a list, or one for every line of its input.
#ifndef HDSTAMP_LINES_H
#define HDSTAMP_LINES_H

#include "hdstamp/verdict.h"

#include <cstdio>
#include <string_view>

namespace hdstamp {

// A line of a list: the code escaped (add_escaped), a tab, and its date as
// ISO 8601 (put_date).
void print_list_line(std::FILE* out, std::string_view code, const exact_date& date) noexcept;

// A line of a table, three fields: for a code with its date, the code
// (add_field), its date and its note (add_note); for a refused line, its
// code, nothing and the reason (add_reason), a line too long showing only
// its first 64 bytes, cut where a character begins, and "..."; for a blank
// line (an empty code that was not refused), two tabs.
void print_table_line(std::FILE* out, const verdict& v) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LINES_H
