// Reading a code from typed text: the white space and quotes around it,
// what is no code, and its three fields, read as atoi reads them.
#include "hdstamp/read_code.h"

#include "hdstamp/utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace hdstamp {

namespace {

// The C locale's isspace, without its undefined behaviour for bytes above
// 127 passed as negative chars.
constexpr bool is_space(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// The text between positions from and to, both clipped to its end. Not
// substr, which would throw for a position past the end.
constexpr std::string_view slice(std::string_view text, std::size_t from, std::size_t to) noexcept
{
    to = to < text.size() ? to : text.size();
    from = from < to ? from : to;
    return {text.data() + from, to - from};
}

// White space beyond ASCII, what a copy from a web page or a spreadsheet
// cell brings along around a code: U+0085 next line, U+00A0 no-break
// space, U+1680 ogham space mark, U+2000-U+200A the typographic spaces,
// U+200B zero width space, U+2028 line and U+2029 paragraph separators,
// U+202F narrow no-break space, U+205F medium mathematical space, U+3000
// ideographic space and U+FEFF the byte-order mark (a zero width no-break
// space). All are of two or three bytes in UTF-8.
constexpr bool is_unicode_space(char32_t point) noexcept
{
    constexpr char32_t others[] = {0x85,   0xa0,   0x1680, 0x2028, 0x2029,
                                   0x202f, 0x205f, 0x3000, 0xfeff};
    return (point >= 0x2000 && point <= 0x200b) ||
           std::any_of(std::begin(others), std::end(others),
                       [point](char32_t other) { return point == other; });
}

// How many bytes of white space begin text at position at: 0 where none.
constexpr std::size_t space_at(std::string_view text, std::size_t at) noexcept
{
    if (static_cast<unsigned char>(text[at]) < 0x80) {
        return is_space(text[at]) ? 1 : 0;
    }
    const utf8_char c = utf8_at(slice(text, at, text.size()));
    return c.size > 1 && is_unicode_space(c.point) ? c.size : 0;
}

// How many bytes of white space end text before position end: 0 where
// none.
constexpr std::size_t space_before(std::string_view text, std::size_t end) noexcept
{
    if (static_cast<unsigned char>(text[end - 1]) < 0x80) {
        return is_space(text[end - 1]) ? 1 : 0;
    }
    for (std::size_t size = 2; size <= 3 && size <= end; ++size) {
        const utf8_char c = utf8_at(slice(text, end - size, end));
        if (c.size == size && is_unicode_space(c.point)) {
            return size;
        }
    }
    return 0;
}

} // namespace

std::size_t white_space_at(std::string_view text, std::size_t at) noexcept
{
    return space_at(text, at);
}

std::string_view strip_white_space(std::string_view typed) noexcept
{
    // A code as a list holds it, nothing around it: asked a million times.
    const auto plain = [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80;
    };
    if (!typed.empty() && plain(typed.front()) && plain(typed.back())) {
        return typed;
    }
    std::size_t begin = 0;
    while (begin < typed.size()) {
        const std::size_t size = space_at(typed, begin);
        if (size == 0) {
            break;
        }
        begin += size;
    }
    std::size_t end = typed.size(); // [begin, typed.size()]
    while (end > begin) {
        const std::size_t size = space_before(slice(typed, begin, typed.size()), end - begin);
        if (size == 0) {
            break;
        }
        end -= size;
    }
    return slice(typed, begin, end);
}

std::string_view strip_code(std::string_view typed) noexcept
{
    const std::string_view stripped = strip_white_space(typed);
    if (stripped.size() >= 2 && stripped.front() == '"' && stripped.back() == '"') {
        return strip_white_space(slice(stripped, 1, stripped.size() - 1));
    }
    return stripped;
}

std::optional<int> read_field(std::string_view field) noexcept
{
    std::size_t i = 0;
    while (i < field.size() && is_space(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Leading zeros keep the magnitude at 0, so a field padded with any
    // number of them reads; the magnitude never passes 2^31 + 9 before the
    // check stops it.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31; // |INT_MIN|
    std::uint64_t magnitude = 0;
    for (; i < field.size() && is_digit(field[i]); ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(field[i] - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude == limit) {
        return std::nullopt;
    }
    return negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<int>(magnitude);
}

namespace {

// The value of the digits of text, which are ASCII digits only, and of
// which there are at most 9.
constexpr int digits_value(std::string_view text) noexcept
{
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

namespace {

// cut_code, for a code whose first byte other than a digit is known.
std::optional<code_fields> cut_code_at(std::string_view code, std::size_t non_digit) noexcept
{
    // The year is always two characters. Four-character codes leave out
    // the week's leading zero (YYWD); every other length is YYWWD with the
    // day running to the end.
    constexpr std::size_t week_at = 2;
    const std::size_t day_at = code.size() == 4 ? 3 : 4;
    // A code as labels print it, digits alone, reads as its digits (a
    // list asks this a million times); anything else field by field.
    constexpr std::size_t most_plain = 9; // a day of 5 digits fits an int
    if (code.size() >= 4 && code.size() <= most_plain && non_digit == code.size()) {
        const auto digit = [code](std::size_t at) { return code[at] - '0'; };
        const int week = day_at == 3 ? digit(2) : digit(2) * 10 + digit(3);
        const int day = code.size() == day_at + 1 ? digit(day_at)
                                                  : digits_value(slice(code, day_at, code.size()));
        return code_fields{digit(0) * 10 + digit(1), week, day};
    }
    const std::optional<int> day = read_field(slice(code, day_at, code.size()));
    const std::optional<int> week = read_field(slice(code, week_at, day_at));
    const std::optional<int> year = read_field(slice(code, 0, week_at));
    if (!day || !week || !year) {
        return std::nullopt;
    }
    return code_fields{*year, *week, *day};
}

} // namespace

std::optional<code_fields> cut_code(std::string_view code) noexcept
{
    return cut_code_at(code, first_non_digit(code));
}

std::size_t first_non_digit(std::string_view code) noexcept
{
    std::size_t at = 0;
    while (at < code.size() && is_digit(code[at])) {
        ++at;
    }
    return at;
}

bool looks_like_option(std::string_view text) noexcept
{
    if (text.size() < 2 || text[0] != '-') {
        return false;
    }
    const char second = text[1];
    return second == '-' || (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
}

namespace {

// The reading of a code already taken out of its text: strip_code is not
// applied twice, which would drop a second pair of quotes.
code_reading read_stripped(std::string_view code) noexcept
{
    code_reading reading{code, refusal::none, {}, first_non_digit(code)};
    if (reading.code.size() < min_code_length) {
        reading.why = refusal::too_short;
    } else if (const std::optional<code_fields> fields = cut_code_at(code, reading.non_digit)) {
        reading.fields = *fields;
    } else {
        reading.why = refusal::day_out_of_range;
    }
    return reading;
}

} // namespace

code_reading read_code(std::string_view typed) noexcept
{
    // A code as a label prints it, four or five digits and nothing around
    // them, as a list holds it a million times: read at once, as the rest
    // of this would read it.
    if (typed.size() == 4 || typed.size() == 5) {
        const auto digit = [typed](std::size_t at) { return typed[at] - '0'; };
        bool digits = true;
        for (const char c : typed) {
            digits = digits && is_digit(c);
        }
        if (digits) {
            const bool five = typed.size() == 5;
            return {typed,
                    refusal::none,
                    {digit(0) * 10 + digit(1), five ? digit(2) * 10 + digit(3) : digit(2),
                     digit(typed.size() - 1)},
                    typed.size()};
        }
    }
    const std::string_view code = strip_code(typed);
    if (looks_like_option(code)) {
        return {code, refusal::option, {}, first_non_digit(code)};
    }
    return read_stripped(code);
}

code_reading read_operand(std::string_view typed) noexcept
{
    return read_stripped(strip_code(typed));
}

} // namespace hdstamp
