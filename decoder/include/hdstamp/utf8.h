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

namespace detail {

// What a UTF-8 lead byte says: the character's size (0 for a byte that
// begins none), the bits of the code point it holds, and the range of the
// second byte, which some leads narrow to leave out overlong forms,
// surrogates and what lies beyond U+10FFFF.
struct utf8_lead {
    std::size_t size;
    char32_t bits;
    unsigned char low;
    unsigned char high;
};

constexpr utf8_lead read_lead(unsigned char lead) noexcept
{
    if (lead < 0x80) {
        return {1, lead, 0, 0};
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return {2, lead & 0x1fU, 0x80, 0xbf};
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return {3, lead & 0x0fU, static_cast<unsigned char>(lead == 0xe0 ? 0xa0 : 0x80),
                static_cast<unsigned char>(lead == 0xed ? 0x9f : 0xbf)};
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return {4, lead & 0x07U, static_cast<unsigned char>(lead == 0xf0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xf4 ? 0x8f : 0xbf)};
    }
    return {0, 0, 0, 0};
}

} // namespace detail

// The UTF-8 character that text begins with; {0, 0} for empty text. Strict,
// as RFC 3629 defines it: no overlong form, no surrogate, nothing beyond
// U+10FFFF, and never a byte past the end of text.
constexpr utf8_char utf8_at(std::string_view text) noexcept
{
    const detail::utf8_lead lead = text.empty()
                                       ? detail::utf8_lead{0, 0, 0, 0}
                                       : detail::read_lead(static_cast<unsigned char>(text[0]));
    if (lead.size == 0 || text.size() < lead.size) {
        return {0, 0};
    }
    char32_t point = lead.bits;
    for (std::size_t i = 1; i < lead.size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const unsigned char low = i == 1 ? lead.low : 0x80;
        const unsigned char high = i == 1 ? lead.high : 0xbf;
        if (byte < low || byte > high) {
            return {0, 0};
        }
        point = (point << 6U) | (byte & 0x3fU);
    }
    return {lead.size, point};
}

} // namespace hdstamp

#endif // HDSTAMP_UTF8_H
