// The program: from the argument vector to the exit status.
#ifndef HDSTAMP_RUN_H
#define HDSTAMP_RUN_H

#include <cstdio>

namespace hdstamp {

// Runs the program on its argument vector: reads argv[1] into its fields,
// decides the date and prints the report to out, or prints the usage text
// when there is no argument. Only argv[1] is read.
// Returns the exit status: 0 after a report, 1 after the usage text or a
// refused code (whose one-line reason goes to err).
int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept;

// Closes out after everything has been written to it. A full disk or a
// closed descriptor often shows only when the buffer is flushed here, so
// this is where lost output is found. Returns 0, or 1 after saying on err
// that output was lost.
int close_output(std::FILE* out, std::FILE* err) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_RUN_H
