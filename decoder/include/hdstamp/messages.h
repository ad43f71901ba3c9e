// The program's messages on standard error: refusals, warnings, what is
// said of a whole input, and what went wrong with files, options and
// output. Each is one line, put together whole and written in one call
// (text_line), so that the lines of programs writing into one log never
// tear into each other.
#ifndef HDSTAMP_MESSAGES_H
#define HDSTAMP_MESSAGES_H

#include "hdstamp/text.h"
#include "hdstamp/verdict.h"
#include "hdstamp/words.h"

#include <cstdio>
#include <string_view>

namespace hdstamp {

// What a message about a code names first: a list's file and line (or a
// sheet's row) as "FILE:LINE: ", or nothing for the argument (line 0);
// and the cell a sheet's row was read for (0 for a line).
struct origin {
    std::string_view file;
    unsigned long long line; // from 1; 0 for the argument
    std::size_t column;
};

// The line that says why v was refused (v.why is not refusal::none),
// naming the code escaped: "hdstamp: [FILE:LINE: ]'CODE': REASON".
void print_refusal(std::FILE* err, const origin& from, const verdict& v) noexcept;

// The warnings of a code that was given a date, each its own line, in this
// order: an argument that is not all digits (with its first other
// character and its place, and what its typo reading gives), what no label
// carries, a date outside the window. Returns whether it wrote any.
bool print_warnings(std::FILE* err, const origin& from, const verdict& v) noexcept;

// Whether print_warnings has anything to say of v.
[[nodiscard]] inline bool has_warnings(const origin& from, const verdict& v) noexcept
{
    return (from.line == 0 && v.non_digit < v.code.size()) || has_label_words(v) ||
           has_window_words(v);
}

// After an input of a list, what its codes say of its column
// (column_counts::summary), which is not column_summary::none.
void print_column_summary(std::FILE* err, std::string_view file,
                          const column_counts& counts) noexcept;

// A sheet's header row that cannot be read, in the words of v, its
// verdict: "hdstamp: FILE:ROW: the header row: REASON".
void print_header_refusal(std::FILE* err, const origin& from, const verdict& v) noexcept;

// A header that has no cell of the name a list's --column asked for,
// naming the header's cells (header_name).
void print_no_column(std::FILE* err, std::string_view file, std::string_view name,
                     std::string_view header, char separator, char* room) noexcept;

// An input that is a spreadsheet program's own file (form: zip or ole2),
// which is no text.
void print_not_text(std::FILE* err, std::string_view file, input_form form) noexcept;

// An unknown option; an option of a list's mode given where it does not
// go, twice, or without its value (the option's name, such as
// "--lost-zeros").
void print_unknown_option(std::FILE* err, std::string_view option) noexcept;
void print_misplaced_option(std::FILE* err, std::string_view option) noexcept;

// A file that could not be opened or read, with the reason for errno
// value cause.
void print_file_error(std::FILE* err, std::string_view file, int cause) noexcept;

// Output that was lost: with the reason for errno value cause, or without
// one when cause is 0.
void print_write_error(std::FILE* err, int cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_MESSAGES_H
