// hdstamp's own texts beside the report: the help of --help and the
// version of --version.
#ifndef HDSTAMP_HELP_H
#define HDSTAMP_HELP_H

#include <cstdio>

namespace hdstamp {

// Prints the help of --help: the command forms, the code, examples, what
// is refused and the exit statuses, in lines of at most 80 columns.
void print_help(std::FILE* out) noexcept;

// Prints the program's name and version, then its copyright and licence.
void print_version(std::FILE* out) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_HELP_H
