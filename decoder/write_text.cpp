#include "hdstamp/write_text.h"

namespace hdstamp {

void write_text(std::FILE* out, std::string_view text) noexcept
{
    std::fwrite(text.data(), 1, text.size(), out);
}

namespace {

// Writes the digits of magnitude in base (10 or 16) after a '-' where
// negative, zeros between them to make width characters in all.
void write_digits(std::FILE* out, unsigned long long magnitude, bool negative, int width,
                  unsigned base, const char* digits) noexcept
{
    if (negative) {
        --width;
    }
    char text[24]; // a sign and 20 decimal digits at most
    std::size_t at = sizeof text;
    do {
        text[--at] = digits[magnitude % base];
        magnitude /= base;
        --width;
    } while (magnitude != 0 || (width > 0 && at > 1));
    if (negative) {
        text[--at] = '-';
    }
    std::fwrite(text + at, 1, sizeof text - at, out);
}

} // namespace

void write_number(std::FILE* out, long long value, int width) noexcept
{
    // |LLONG_MIN| fits unsigned long long.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    write_digits(out, magnitude, value < 0, width, 10, "0123456789");
}

void write_hex(std::FILE* out, unsigned long long value, int width, bool upper) noexcept
{
    write_digits(out, value, false, width, 16, upper ? "0123456789ABCDEF" : "0123456789abcdef");
}

} // namespace hdstamp
