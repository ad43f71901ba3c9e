// Record to code field, the third stage a list passes through: which text
// of a record is its code, and, for a sheet, which of its cells that is.
#include "hdstamp/field.h"

#include "hdstamp/cells.h"
#include "hdstamp/read_code.h"

namespace hdstamp {

namespace {

// Names equal, ASCII letters compared without case.
bool same_name(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) {
        return false;
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Whether r could not be read whole, so that it is refused for that.
bool refused_as_read(const record& r) noexcept
{
    return r.flaw != text_flaw::none || r.overlong || r.unclosed;
}

} // namespace

std::string_view header_name(std::string_view cell) noexcept
{
    return strip_code(cell);
}

field_kind read_header_row(const record& r, code_field& field) noexcept
{
    field = {};
    field.flaw = r.flaw;
    field.overlong = r.overlong;
    field.unclosed = r.unclosed;
    if (refused_as_read(r)) {
        field.typed = r.overlong ? r.text : std::string_view();
        return field_kind::header_refused;
    }
    return is_blank(r.text) ? field_kind::before_header : field_kind::header;
}

field_kind field_reader::read(const record& r, code_field& field) noexcept
{
    if (column_ == 0 && !named_) {
        field = {r.text, r.text, r.flaw, r.overlong, false, false, 0};
        return field_kind::code;
    }
    if (column_ == 0) {
        const field_kind kind = read_header_row(r, field);
        return kind == field_kind::header ? read_header(r, field) : kind;
    }
    field = {};
    field.flaw = r.flaw;
    field.overlong = r.overlong;
    field.unclosed = r.unclosed;
    if (refused_as_read(r)) {
        field.typed = r.overlong ? r.text : std::string_view();
    } else if (!is_blank(r.text)) {
        read_wanted(r, field);
    }
    return field_kind::code;
}

field_kind field_reader::read_header(const record& r, code_field& field) noexcept
{
    std::size_t index = 0;
    static_cast<void>(split_cells(r.text, r.separator, room_, [&](std::string_view cell) {
        ++index;
        const std::string_view name = header_name(cell);
        if (column_ == 0 && same_name(name, name_)) {
            column_ = index;
            field.typed = name;
        }
    }));
    return column_ == 0 ? field_kind::no_column : field_kind::header;
}

void field_reader::read_wanted(const record& r, code_field& field) const noexcept
{
    const std::string_view row = r.text;
    std::size_t count = r.cell.count;
    if (r.cell.known) {
        // Where the cell stands is known: only it is read, quotes taken off.
        if (count == column_) {
            const std::string_view raw(row.data() + r.cell.begin, r.cell.end - r.cell.begin);
            field.typed = read_cell(raw, 0, no_separator, room_ + r.cell.begin).text;
        }
    } else {
        std::size_t index = 0;
        count = split_cells(row, r.separator, room_, [&](std::string_view cell) {
            field.typed = ++index == column_ ? cell : field.typed;
        });
    }
    field.lacks_cell = count < column_;
    field.cells = count;
}

} // namespace hdstamp
