// The one reader of UTF-8 characters: for the white space around a code
// and for naming the character that makes a code no code.
#ifndef HDSTAMP_UTF8_H
#define HDSTAMP_UTF8_H

#include <cstddef>
#include <string_view>

namespace hdstamp {

// A character of UTF-8 text: its size in bytes and its code point.
struct utf8_char {
    std::size_t size; // [1, 4]; 0 where the bytes are no UTF-8 character
    char32_t point;   // [0, 0x10FFFF], no surrogate; 0 where size is 0
};

// The UTF-8 character that text begins with; {0, 0} for empty text. Strict,
// as RFC 3629 defines it: no overlong form, no surrogate, nothing beyond
// U+10FFFF, and never a byte past the end of text.
constexpr utf8_char utf8_at(std::string_view text) noexcept
{
    if (text.empty()) {
        return {0, 0};
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t size = 0;
    char32_t point = 0;
    unsigned char low = 0x80; // the second byte's range, narrowed by some leads
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
        point = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        point = lead & 0x0fU;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        point = lead & 0x07U;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return {0, 0};
    }
    if (text.size() < size) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf)) {
            return {0, 0};
        }
        point = (point << 6U) | (byte & 0x3fU);
    }
    return {size, point};
}

} // namespace hdstamp

#endif // HDSTAMP_UTF8_H
