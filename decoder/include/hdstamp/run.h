// The program: from the argument vector to the exit status.
#ifndef HDSTAMP_RUN_H
#define HDSTAMP_RUN_H

#include <cstdio>

namespace hdstamp {

// Runs the program on its argument vector, with today (a day count from
// 1970-01-01) the day after which a date is still to come. Only argv[1] is
// read, as read_code reads it, unless it is "--", "--list" or "--table":
//   none                 the usage text on out, status 1;
//   "--" CODE            CODE as a code, even one that begins as an
//                        option does (read_operand); "--" alone is none;
//   "--help", "-h"       the help on out, status 0;
//   "--version"          the name, version and licence on out, status 0;
//   "--list" [--lost-zeros] [--] [FILE...]
//                        a line on out for each code of each FILE, or of
//                        standard input, and one on err for each refused
//                        line, warning or unreadable file (decode_list);
//                        status 0 when every code gave a date, else 1.
//                        The mode's options, each at most once, end at
//                        "--" or the first other argument: every later
//                        argument is a file, "-" standard input;
//   "--table" ...        as "--list", with a line on out for every line;
//   "--lost-zeros"       anywhere but after the mode, one line on err,
//                        status 1;
//   any other option     ("--" or "-" and a letter begin one) one line on
//                        err, status 1;
//   anything else        a date code: the report on out and status 0, or,
//                        for a code read_code refuses, one line on err and
//                        status 1. Its warnings (print_warnings) follow
//                        the report on err. A mode's option after a code
//                        is refused as "--lost-zeros" anywhere else is.
[[nodiscard]] int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                      long long today) noexcept;

// Closes out after everything has been written to it. A full disk or a
// closed descriptor often shows only when the buffer is flushed here, so
// this is where lost output is found. Returns 0, or 1 after saying on err
// that output was lost, with the reason only when the final flush or the
// close itself failed (an earlier failure's errno is long gone). A closed
// descriptor that nothing was written to is no loss.
[[nodiscard]] int close_output(std::FILE* out, std::FILE* err) noexcept;

// The program itself, on the process's standard streams: run, with today
// read from the clock once, then standard output closed by close_output,
// whose failure makes the status 1.
[[nodiscard]] int run_program(int argc, const char* const* argv) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_RUN_H
