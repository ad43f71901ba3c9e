#include "hdstamp/read_code.h"

#include <cstdint>
#include <cstring>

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

// Position of the first byte at or after i (<= text.size()) that is not c,
// or text.size(). Padding runs (leading spaces or zeros) can fill a whole
// 128 KiB argument, so they are passed eight bytes at a time; the reads
// stay inside the view.
std::size_t skip_run(std::string_view text, std::size_t i, char c) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(c);
    while (text.size() - i >= sizeof pattern) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word != pattern) {
            break;
        }
        i += sizeof word;
    }
    while (i < text.size() && text[i] == c) {
        ++i;
    }
    return i;
}

// The field of code between positions from and to, clipped to its end.
constexpr std::string_view slice(std::string_view code, std::size_t from, std::size_t to) noexcept
{
    from = from < code.size() ? from : code.size();
    to = to < code.size() ? to : code.size();
    return code.substr(from, to - from);
}

} // namespace

int read_field(std::string_view field, int* value) noexcept
{
    std::size_t i = skip_run(field, 0, ' ');
    while (i < field.size() && is_space(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Leading zeros add nothing; the magnitude never passes 2^31 + 9 before
    // the check below stops it.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31; // |INT_MIN|
    std::uint64_t magnitude = 0;
    for (i = skip_run(field, i, '0'); i < field.size() && is_digit(field[i]); ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(field[i] - '0');
        if (magnitude > limit) {
            return -1;
        }
    }
    if (!negative && magnitude == limit) {
        return -1;
    }
    *value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                      : static_cast<int>(magnitude);
    return 0;
}

int cut_code(std::string_view code, int* year_field, int* week_field, int* day_field) noexcept
{
    // The year is always two characters. Four-character codes leave out
    // the week's leading zero (YYWD); every other length, shorter ones
    // included, is YYWWD with the day running to the end.
    constexpr std::size_t week_at = 2;
    const std::size_t day_at = code.size() == 4 ? 3 : 4;
    int year = 0;
    int week = 0;
    int day = 0;
    if (read_field(slice(code, day_at, code.size()), &day) != 0 ||
        read_field(slice(code, week_at, day_at), &week) != 0 ||
        read_field(slice(code, 0, week_at), &year) != 0) {
        return -1;
    }
    *year_field = year;
    *week_field = week;
    *day_field = day;
    return 0;
}

} // namespace hdstamp
