// Everything decided about one code, once: how it reads, its exact date,
// whether that date can be a drive's, what of the code no label carries,
// and what it gives with the leading zeros a spreadsheet drops. The
// writers (messages.h, lines.h) only read what is decided here.
#ifndef HDSTAMP_VERDICT_H
#define HDSTAMP_VERDICT_H

#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// Where a date lies against the years drives were made in: from the
// maker's beginning, 1979-01-01, up to today.
enum class window_place { inside, before, to_come };

// The first day of the window, 1979-01-01, as a day count from 1970-01-01.
inline constexpr long long window_begins = 3287;

// A code that may have lost leading zeros, with them put back: a label's
// code of four or five characters.
struct zero_reading {
    char code[5];
    std::size_t size;   // [4, 5]
    std::size_t zeros;  // [1, 4]: the 0s put before the code
    code_fields fields; // of code
    long long days;     // its date (date_from_day_count), inside the window
};

struct verdict {
    std::string_view code; // the code as read: white space and quotes dropped
    refusal why;           // refusal::none where it has a date
    std::size_t non_digit; // where code first holds a byte other than a digit
                           // (code.size() where none)
    // The rest where why is refusal::none.
    code_fields fields;
    exact_date date;
    window_place place;
    // What no label carries, of a code of digits alone: more than five of
    // them (their count, else 0), or a week beyond 53 or a day beyond 7.
    std::size_t digits_beyond;
    bool week_beyond;
    bool day_beyond;
    // A code of one to four digits that does not begin with 0 (or is 0
    // alone), with the zeros a spreadsheet drops put back: each reading a
    // label could carry, dated inside the window, the shorter first; two
    // with the same date count once. Decided whatever why is.
    zero_reading zeros[2];
    std::size_t zero_count; // [0, 2]
    // Read as zeros[0] because the user said the codes lost their zeros;
    // code_date is then what the code gives as it stands, where it gives a
    // date (a code of four digits), and code_inside whether that lies in
    // the window.
    bool read_with_zeros;
    bool code_dated;
    bool code_inside;
    exact_date code_date;
    // Of a sheet's row refused for refusal::no_cell, the cell asked for
    // (from 1) and how many it has; of a list's line refused as too short
    // or not all digits, how many cells it holds where it holds a
    // separator, and that separator (no_separator where none).
    std::size_t cell_wanted;
    std::size_t cell_count;
    char separator;
};

struct decide_options {
    long long today; // a day count from 1970-01-01: later dates are to come
    bool lost_zeros; // the codes are numbers that lost their leading zeros
};

// Decides everything about a code that read_code (or a list's reader) read.
[[nodiscard]] verdict decide_code(const code_reading& reading,
                                  const decide_options& options) noexcept;

// A code a spreadsheet plainly kept as a number: one of one to three
// digits with a zero reading, or one of four digits whose own date lies
// outside the window and whose zero reading inside it.
[[nodiscard]] bool plainly_lost_zeros(const verdict& v) noexcept;

// A code of four digits dated inside the window that has a zero reading
// too: a label as it stands, or a number that lost its zero.
[[nodiscard]] bool may_have_lost_zeros(const verdict& v) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_VERDICT_H
