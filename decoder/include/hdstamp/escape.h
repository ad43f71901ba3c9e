// How typed text is shown inside the program's lines: escaped so that it
// stays on one line and shows what was typed, and the character that makes
// a code no code named so that it shows what no glyph shows.
#ifndef HDSTAMP_ESCAPE_H
#define HDSTAMP_ESCAPE_H

#include "hdstamp/write_text.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// Adds text with control characters shown as \xNN and the backslash as
// \\; every other byte as it is.
void add_escaped(text_line& line, std::string_view text) noexcept;

// Adds text as a table's field: escaped as add_escaped does, and each byte
// that is not part of a UTF-8 character as \xNN, so that the field holds
// no tab or line end and is valid UTF-8.
void add_field(text_line& line, std::string_view text) noexcept;

// Whether text goes into a line as it is: short, and nothing in it to
// escape.
[[nodiscard]] bool is_plain(std::string_view text) noexcept;

// Adds the name of the first character of code that is not a digit (code
// holds one) and returns its place from 1, in bytes. A character beyond
// ASCII is named by its code point, U+00A0; a byte that is no UTF-8 is
// shown quoted as '\xNN', which written raw would break the line's UTF-8;
// any other is shown quoted and escaped.
std::size_t add_first_non_digit(text_line& line, std::string_view code) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_ESCAPE_H
