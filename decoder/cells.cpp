// How a sheet's row splits into cells, and which byte separates them.
#include "hdstamp/cells.h"

#include <cstddef>

namespace hdstamp {

namespace {

// Whether row holds separator outside double quotes, a quote opening a
// quoted cell only where a cell begins.
bool holds_outside_quotes(std::string_view row, char separator) noexcept
{
    bool cell_begins = true;
    bool quoted = false;
    for (std::size_t at = 0; at < row.size(); ++at) {
        const char c = row[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < row.size() && row[at + 1] == '"') {
                    ++at;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == separator) {
            return true;
        }
        quoted = c == '"' && cell_begins;
        cell_begins = false;
    }
    return false;
}

} // namespace

cell_read read_cell(std::string_view row, std::size_t at, char separator, char* room) noexcept
{
    const std::size_t size = row.size();
    const auto ends = [&](std::size_t i) {
        return i >= size || (separator != no_separator && row[i] == separator);
    };
    if (at >= size || row[at] != '"') {
        std::size_t end = at;
        while (!ends(end)) {
            ++end;
        }
        return {std::string_view(row.data() + at, end - at),
                end < size ? end + 1 : std::string_view::npos};
    }
    // Quoted: "" is one quote; what follows the closing quote up to the
    // separator is part of the cell.
    char* const cell = room != nullptr ? room + at : nullptr;
    std::size_t used = 0;
    const auto put = [&](char c) {
        if (cell != nullptr) {
            cell[used] = c;
        }
        ++used;
    };
    bool quoted = true;
    for (++at; !(quoted ? at >= size : ends(at)); ++at) {
        const bool quote = quoted && row[at] == '"';
        const bool doubled = quote && at + 1 < size && row[at + 1] == '"';
        at += doubled ? 1 : 0;
        quoted = quoted && (!quote || doubled);
        if (!quote || doubled) {
            put(row[at]);
        }
    }
    return {std::string_view(cell, cell != nullptr ? used : 0),
            at < size ? at + 1 : std::string_view::npos};
}

char choose_separator(std::string_view row) noexcept
{
    for (const char separator : {'\t', ';', ','}) {
        if (holds_outside_quotes(row, separator)) {
            return separator;
        }
    }
    return no_separator;
}

} // namespace hdstamp
