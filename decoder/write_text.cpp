// Writing the program's text without printf: numbers put together by
// hand, and a line put together whole to leave in one write.
#include "hdstamp/write_text.h"

#include <cstring>

namespace hdstamp {

namespace {

// A sign and 20 decimal digits at most, or 16 hexadecimal ones.
constexpr std::size_t most_number_size = 24;

// Puts the digits of magnitude in base (10 or 16) after a '-' where
// negative, zeros between them to make width characters in all, at the end
// of text (most_number_size bytes); returns where they begin.
std::size_t put_digits(char* text, unsigned long long magnitude, bool negative, int width,
                       unsigned base, const char* digits) noexcept
{
    if (negative) {
        --width;
    }
    std::size_t at = most_number_size;
    do {
        text[--at] = digits[magnitude % base];
        magnitude /= base;
        --width;
    } while (magnitude != 0 || (width > 0 && at > 1));
    if (negative) {
        text[--at] = '-';
    }
    return at;
}

unsigned long long magnitude_of(long long value) noexcept
{
    // |LLONG_MIN| fits unsigned long long.
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                     : static_cast<unsigned long long>(value);
}

constexpr const char* decimal = "0123456789";
constexpr const char* lower_hex = "0123456789abcdef";
constexpr const char* upper_hex = "0123456789ABCDEF";

} // namespace

void write_text(std::FILE* out, std::string_view text) noexcept
{
    std::fwrite(text.data(), 1, text.size(), out);
}

void write_number(std::FILE* out, long long value, int width) noexcept
{
    char text[most_number_size];
    const std::size_t at = put_digits(text, magnitude_of(value), value < 0, width, 10, decimal);
    std::fwrite(text + at, 1, sizeof text - at, out);
}

void write_hex(std::FILE* out, unsigned long long value, int width, bool upper) noexcept
{
    char text[most_number_size];
    const std::size_t at = put_digits(text, value, false, width, 16, upper ? upper_hex : lower_hex);
    std::fwrite(text + at, 1, sizeof text - at, out);
}

void text_line::add(std::string_view text) noexcept
{
    while (!text.empty()) {
        if (size_ == capacity) {
            write();
        }
        const std::size_t room = capacity - size_;
        const std::size_t taken = text.size() < room ? text.size() : room;
        std::memcpy(text_ + size_, text.data(), taken);
        size_ += taken;
        text.remove_prefix(taken);
    }
}

void text_line::add_number(long long value, int width) noexcept
{
    char text[most_number_size];
    const std::size_t at = put_digits(text, magnitude_of(value), value < 0, width, 10, decimal);
    add({text + at, sizeof text - at});
}

void text_line::add_hex(unsigned long long value, int width, bool upper) noexcept
{
    char text[most_number_size];
    const std::size_t at = put_digits(text, value, false, width, 16, upper ? upper_hex : lower_hex);
    add({text + at, sizeof text - at});
}

void text_line::write() noexcept
{
    if (size_ != 0) {
        std::fwrite(text_, 1, size_, out_);
        size_ = 0;
    }
}

} // namespace hdstamp
