#include "hdstamp/list.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hdstamp {

namespace {

// Reads what in's descriptor has now, up to size bytes, waiting only while
// it has nothing: a pipe fed one line at a time gives each line as it
// comes, where fread would wait for a whole buffer. Returns the bytes read,
// 0 at the end, or -1 with errno set. in's own buffer is never used.
long read_some(std::FILE* in, char* buffer, std::size_t size) noexcept
{
#if defined(_WIN32)
    const unsigned most = size < INT_MAX ? static_cast<unsigned>(size) : unsigned{INT_MAX};
    return _read(_fileno(in), buffer, most);
#else
    for (;;) {
        const ssize_t got = read(fileno(in), buffer, size);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
#endif
}

// The UTF-8 byte-order mark that Notepad and spreadsheets write at the
// start of a text file: not part of its first line.
constexpr char byte_order_mark[] = "\xef\xbb\xbf";
constexpr std::size_t byte_order_mark_size = sizeof byte_order_mark - 1;

class list_reader {
public:
    list_reader(std::string_view name, std::FILE* out, std::FILE* err, char* line) noexcept
        : name_(name), out_(out), err_(err), line_(line)
    {
    }

    // Takes the next piece of the current line; ends_line when a line end
    // followed it.
    void take(const char* piece, std::size_t size, bool ends_line) noexcept
    {
        if (length_ <= max_line_length) {
            // One byte past the limit is kept, to know the line is too long.
            const std::size_t room = max_line_length + 1 - length_;
            std::memcpy(line_ + length_, piece, size < room ? size : room);
        }
        length_ += size; // never near SIZE_MAX: it counts bytes read
        pending_ = true;
        if (ends_line) {
            end_line();
        }
    }

    // Ends the current line, if anything of it was read.
    void end_line() noexcept
    {
        if (!pending_) {
            return;
        }
        ++number_;
        const std::size_t kept = length_ <= max_line_length ? length_ : max_line_length + 1;
        answer({line_, kept});
        length_ = 0;
        pending_ = false;
    }

    bool refused() const noexcept { return refused_; }

private:
    void answer(std::string_view line) noexcept
    {
        refusal why = refusal::none;
        code_reading reading{};
        if (line.size() > max_line_length) {
            why = refusal::too_long;
        } else {
            reading = read_code(line);
            if (reading.code.empty()) {
                return; // a blank line
            }
            why = reading.why;
            // A date code is digits. A NUL byte is neither a digit nor white
            // space, so a line that holds one holds it inside its code, and
            // that is said first; what begins as an option or is too short
            // is named as such; anything else that holds another byte is
            // refused for it, even where its fields would read.
            if (first_non_digit(reading.code) < reading.code.size()) {
                if (std::memchr(reading.code.data(), '\0', reading.code.size()) != nullptr) {
                    why = refusal::nul_byte;
                } else if (why == refusal::none || why == refusal::day_out_of_range) {
                    why = refusal::not_digits;
                }
            }
        }
        if (why != refusal::none) {
            print_refusal(err_, name_, number_, reading.code, why);
            refused_ = true;
            return;
        }
        const code_fields& f = reading.fields;
        errno = 0;
        print_list_line(out_, reading.code,
                        decide_exact_date(f.year_field, f.week_field, f.day_field));
        if (std::ferror(out_) != 0 && write_cause_ == 0) {
            write_cause_ = errno; // the reason, while it is still the write's
        }
    }

public:
    int write_cause() const noexcept { return write_cause_; }

private:
    std::string_view name_;
    std::FILE* out_;
    std::FILE* err_;
    char* line_;                    // max_line_length + 1 bytes
    std::size_t length_ = 0;        // of the current line, kept or not
    unsigned long long number_ = 0; // of the current line, from 1
    bool pending_ = false;          // something of the current line was read
    bool refused_ = false;
    int write_cause_ = 0;
};

} // namespace

list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out, std::FILE* err,
                         int* write_cause) noexcept
{
    *write_cause = 0;
    const std::unique_ptr<char[]> line(new (std::nothrow) char[max_line_length + 1]);
    constexpr std::size_t chunk_size = 65536;
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunk_size]);
    if (!line || !chunk) {
        print_file_error(err, name, ENOMEM);
        return list_outcome::some_refused;
    }
    list_reader reader(name, out, err, line.get());
    // How much of a byte-order mark the input began with: [0, 3], until
    // a byte decides it (mark_decided).
    std::size_t mark_seen = 0;
    bool mark_decided = false;
    int read_cause = 0;
    bool read_error = false;
    for (;;) {
        // What is answered goes out before the next wait for input, so a
        // program that writes a code and waits for its date gets it.
        errno = 0;
        if (std::fflush(out) != 0) {
            *write_cause = errno;
            return list_outcome::write_failed;
        }
        errno = 0;
        const long got = read_some(in, chunk.get(), chunk_size);
        if (got <= 0) {
            read_error = got < 0;
            read_cause = errno;
            break;
        }
        const char* at = chunk.get();
        const char* const end = at + got;
        while (!mark_decided && at < end) {
            if (*at == byte_order_mark[mark_seen]) {
                ++at;
                mark_decided = ++mark_seen == byte_order_mark_size;
            } else {
                // Not a mark after all: what looked like one is text.
                mark_decided = true;
                if (mark_seen > 0) {
                    reader.take(byte_order_mark, mark_seen, false);
                }
            }
        }
        while (at < end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* const stop = newline != nullptr ? newline : end;
            reader.take(at, static_cast<std::size_t>(stop - at), newline != nullptr);
            if (std::ferror(out) != 0) {
                *write_cause = reader.write_cause();
                return list_outcome::write_failed;
            }
            at = newline != nullptr ? newline + 1 : end;
        }
    }
    if (!mark_decided && mark_seen > 0) {
        reader.take(byte_order_mark, mark_seen, false); // the input was a mark's beginning
    }
    reader.end_line(); // a last line without its line end
    if (std::ferror(out) != 0) {
        *write_cause = reader.write_cause();
        return list_outcome::write_failed;
    }
    if (read_error) {
        print_file_error(err, name, read_cause);
        return list_outcome::some_refused;
    }
    return reader.refused() ? list_outcome::some_refused : list_outcome::all_dated;
}

} // namespace hdstamp
