// From a record to its code field: a list's line as it is, or the cell of
// a sheet's row in the column asked for, by its number or by the name of
// its cell in the sheet's header row.
#ifndef HDSTAMP_FIELD_H
#define HDSTAMP_FIELD_H

#include "hdstamp/records.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// What a verdict is decided from: the code field as typed, and what was
// found of its record on the way.
struct code_field {
    std::string_view typed; // a list's line, or a sheet's cell without its quotes
    // A list's line as it was read, whose cells a refusal may count; empty
    // for a sheet's cell.
    std::string_view line;
    text_flaw flaw;
    bool overlong;     // typed holds the record's start
    bool unclosed;     // a sheet's row whose quote never closed
    bool lacks_cell;   // a sheet's row without the cell asked for,
    std::size_t cells; // of which it has this many
};

// A header's cell, or a --column name, in the one form in which they are
// matched and shown: without the white space around it and one pair of
// double quotes, as a table's code field shows a code.
[[nodiscard]] std::string_view header_name(std::string_view cell) noexcept;

// What a record is, to the code field stage.
enum class field_kind {
    code,           // a code field to decide (empty: a blank record)
    before_header,  // a blank row before a sheet's header row
    header,         // a sheet's header row, which names the column
    header_refused, // a header row that cannot be read, the field saying why
    no_column,      // a header row without a cell of the name asked for
};

// What a sheet's row is where no header row has come yet: before_header
// for a blank row, header_refused for a row that cannot be
// read (field says why, as for a code field), else header (field.typed
// empty: the caller finds its cell).
[[nodiscard]] field_kind read_header_row(const record& r, code_field& field) noexcept;

// Reads the code field of each record of one input.
class field_reader {
public:
    // column: 0 for a list's lines, else the sheet's cell to read, from 1;
    // or, where name is not empty, the cell of that name in the sheet's
    // header row, its first row that is not blank. room: most + 1 bytes,
    // for a quoted cell put together.
    field_reader(std::size_t column, std::string_view name, char* room) noexcept
        : column_(column), name_(header_name(name)), named_(!name.empty()), room_(room)
    {
    }

    // What r is; field is set where it is a code field, the header's cell
    // naming the column, or a header row refused.
    [[nodiscard]] field_kind read(const record& r, code_field& field) noexcept;

    // The cell read of each row, from 1, once known; 0 for a list's lines
    // or before the header.
    [[nodiscard]] std::size_t column() const noexcept { return column_; }

private:
    [[nodiscard]] field_kind read_header(const record& r, code_field& field) noexcept;
    void read_wanted(const record& r, code_field& field) const noexcept;

    std::size_t column_;
    std::string_view name_;
    bool named_;
    char* room_;
};

} // namespace hdstamp

#endif // HDSTAMP_FIELD_H
