// What the program asks of its operating system, one source for each kind
// of system (system/*_<system>.cpp); the build takes the one its toolchain
// names.
#ifndef HDSTAMP_SYSTEM_H
#define HDSTAMP_SYSTEM_H

#include <cstddef>
#include <cstdio>

namespace hdstamp {

// Opens the file named name (UTF-8) to read its bytes as they are; null
// with errno set where it cannot.
[[nodiscard]] std::FILE* open_input(const char* name) noexcept;

// Reads what in's descriptor has now, up to size bytes, waiting only while
// it has nothing: a pipe fed one line at a time gives each line as it
// comes, where fread would wait for a whole buffer. Returns the bytes read,
// 0 at the end, or -1 with errno set. in's own buffer is never used.
[[nodiscard]] long read_some(std::FILE* in, char* buffer, std::size_t size) noexcept;

// Whether a and b write to one file (a terminal, or one file opened once
// or twice), so that a line written to b must wait for what went to a
// before it; true where it cannot be told.
[[nodiscard]] bool same_file(std::FILE* a, std::FILE* b) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_SYSTEM_H
