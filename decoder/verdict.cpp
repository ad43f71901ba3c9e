// Code to verdict, the stage where everything about a code is decided
// once: its refusal, its date and where that lies, what no label carries,
// its zero readings and its typo reading.
#include "hdstamp/verdict.h"

#include "hdstamp/cells.h"

#include <cstring>

namespace hdstamp {

namespace {

// The weeks and days a label carries: counted from 0 here and from 1 by
// public calculators, so a week lies in 0-53 and a day in 0-7 either way.
constexpr int last_label_week = 53;
constexpr int last_label_day = 7;
constexpr std::size_t longest_label = 5;

// Whether code, of digits alone, may be a number that lost its leading
// zeros: one to four digits, not beginning with 0 unless it is 0 alone
// (what 00000 becomes).
constexpr bool may_lack_zeros(std::string_view code, std::size_t non_digit) noexcept
{
    return non_digit == code.size() && !code.empty() && code.size() < longest_label &&
           (code[0] != '0' || code.size() == 1);
}

window_place place_of(long long days, long long today) noexcept
{
    if (days < window_begins) {
        return window_place::before;
    }
    return days > today ? window_place::to_come : window_place::inside;
}

constexpr bool label_carries(const code_fields& f) noexcept
{
    return f.week_field >= 0 && f.week_field <= last_label_week && f.day_field >= 0 &&
           f.day_field <= last_label_day;
}

// Whether the code r holds (size bytes, all digits) is a label's dated
// inside the window: its fields and date go into r.
bool read_label(label_reading& r, long long today) noexcept
{
    const std::optional<code_fields> f = cut_code({r.code, r.size});
    if (!f || !label_carries(*f)) {
        return false;
    }
    r.fields = *f;
    r.days = decide_day_count(f->year_field, f->week_field, f->day_field);
    return place_of(r.days, today) == window_place::inside;
}

// The zero readings of v's code (may_lack_zeros holds): padded to four
// characters and to five, each kept where a label carries it and its date
// lies inside the window.
void read_zeros(verdict& v, long long today) noexcept
{
    for (std::size_t size = v.code.size() < 4 ? 4 : 5; size <= longest_label; ++size) {
        zero_reading z{};
        z.size = static_cast<unsigned char>(size);
        const std::size_t zeros = size - v.code.size();
        std::memset(z.code, '0', zeros);
        std::memcpy(z.code + zeros, v.code.data(), v.code.size());
        if (read_label(z, today) && (v.zero_count == 0 || z.days != v.zeros[0].days)) {
            v.zeros[v.zero_count++] = z;
        }
    }
}

// The digit a letter typed for one stands for, or 0 for none.
constexpr char digit_for(char c) noexcept
{
    return c == 'O' || c == 'o' ? '0' : c == 'l' || c == 'I' ? '1' : '\0';
}

// Whether the white space at code[at] (size bytes) ends a line: a tab or
// a line end is no space typed inside a code.
bool ends_a_line(std::string_view code, std::size_t at, std::size_t size) noexcept
{
    const std::string_view c(code.data() + at, size);
    return c == "\t" || c == "\n" || c == "\r" || c == "\xc2\x85" || c == "\xe2\x80\xa8" ||
           c == "\xe2\x80\xa9";
}

// The typo reading of v's code, which holds more than digits.
void read_typo(verdict& v, long long today) noexcept
{
    typo_reading t{};
    const std::string_view code = v.code;
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        const std::size_t space = white_space_at(code, at);
        if (space != 0) {
            if (ends_a_line(code, at, space)) {
                return;
            }
            t.spaces = true;
            at += space;
            continue;
        }
        const char digit = c >= '0' && c <= '9' ? c : digit_for(c);
        if (digit == '\0' || t.size == longest_label) {
            return;
        }
        if (digit != c && std::memchr(t.letters, c, t.letter_count) == nullptr) {
            t.letters[t.letter_count++] = c;
        }
        t.code[t.size++] = digit;
        ++at;
    }
    if (t.size >= 4 && read_label(t, today)) {
        v.typo = t;
    }
}

// A code of digits alone against what labels carry.
void judge_label(verdict& v) noexcept
{
    if (v.non_digit != v.code.size()) {
        return;
    }
    if (v.code.size() > longest_label) {
        v.digits_beyond = v.code.size();
        return;
    }
    v.week_beyond = v.fields.week_field > last_label_week;
    v.day_beyond = v.fields.day_field > last_label_day;
}

void date_code(verdict& v, long long today) noexcept
{
    const code_fields& f = v.fields;
    const long long days = decide_day_count(f.year_field, f.week_field, f.day_field);
    v.date = date_from_day_count(days);
    v.place = place_of(days, today);
}

// v read as its one zero reading, what it gives as it stands named where
// that is a label's date too.
void read_with_zeros(verdict& v, long long today) noexcept
{
    if (v.why == refusal::none) {
        date_code(v, today);
        v.code_inside = v.place == window_place::inside;
        v.code_date = v.date;
    }
    const zero_reading& z = v.zeros[0];
    v.why = refusal::none;
    v.fields = z.fields;
    v.date = date_from_day_count(z.days);
    v.place = window_place::inside;
    v.read_with_zeros = true;
}

// The cells of a list's line, counted outside quotes with the white space
// around it aside: a sheet's row pasted whole.
cells_held cells_of(std::string_view line) noexcept
{
    const std::string_view row = strip_white_space(line);
    const char separator = choose_separator(row);
    const std::size_t count = separator == no_separator
                                  ? 1
                                  : split_cells(row, separator, nullptr, [](std::string_view) {});
    return {count, separator};
}

} // namespace

namespace {

// Decides v from reading, v as a verdict{} is.
void decide(verdict& v, const code_reading& reading, const decide_options& options) noexcept
{
    v.code = reading.code;
    v.why = reading.why;
    v.fields = reading.fields;
    v.non_digit = reading.non_digit;
    if (may_lack_zeros(v.code, v.non_digit)) {
        read_zeros(v, options.today);
    }
    if (options.lost_zeros && v.zero_count == 1 &&
        (v.why == refusal::none || v.why == refusal::too_short)) {
        read_with_zeros(v, options.today);
        return;
    }
    if ((v.why == refusal::none || v.why == refusal::not_digits) && v.non_digit < v.code.size()) {
        read_typo(v, options.today);
    }
    if (v.why == refusal::none) {
        date_code(v, options.today);
        judge_label(v);
    }
}

} // namespace

verdict decide_code(const code_reading& reading, const decide_options& options) noexcept
{
    verdict v{};
    decide(v, reading, options);
    return v;
}

namespace {

// Why field is refused as its record was read, before its code is read.
refusal refused_as_read(const code_field& field) noexcept
{
    if (field.unclosed) {
        return refusal::unclosed_quote;
    }
    if (field.overlong) {
        return refusal::too_long;
    }
    if (field.lacks_cell) {
        return refusal::no_cell;
    }
    switch (field.flaw) {
    case text_flaw::lone_surrogate:
        return refusal::lone_surrogate;
    case text_flaw::odd_last_byte:
        return refusal::odd_last_byte;
    case text_flaw::none:
        break;
    }
    return refusal::none;
}

} // namespace

verdict decide_field(const code_field& field, const decide_options& options) noexcept
{
    // One verdict, returned from every path: it is not copied.
    verdict v{};
    const refusal as_read = refused_as_read(field);
    if (as_read == refusal::unclosed_quote || as_read == refusal::too_long ||
        as_read == refusal::no_cell) {
        v.why = as_read;
        v.code = as_read == refusal::too_long ? strip_white_space(field.typed) : std::string_view();
        v.non_digit = first_non_digit(v.code);
        v.cells = {field.cells, no_separator};
        return v;
    }
    code_reading reading = read_code(field.typed);
    if (as_read != refusal::none) {
        reading.why = as_read; // its text is no text of its encoding
    } else if (reading.code.empty()) {
        return v; // a blank line
    } else if (reading.non_digit < reading.code.size()) {
        // A date code is digits. A NUL byte is neither a digit nor white
        // space, so a field that holds one holds it inside its code, and
        // that is said first; what begins as an option or is too short is
        // named as such; anything else that holds another byte is refused
        // for it, even where its fields would read.
        if (std::memchr(reading.code.data(), '\0', reading.code.size()) != nullptr) {
            reading.why = refusal::nul_byte;
        } else if (reading.why == refusal::none || reading.why == refusal::day_out_of_range) {
            reading.why = refusal::not_digits;
        }
    }
    decide(v, reading, options);
    if (!field.line.empty() && (v.why == refusal::too_short || v.why == refusal::not_digits)) {
        v.cells = cells_of(field.line);
        if (has_cells(v)) {
            v.typo = {}; // the line is a sheet's row: its code is one of its cells
        }
    }
    return v;
}

} // namespace hdstamp
