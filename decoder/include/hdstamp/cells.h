// The cells of a sheet's row, as delimited text holds them: separated by
// a tab, ';' or ',', quoted as RFC 4180 quotes them. Nothing here
// allocates: a quoted cell is put together in the caller's room.
#ifndef HDSTAMP_CELLS_H
#define HDSTAMP_CELLS_H

#include <cstddef>
#include <string_view>

namespace hdstamp {

// A row whose cells are not separated: one cell.
inline constexpr char no_separator = '\0';

// Whether c may separate a sheet's cells: a tab, ';' or ','.
constexpr bool may_separate(char c) noexcept
{
    return c == '\t' || c == ';' || c == ',';
}

// The separator of a row (its bytes without the line end): a tab where it
// holds one outside double quotes, else ';' where it holds one, else ',',
// else no_separator. A '"' opens a quoted cell only where a cell
// begins.
[[nodiscard]] char choose_separator(std::string_view row) noexcept;

// One cell of row, from at (where a cell begins) up to its separator
// (no_separator: none) or the end of the row: its text, and where the next cell
// begins, or npos after the last. A cell that begins with '"' is quoted:
// the quotes are not part of it, "" within it is one '"', and what follows
// its closing quote up to the separator is part of it; its text is put in
// room (row.size() bytes at least) where the cell stands in row, so that
// the views it gives last while room is left alone. Where room is null, a
// quoted cell is given empty: it is only counted.
struct cell_read {
    std::string_view text;
    std::size_t next;
};
[[nodiscard]] cell_read read_cell(std::string_view row, std::size_t at, char separator,
                                  char* room) noexcept;

// Calls visit(cell) for each cell of row in turn (read_cell), and returns
// how many there are.
template <typename Visit>
std::size_t split_cells(std::string_view row, char separator, char* room, Visit&& visit) noexcept
{
    std::size_t count = 0;
    for (std::size_t at = 0; at != std::string_view::npos; ++count) {
        const cell_read cell = read_cell(row, at, separator, room);
        visit(cell.text);
        at = cell.next;
    }
    return count;
}

} // namespace hdstamp

#endif // HDSTAMP_CELLS_H
