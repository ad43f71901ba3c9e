// The program's messages on standard error: refusals, warnings, and what
// went wrong with files, options and output. Each is one line, put
// together whole and written in one call (text_line), so that the lines of
// programs writing into one log never tear into each other.
#ifndef HDSTAMP_MESSAGES_H
#define HDSTAMP_MESSAGES_H

#include "hdstamp/verdict.h"

#include <cstdio>
#include <string_view>

namespace hdstamp {

// What a message about a code names first: a list's file and line as
// "FILE:LINE: ", or nothing for the argument (line 0).
struct origin {
    std::string_view file;
    unsigned long long line; // from 1; 0 for the argument
};

// The line that says why v was refused (v.why is not refusal::none),
// naming the code escaped: "hdstamp: [FILE:LINE: ]'CODE': REASON".
void print_refusal(std::FILE* err, const origin& from, const verdict& v) noexcept;

// The warnings of a code that was given a date, each its own line, in this
// order: an argument that is not all digits (with its first other
// character and its place), what no label carries, a date outside the
// window. Returns whether it wrote any.
bool print_warnings(std::FILE* err, const origin& from, const verdict& v) noexcept;

// Whether print_warnings has anything to say of v.
[[nodiscard]] bool has_warnings(const origin& from, const verdict& v) noexcept;

// After an input of a list: how many of its codes plainly lost their
// leading zeros, and how many more of four digits may have.
void print_lost_zeros_summary(std::FILE* err, std::string_view file, unsigned long long plain,
                              unsigned long long may) noexcept;

// A header that has no cell of the name a list's --column asked for,
// naming the header's cells (each as a table's code field shows a code).
void print_no_column(std::FILE* err, std::string_view file, std::string_view name,
                     std::string_view header, char separator, char* room) noexcept;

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
