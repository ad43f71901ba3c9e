// Writing the program's text without printf: its few number forms are put
// together by hand. printf's formatter alone made the page's gzipped
// program 2.3 KB larger (a sixth more), and none of its other forms are
// used.
#ifndef HDSTAMP_WRITE_TEXT_H
#define HDSTAMP_WRITE_TEXT_H

#include <cstddef>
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

// A line put together whole and then written in one call: on an unbuffered
// stream such as standard error that is one write of the system, which a
// pipe or a file opened for appending keeps whole among the lines of other
// processes writing to it (up to PIPE_BUF, 4096 bytes on Linux). A line
// longer than that goes out in pieces of that size.
class text_line {
public:
    static constexpr std::size_t capacity = 4096;

    explicit text_line(std::FILE* out) noexcept : out_(out) {}
    text_line(const text_line&) = delete;
    text_line& operator=(const text_line&) = delete;
    ~text_line() = default;

    void add(std::string_view text) noexcept;
    void add(char c) noexcept
    {
        if (size_ == capacity) {
            write();
        }
        text_[size_++] = c;
    }
    // As write_number and write_hex.
    void add_number(long long value, int width = 0) noexcept;
    void add_hex(unsigned long long value, int width, bool upper) noexcept;

    // Room for size bytes (at most capacity) at the end of the line, for
    // the caller to fill and then claim with grow: a line of a list is put
    // together byte by byte a million times.
    [[nodiscard]] char* room(std::size_t size) noexcept
    {
        if (capacity - size_ < size) {
            write();
        }
        return text_ + size_;
    }
    void grow(std::size_t size) noexcept { size_ += size; }

    // Writes what was added since the last write, in one call.
    void write() noexcept;

    // The bytes added since the last write.
    [[nodiscard]] std::size_t size() const noexcept { return size_; }

private:
    std::FILE* out_;
    std::size_t size_ = 0; // [0, capacity]
    char text_[capacity];
};

} // namespace hdstamp

#endif // HDSTAMP_WRITE_TEXT_H
