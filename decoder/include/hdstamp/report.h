// The command-line decoder: from the argument vector to the exit status.
#ifndef HDSTAMP_REPORT_H
#define HDSTAMP_REPORT_H

#include <cstdio>
#include <string_view>

namespace hdstamp {

// Reads one field of a date code with the lenient rule of atoi: leading
// white space, one optional sign, then decimal digits up to the first
// character that is not one. A field without digits (empty, letters) reads
// as 0. Returns 0 and stores the value, or -1 and stores nothing when the
// value does not fit an int.
int read_field(std::string_view field, int* value) noexcept;

// Cuts a date code into its year, week and day fields. A four-character
// code is YWWD; any other length is YYWWD with the day field running to
// the end. Positions past the end of a short code read as empty fields.
// Returns 0, or -1 (storing nothing) when a field does not fit an int.
int cut_code(std::string_view code, int* year_field, int* week_field, int* day_field) noexcept;

// Prints the usage text.
void print_usage(std::FILE* out) noexcept;
void print_usage() noexcept;

// Runs the program on its argument vector: the report for argv[1] to out,
// or the usage text when there is no argument. Only argv[1] is read.
// Returns the exit status: 0 after a report, 1 after the usage text or a
// rejected code (whose one-line reason goes to err).
int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_REPORT_H
