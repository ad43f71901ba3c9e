// The lines of --list and --table on standard output: one for each code
// of a list, or one for every line of its input. Each is added to a
// text_line that holds many: a list is answered a million lines at a
// time, and a write call for each cost a seventh of its instructions.
#ifndef HDSTAMP_LINES_H
#define HDSTAMP_LINES_H

#include "hdstamp/verdict.h"

#include "hdstamp/write_text.h"

#include <string_view>

namespace hdstamp {

// Adds a line of a list: v's code escaped (add_escaped), a tab, and its date as
// ISO 8601 (put_date).
void add_list_line(text_line& line, const verdict& v) noexcept;

// Adds a line of a table, three fields: for a code with its date, the code
// (add_field), its date and its note (add_note); for a refused line, its
// code, nothing and the reason (add_reason), a line too long showing only
// its first 64 bytes, cut where a character begins, and "..."; for a blank
// line (an empty code that was not refused), two tabs.
void add_table_line(text_line& line, const verdict& v) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LINES_H
