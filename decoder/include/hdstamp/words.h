// What the program says of a code, in the words that both a message on
// standard error and a table's third field use: why it is refused, what no
// label carries, where its date lies, and the labels it may have been.
#ifndef HDSTAMP_WORDS_H
#define HDSTAMP_WORDS_H

#include "hdstamp/verdict.h"
#include "hdstamp/write_text.h"

#include <cstddef>

namespace hdstamp {

// The most bytes a date takes as ISO 8601: a sign, the ten digits of an
// int's year, and -MM-DD.
inline constexpr std::size_t most_date_size = 17;

// Puts date as ISO 8601 (YYYY-MM-DD; a year outside 0000-9999 signed, with
// at least four digits: -0001, +10000) at text, which has room for
// most_date_size bytes; returns the bytes put.
std::size_t put_date(char* text, const exact_date& date) noexcept;
void add_date(text_line& line, const exact_date& date) noexcept;

// Why v is refused (v.why is not refusal::none), without the code before
// it and without the help's place: for a code too short, what its zero
// readings give; for one not all digits, what its typo reading gives; for
// a line that holds a sheet's cells, how many, and that --column chooses
// one. column: the cell a sheet's row was read for (refusal::no_cell).
void add_reason(text_line& line, const verdict& v, std::size_t column) noexcept;

// "; without its spaces and with O read as 0, 05062 gives 2004-08-16",
// where v has a typo reading.
void add_typo_words(text_line& line, const verdict& v) noexcept;

// What of v no label carries: "week 99 and day 9, which no label carries
// (weeks 0-53, days 0-7)", or "6 digits, which no label carries (4 or 5)".
[[nodiscard]] inline bool has_label_words(const verdict& v) noexcept
{
    return v.digits_beyond != 0 || v.week_beyond || v.day_beyond;
}
void add_label_words(text_line& line, const verdict& v) noexcept;

// That v's date lies outside the window: "still to come" or "before 1979,
// when no drive of this maker had been made", with what its zero readings
// give.
[[nodiscard]] inline bool has_window_words(const verdict& v) noexcept
{
    return v.why == refusal::none && v.place != window_place::inside;
}
void add_window_words(text_line& line, const verdict& v) noexcept;

// A table's note for a dated code: the words above joined by "; ", what
// the code may have been with its zero, or how it was read with its zeros.
void add_note(text_line& line, const verdict& v) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_WORDS_H
