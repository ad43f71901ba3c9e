// Everything decided about one code, once: whether it is refused and why,
// how it reads, its exact date, whether that date can be a drive's, what
// of the code no label carries, what it gives with the leading zeros a
// spreadsheet drops, and what a typo of a label's code gives. The writers
// (messages.h, lines.h) only read what is decided here.
#ifndef HDSTAMP_VERDICT_H
#define HDSTAMP_VERDICT_H

#include "hdstamp/decide_date.h"
#include "hdstamp/field.h"
#include "hdstamp/read_code.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// Where a date lies against the years drives were made in: from the
// maker's beginning, 1979-01-01, up to today.
enum class window_place { inside, before, to_come };

// The first day of the window, 1979-01-01, as a day count from 1970-01-01.
inline constexpr long long window_begins = 3287;

// A label's code of four or five digits that the code may have been: with
// the leading zeros a spreadsheet drops put back (a zero reading), or typed
// again without what a typo put into it. Small: a verdict holds three, and
// a list decides a million verdicts.
struct label_reading {
    long long days;     // its date (date_from_day_count), inside the window
    code_fields fields; // of code
    char code[5];
    unsigned char size; // [4, 5]
};
using zero_reading = label_reading;

// A code that holds more than digits, without the spaces inside it and
// with each O or o read as 0 and each l or I as 1.
struct typo_reading : label_reading {
    bool spaces;                // spaces inside it were dropped
    char letters[4];            // the letters read as digits, each once, in
    unsigned char letter_count; // the order of their first appearance
};

// The cells a record holds, where its refusal names them: a list's line
// refused as too short or not all digits that holds a sheet's cells
// (has_cells), or a sheet's row without the cell asked for.
struct cells_held {
    std::size_t count;
    char separator; // of a list's line; no_separator for a row
};

struct verdict {
    std::string_view code; // the code as read: white space and quotes dropped
    refusal why;           // refusal::none where it has a date, or is blank
    std::size_t non_digit; // where code first holds a byte other than a digit
                           // (code.size() where none)
    cells_held cells;      // where why names them
    // The rest where why is refusal::none and code is not empty.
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
    std::size_t zero_count; // [0, 2]: zeros[i] has zeros[i].size - code.size() 0s
    // Read as zeros[0] because the user said the codes lost their zeros;
    // code_date is then what the code gives as it stands, where that is a
    // label's date inside the window (code_inside).
    bool read_with_zeros;
    bool code_inside;
    exact_date code_date;
    // Of a code that holds more than digits, where a label could carry it
    // and its date lies inside the window (has_typo).
    typo_reading typo;
};

struct decide_options {
    long long today; // a day count from 1970-01-01: later dates are to come
    bool lost_zeros; // the codes are numbers that lost their leading zeros
};

// Decides everything about a code that read_code read (the argument).
[[nodiscard]] verdict decide_code(const code_reading& reading,
                                  const decide_options& options) noexcept;

// Decides everything about a list's code field: what was found of its
// record first, then its code as the argument's is read, where a list
// refuses what is not all digits and a NUL byte. A blank field, one of
// nothing once white space and one pair of quotes are dropped, gives a
// verdict with an empty code and no refusal.
[[nodiscard]] verdict decide_field(const code_field& field, const decide_options& options) noexcept;

// Whether v is a list's line refused as too short or not all digits that
// holds a sheet's cells.
[[nodiscard]] inline bool has_cells(const verdict& v) noexcept
{
    return v.cells.count > 1 && (v.why == refusal::too_short || v.why == refusal::not_digits);
}

// Whether v has a typo reading.
[[nodiscard]] inline bool has_typo(const verdict& v) noexcept
{
    return v.typo.size != 0;
}

// A code a spreadsheet plainly kept as a number: one of one to three
// digits with a zero reading, or one of four digits whose own date lies
// outside the window and whose zero reading inside it.
[[nodiscard]] inline bool plainly_lost_zeros(const verdict& v) noexcept
{
    if (v.zero_count == 0 || v.read_with_zeros) {
        return false;
    }
    return v.code.size() < 4 || (v.why == refusal::none && v.place != window_place::inside);
}

// A code of four digits dated inside the window that has a zero reading
// too: a label as it stands, or a number that lost its zero.
[[nodiscard]] inline bool may_have_lost_zeros(const verdict& v) noexcept
{
    return v.zero_count != 0 && !v.read_with_zeros && v.code.size() == 4 &&
           v.why == refusal::none && v.place == window_place::inside;
}

// A code of digits that begins with 0 (0 alone aside, what 00000 becomes):
// a column that holds one was kept as text, not as numbers.
[[nodiscard]] inline bool keeps_leading_zero(const verdict& v) noexcept
{
    return v.code.size() > 1 && v.code[0] == '0' && v.non_digit == v.code.size();
}

// A code read with its zeros that is a label's as it stands too.
[[nodiscard]] inline bool read_with_zeros_is_a_label(const verdict& v) noexcept
{
    return v.read_with_zeros && v.code_inside;
}

// What a list's codes say of its column, after its last line.
enum class column_summary {
    none,
    lost,          // codes plainly lost their leading zeros
    may_have_lost, // none plainly did, but codes of four digits may have,
                   // and none keeps a leading 0 as a column of text would
    labels_too,    // read with their zeros, codes that are labels as they
                   // stand too
};

// The verdicts of one input, counted for its column_summary.
class column_counts {
public:
    // lost_zeros: the codes are read with their zeros.
    explicit column_counts(bool lost_zeros) noexcept : lost_zeros_(lost_zeros) {}

    void count(const verdict& v) noexcept
    {
        if (lost_zeros_) {
            labels_ += read_with_zeros_is_a_label(v) ? 1U : 0U;
            return;
        }
        plain_ += plainly_lost_zeros(v) ? 1U : 0U;
        may_ += may_have_lost_zeros(v) ? 1U : 0U;
        keeps_zero_ = keeps_zero_ || keeps_leading_zero(v);
    }

    [[nodiscard]] column_summary summary() const noexcept
    {
        if (labels_ != 0) {
            return column_summary::labels_too;
        }
        if (plain_ != 0) {
            return column_summary::lost;
        }
        return may_ != 0 && !keeps_zero_ ? column_summary::may_have_lost : column_summary::none;
    }

    // Codes that plainly lost their zeros, and of four digits that may have.
    [[nodiscard]] unsigned long long plain() const noexcept { return plain_; }
    [[nodiscard]] unsigned long long may() const noexcept { return may_; }
    // Codes read with their zeros that are labels as they stand too.
    [[nodiscard]] unsigned long long labels() const noexcept { return labels_; }

private:
    bool lost_zeros_;
    unsigned long long plain_ = 0;
    unsigned long long may_ = 0;
    bool keeps_zero_ = false;
    unsigned long long labels_ = 0;
};

} // namespace hdstamp

#endif // HDSTAMP_VERDICT_H
