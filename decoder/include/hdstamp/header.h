// --header: the cells of a sheet's header row, in the form a --column name is
// that a user (or the page) can choose the column of the codes.
#ifndef HDSTAMP_HEADER_H
#define HDSTAMP_HEADER_H

#include <cstdio>
#include <string_view>

namespace hdstamp {

// Prints each cell of in's header row, its first row that is not blank,
// on out, one a line: its number from 1, a tab, and the cell as a column's
// name is matched (header_name), escaped as a table's field. An input of
// blank rows only, or none, prints nothing. A header row that cannot be
// read, a spreadsheet program's own file, or a file that cannot be read,
// is said in one line on err naming name, and nothing is printed. Reads in
// the rooms of rooms.h. Returns 0, or 1 after that line; a write error on out is
// left in out's error flag for the caller.
[[nodiscard]] int print_header(std::FILE* in, std::string_view name, std::FILE* out,
                               std::FILE* err) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_HEADER_H
