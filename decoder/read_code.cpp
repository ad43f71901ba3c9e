#include "hdstamp/read_code.h"

#include <cstdint>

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

} // namespace

std::string_view strip_white_space(std::string_view typed) noexcept
{
    std::size_t begin = 0;
    while (begin < typed.size() && is_space(typed[begin])) {
        ++begin;
    }
    std::size_t end = typed.size(); // [begin, typed.size()]
    while (end > begin && is_space(typed[end - 1])) {
        --end;
    }
    return slice(typed, begin, end);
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

std::optional<code_fields> cut_code(std::string_view code) noexcept
{
    // The year is always two characters. Four-character codes leave out
    // the week's leading zero (YYWD); every other length is YYWWD with the
    // day running to the end.
    constexpr std::size_t week_at = 2;
    const std::size_t day_at = code.size() == 4 ? 3 : 4;
    const std::optional<int> day = read_field(slice(code, day_at, code.size()));
    const std::optional<int> week = read_field(slice(code, week_at, day_at));
    const std::optional<int> year = read_field(slice(code, 0, week_at));
    if (!day || !week || !year) {
        return std::nullopt;
    }
    return code_fields{*year, *week, *day};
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

code_reading read_code(std::string_view typed) noexcept
{
    code_reading reading{strip_white_space(typed), refusal::none, {}};
    if (looks_like_option(reading.code)) {
        reading.why = refusal::option;
    } else if (reading.code.size() < min_code_length) {
        reading.why = refusal::too_short;
    } else if (const std::optional<code_fields> fields = cut_code(reading.code)) {
        reading.fields = *fields;
    } else {
        reading.why = refusal::day_out_of_range;
    }
    return reading;
}

} // namespace hdstamp
