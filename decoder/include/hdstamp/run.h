// The program: from the argument vector to the exit status.
#ifndef HDSTAMP_RUN_H
#define HDSTAMP_RUN_H

#include <cstdio>

namespace hdstamp {

// Runs the program on its argument vector. Only argv[1] is read, after
// the white space around it is dropped, unless it is --list:
//   none                 the usage text on out, status 1;
//   "--help", "-h"       the help on out, status 0;
//   "--version"          the name, version and licence on out, status 0;
//   "--list" [FILE...]   a line on out for each code of each FILE, or of
//                        standard input, and one on err for each refused
//                        line or unreadable file (decode_list); status 0
//                        when every code gave a date, else 1;
//   any other option     ("--" or "-" and a letter begin one) one line on
//                        err, status 1;
//   anything else        a date code: the report on out and status 0, or,
//                        for a code read_code refuses, one line on err and
//                        status 1.
[[nodiscard]] int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept;

// Closes out after everything has been written to it. A full disk or a
// closed descriptor often shows only when the buffer is flushed here, so
// this is where lost output is found. Returns 0, or 1 after saying on err
// that output was lost, with the reason only when the final flush or the
// close itself failed (an earlier failure's errno is long gone). A closed
// descriptor that nothing was written to is no loss.
[[nodiscard]] int close_output(std::FILE* out, std::FILE* err) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_RUN_H
