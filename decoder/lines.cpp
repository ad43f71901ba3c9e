// The lines of a list and of a table on standard output, many of them
// put together for one write.
#include "hdstamp/lines.h"

#include "hdstamp/cells.h"
#include "hdstamp/escape.h"
#include "hdstamp/field.h"
#include "hdstamp/words.h"

#include <cstring>

namespace hdstamp {

namespace {

// The most of a line too long to read that a table shows, in bytes.
constexpr std::size_t shown_of_long_line = 64;

// A list is answered a million lines at a time, so a code as labels print
// it, digits alone, goes in as it is, not looked at byte by byte again.
void add_code(text_line& line, const verdict& v, bool field) noexcept
{
    const std::string_view code = v.code;
    if ((v.non_digit == code.size() && code.size() <= text_line::capacity) || is_plain(code)) {
        std::memcpy(line.room(code.size()), code.data(), code.size());
        line.grow(code.size());
    } else if (field) {
        add_field(line, code);
    } else {
        add_escaped(line, code);
    }
}

void add_tab_and_date(text_line& line, const exact_date& date) noexcept
{
    char* text = line.room(most_date_size + 1);
    text[0] = '\t';
    line.grow(put_date(text + 1, date) + 1);
}

} // namespace

void add_list_line(text_line& line, const verdict& v) noexcept
{
    add_code(line, v, false);
    add_tab_and_date(line, v.date);
    line.add('\n');
}

void add_table_line(text_line& line, const verdict& v, std::size_t column) noexcept
{
    if (v.why == refusal::none) {
        if (!v.code.empty()) {
            add_code(line, v, true);
            add_tab_and_date(line, v.date);
        } else {
            line.add('\t');
        }
        line.add('\t');
        add_note(line, v);
    } else if (v.why == refusal::too_long) {
        std::size_t shown = v.code.size() < shown_of_long_line ? v.code.size() : shown_of_long_line;
        // Cut before a character's continuation bytes, of which UTF-8 has
        // three at most.
        for (int back = 0; back < 3 && shown > 0 && shown < v.code.size() &&
                           (static_cast<unsigned char>(v.code[shown]) & 0xc0U) == 0x80U;
             ++back) {
            --shown;
        }
        add_field(line, {v.code.data(), shown});
        line.add("...\t\t");
        add_reason(line, v, column);
    } else {
        add_field(line, v.code);
        line.add("\t\t");
        add_reason(line, v, column);
    }
    line.add('\n');
}

void add_blank_line(text_line& line) noexcept
{
    line.add("\t\t\n");
}

void add_header_line(text_line& line, std::string_view cell) noexcept
{
    add_field(line, cell);
    line.add("\t\tthe column's header\n");
}

void add_header_cells(text_line& line, std::string_view row, char separator, char* room) noexcept
{
    std::size_t index = 0;
    static_cast<void>(split_cells(row, separator, room, [&](std::string_view cell) {
        line.add_number(static_cast<long long>(++index));
        line.add('\t');
        add_field(line, header_name(cell));
        line.add('\n');
    }));
}

} // namespace hdstamp
