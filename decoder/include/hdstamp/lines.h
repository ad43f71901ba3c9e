// The lines of --list and --table on standard output: one for each code
// of a list, or one for every line of its input. Each is added to a
// text_line that holds many: a list is answered a million lines at a
// time, and a write call for each cost a seventh of its instructions.
#ifndef HDSTAMP_LINES_H
#define HDSTAMP_LINES_H

#include "hdstamp/verdict.h"
#include "hdstamp/write_text.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// Adds a line of a list: v's code escaped (add_escaped), a tab, and its date as
// ISO 8601 (put_date).
void add_list_line(text_line& line, const verdict& v) noexcept;

// Adds a line of a table, three fields: for a code with its date, the code
// (add_field), its date and its note (add_note); for a refused line, its
// code, nothing and the reason (add_reason), a line too long showing only
// its first 64 bytes, cut where a character begins, and "..."; for a blank
// line (an empty code that was not refused), two tabs. column: the cell a
// sheet's row was read for, which a row without it names.
void add_table_line(text_line& line, const verdict& v, std::size_t column) noexcept;

// Adds a table's line for a blank record: two tabs.
void add_blank_line(text_line& line) noexcept;

// Adds the table's line for a sheet's header row, which names the column
// by the cell (header_name) it holds: that cell, nothing, and "the
// column's header".
void add_header_line(text_line& line, std::string_view cell) noexcept;

// Adds a line for each cell of a sheet's header row (row, its cells
// separated by separator): its number from 1, a tab, and the cell as a
// column's name is matched (header_name), as a table's field. room:
// row.size() bytes, for a quoted cell put together.
void add_header_cells(text_line& line, std::string_view row, char separator, char* room) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LINES_H
