// The program: from the argument vector to the exit status.
#ifndef HDSTAMP_RUN_H
#define HDSTAMP_RUN_H

#include <cstdio>

namespace hdstamp {

// Runs the program on its argument vector. Only argv[1] is read, as
// read_code reads it, unless it is "--", "--list" or "--table":
//   none                 the usage text on out, status 1;
//   "--" CODE            CODE as a code, even one that begins as an
//                        option does (read_operand); "--" alone is none;
//   "--help", "-h"       the help on out, status 0;
//   "--version"          the name, version and licence on out, status 0;
//   "--list" [FILE...]   a line on out for each code of each FILE, or of
//                        standard input, and one on err for each refused
//                        line, date still to come or unreadable file
//                        (decode_list); status 0 when every code gave a
//                        date, else 1. A "--" first ends the options: every
//                        later argument is a file, "-" standard input;
//   "--table" [FILE...]  as "--list", with a line on out for every line;
//   any other option     ("--" or "-" and a letter begin one) one line on
//                        err, status 1;
//   anything else        a date code: the report on out and status 0, or,
//                        for a code read_code refuses, one line on err and
//                        status 1. A warning follows the report on err for
//                        a code that is not all digits and for a date
//                        still to come.
[[nodiscard]] int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept;

// Closes out after everything has been written to it. A full disk or a
// closed descriptor often shows only when the buffer is flushed here, so
// this is where lost output is found. Returns 0, or 1 after saying on err
// that output was lost, with the reason only when the final flush or the
// close itself failed (an earlier failure's errno is long gone). A closed
// descriptor that nothing was written to is no loss.
[[nodiscard]] int close_output(std::FILE* out, std::FILE* err) noexcept;

// The program itself, on the process's standard streams: run, with
// standard output closed by close_output at exit.
[[nodiscard]] int run_program(int argc, const char* const* argv) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_RUN_H
