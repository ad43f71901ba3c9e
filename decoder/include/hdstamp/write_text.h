// Writing the program's text without printf: its few number forms are put
// together by hand. printf's formatter alone made the page's gzipped
// program 2.3 KB larger (a sixth more), and none of its other forms are
// used.
#ifndef HDSTAMP_WRITE_TEXT_H
#define HDSTAMP_WRITE_TEXT_H

#include <cstdio>
#include <string_view>

namespace hdstamp {

// Writes text as it is, NUL bytes and all. A write that fails sets out's
// error flag, which the program checks when it closes out.
void write_text(std::FILE* out, std::string_view text) noexcept;

// Writes value in decimal, with a '-' where it is negative, padded with
// zeros after the sign to at least width characters (width in [0, 20]), as
// printf's "%0*lld" would.
void write_number(std::FILE* out, long long value, int width = 0) noexcept;

// Writes value in hexadecimal, padded with leading zeros to at least width
// digits (width in [0, 16]): lower case as "%0*x", or upper case as "%0*X".
void write_hex(std::FILE* out, unsigned long long value, int width, bool upper) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_WRITE_TEXT_H
