// How typed text is shown in the program's lines: escaped to stay on one
// line, and the character that makes a code no code named.
#include "hdstamp/escape.h"

#include "hdstamp/read_code.h"
#include "hdstamp/utf8.h"

#include <algorithm>

namespace hdstamp {

namespace {

constexpr bool needs_escape(char c) noexcept
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '\\' || byte < 0x20 || byte == 0x7f;
}

// The runs between the escaped bytes go in whole; where utf8_only, a byte
// that is not part of a UTF-8 character is escaped too.
void add_escaped_as(text_line& line, std::string_view text, bool utf8_only) noexcept
{
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !needs_escape(text[plain])) {
            const std::size_t size =
                utf8_only ? utf8_at({text.data() + plain, text.size() - plain}).size : 1;
            if (size == 0) {
                break;
            }
            plain += size;
        }
        line.add({text.data(), plain});
        text.remove_prefix(plain);
        if (!text.empty()) {
            if (text.front() == '\\') {
                line.add("\\\\");
            } else {
                line.add("\\x");
                line.add_hex(static_cast<unsigned char>(text.front()), 2, false);
            }
            text.remove_prefix(1);
        }
    }
}

} // namespace

void add_escaped(text_line& line, std::string_view text) noexcept
{
    add_escaped_as(line, text, false);
}

void add_field(text_line& line, std::string_view text) noexcept
{
    add_escaped_as(line, text, true);
}

bool is_plain(std::string_view text) noexcept
{
    return text.size() <= 32 && std::none_of(text.begin(), text.end(), needs_escape);
}

std::size_t add_first_non_digit(text_line& line, std::string_view code) noexcept
{
    const std::size_t at = first_non_digit(code); // [0, code.size())
    const std::size_t from = at < code.size() ? at : code.size();
    const std::string_view rest(code.data() + from, code.size() - from);
    const utf8_char c = utf8_at(rest);
    if (c.size > 1) {
        line.add("U+");
        line.add_hex(c.point, 4, true);
    } else if (c.size == 0 && !rest.empty()) {
        line.add("'\\x");
        line.add_hex(static_cast<unsigned char>(rest[0]), 2, false);
        line.add('\'');
    } else {
        line.add('\'');
        add_escaped(line, {rest.data(), rest.empty() ? 0U : 1U});
        line.add('\'');
    }
    return at + 1;
}

} // namespace hdstamp
