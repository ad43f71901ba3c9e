// Reading a date code: from the typed text to its three fields. Nothing
// here knows what the fields mean.
#ifndef HDSTAMP_READ_CODE_H
#define HDSTAMP_READ_CODE_H

#include <cstddef>
#include <optional>
#include <string_view>

namespace hdstamp {

// The shortest code there is: YYWD, the week's leading zero left out.
inline constexpr std::size_t min_code_length = 4;

// The longest line of a list that is read: 128 KiB, the most Linux passes
// as one argument. Longer lines are refused without being held whole.
inline constexpr std::size_t max_line_length = 131072;

// The typed text without the white space around it: what a copy from a
// list, a file, a web page or a spreadsheet brings along. That is ASCII's
// (space, tab, line ends, vertical tab, form feed) and, in UTF-8, U+0085,
// U+00A0, U+1680, U+2000-U+200B, U+2028, U+2029, U+202F, U+205F, U+3000
// and U+FEFF. White space inside is kept.
[[nodiscard]] std::string_view strip_white_space(std::string_view typed) noexcept;

// How many bytes of that white space begin text at position at (less
// than text.size()): 0 where none.
[[nodiscard]] std::size_t white_space_at(std::string_view text, std::size_t at) noexcept;

// Whether text holds nothing but that white space: a blank line or row.
[[nodiscard]] inline bool is_blank(std::string_view text) noexcept
{
    return strip_white_space(text).empty();
}

// The code in typed text: without the white space around it and, where
// what is left is in one pair of double quotes (a spreadsheet's text cell
// as CSV writes it), without those quotes and the white space inside them.
// Only the one pair around the whole text is dropped.
[[nodiscard]] std::string_view strip_code(std::string_view typed) noexcept;

// Reads one field of a date code with the lenient rule of atoi: leading
// white space, one optional sign, then decimal digits up to the first
// character that is not one. A field without digits (empty, letters) reads
// as 0. Empty when the value does not fit an int. Reads only the bytes of
// the view.
[[nodiscard]] std::optional<int> read_field(std::string_view field) noexcept;

struct code_fields {
    int year_field; // [-9, 99]: two characters at most
    int week_field; // [-9, 99]
    int day_field;  // any int: the field runs to the end of the code
};

// Cuts a date code into its year, week and day fields. The year field is
// always the first two characters. A four-character code is YYWD, the
// five-character form with the week's leading zero left out; any other
// length is YYWWD with the day field running to the end. Positions past the
// end of a code shorter than min_code_length read as empty fields (the
// program refuses such codes before they get here).
//
// Empty when a field does not fit an int; only the open-ended day field
// can fail so.
[[nodiscard]] std::optional<code_fields> cut_code(std::string_view code) noexcept;

// Where code first holds a byte other than an ASCII digit 0-9: its
// position from 0, or code.size() when it holds digits only. A date code is
// digits; a list refuses anything else, and the argument is read as the
// report always read it, with a warning.
[[nodiscard]] std::size_t first_non_digit(std::string_view code) noexcept;

// Whether text (without the white space around it) is an option rather
// than a code: no date code begins with "--", or with "-" and a letter.
// A "-" and a digit begins a code (a negative year field).
[[nodiscard]] bool looks_like_option(std::string_view text) noexcept;

// Why typed text is not read as a code.
enum class refusal {
    none,
    too_short,        // fewer than min_code_length characters
    day_out_of_range, // the day field does not fit an int
    option,           // it begins as an option does
    nul_byte,         // a NUL byte in it (a line of a list; no argument holds one)
    too_long,         // longer than max_line_length (a line of a list)
    not_digits,       // a byte other than a digit in it (a line of a list)
    lone_surrogate,   // UTF-16 input with half a surrogate pair in the line
    odd_last_byte,    // UTF-16 input that ends with half a code unit
    unclosed_quote,   // a sheet's row whose quoted cell is never closed
    no_cell,          // a sheet's row without the cell asked for
};

struct code_reading {
    std::string_view code; // the typed text without the white space around it
    refusal why;           // refusal::none when fields holds the code's fields
    code_fields fields;
    std::size_t non_digit; // first_non_digit(code): asked once
};

// The one reader of typed codes, for the command line's argument and for
// each line of a list alike: takes the code out of the text (strip_code),
// then refuses what begins as an option, what is too short to be a code,
// and a day field beyond int; otherwise cuts the code into its fields.
[[nodiscard]] code_reading read_code(std::string_view typed) noexcept;

// As read_code, for an argument after "--": what begins as an option is
// read as a code all the same.
[[nodiscard]] code_reading read_operand(std::string_view typed) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_READ_CODE_H
