#include "hdstamp/list.h"

#include "hdstamp/cells.h"
#include "hdstamp/escape.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/system.h"
#include "hdstamp/verdict.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace hdstamp {

namespace {

// Whether the list is read as a sheet's rows.
bool reads_rows(const list_options& options) noexcept
{
    return options.column_number != 0 || !options.column_name.empty() || options.header_only;
}

// Answers a list's text, UTF-8 by now, line by line, or row by row for a
// sheet: each line's date, or why it is refused.
class list_reader final : public row_sink {
public:
    // line: max_line_length + 1 bytes; for a sheet, cell and replay too.
    list_reader(std::string_view name, std::FILE* out, std::FILE* err, const list_options& options,
                char* line, char* cell, char* replay) noexcept
        : name_(name), out_(out), err_(err), options_(options), line_(line), cell_(cell),
          rows_(*this, line, replay, max_line_length), lines_(out)
    {
    }

    // Takes text: the rest of the current line and any lines after it.
    // False once out has refused a write, when nothing more is taken.
    [[nodiscard]] bool feed(const char* at, std::size_t size) noexcept
    {
        if (reads_rows(options_)) {
            rows_.feed(at, size);
            return !write_failed();
        }
        const char* const end = at + size;
        while (at < end) {
            const auto* newline =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* const stop = newline != nullptr ? newline : end;
            take(at, static_cast<std::size_t>(stop - at));
            if (newline == nullptr) {
                break;
            }
            end_line();
            if (write_failed()) {
                return false;
            }
            at = newline + 1;
        }
        return true;
    }

    // Marks the current line as one that cannot be text of its encoding:
    // it is refused for that (its first such flaw), whatever else it holds.
    void flaw(refusal why) noexcept
    {
        if (reads_rows(options_)) {
            rows_.mark_flaw(static_cast<int>(why));
            return;
        }
        flaw_ = flaw_ == refusal::none ? why : flaw_;
        pending_ = true;
    }

    // The cell of each row that is read, from 1, where --column gives its
    // number.
    void use_column(std::size_t column) noexcept
    {
        column_ = column;
        rows_.want(column);
    }

    // Whether nothing more of the input is wanted: a sheet's header lacks
    // its column, or it was all that was asked for.
    [[nodiscard]] bool done() const noexcept { return rows_.stopped(); }

    // Ends the current line, if anything of it was read: the last line of
    // an input without its line end.
    void end_line() noexcept
    {
        if (reads_rows(options_)) {
            rows_.finish();
            return;
        }
        if (!pending_) {
            return;
        }
        ++number_;
        const std::size_t kept = length_ <= max_line_length ? length_ : max_line_length + 1;
        answer({line_, kept});
        length_ = 0;
        pending_ = false;
        flaw_ = refusal::none;
    }

    [[nodiscard]] bool refused() const noexcept { return refused_; }
    [[nodiscard]] int write_cause() const noexcept { return write_cause_; }

private:
    void take(const char* piece, std::size_t size) noexcept
    {
        if (length_ <= max_line_length) {
            // One byte past the limit is kept, to know the line is too long.
            const std::size_t room = max_line_length + 1 - length_;
            std::memcpy(line_ + length_, piece, size < room ? size : room);
        }
        length_ += size; // never near SIZE_MAX: it counts bytes read
        pending_ = true;
    }

    // Why line is refused, refusal::none for a code with its date; reading
    // holds the code.
    [[nodiscard]] refusal judge(std::string_view line, code_reading& reading) const noexcept
    {
        if (line.size() > max_line_length) {
            reading.code = strip_white_space(line);
            return refusal::too_long;
        }
        reading = read_code(line);
        if (flaw_ != refusal::none) {
            return flaw_;
        }
        if (reading.code.empty()) {
            return refusal::none; // a blank line
        }
        // A date code is digits. A NUL byte is neither a digit nor white
        // space, so a line that holds one holds it inside its code, and
        // that is said first; what begins as an option or is too short is
        // named as such; anything else that holds another byte is refused
        // for it, even where its fields would read.
        if (reading.non_digit < reading.code.size()) {
            if (std::memchr(reading.code.data(), '\0', reading.code.size()) != nullptr) {
                return refusal::nul_byte;
            }
            if (reading.why == refusal::none || reading.why == refusal::day_out_of_range) {
                return refusal::not_digits;
            }
        }
        return reading.why;
    }

    bool write_failed() noexcept
    {
        if (std::ferror(out_) == 0) {
            return false;
        }
        if (write_cause_ == 0) {
            write_cause_ = errno; // the reason, while it is still the write's
        }
        return true;
    }

    void answer(std::string_view line) noexcept
    {
        code_reading reading{};
        reading.why = judge(line, reading);
        verdict v = decide(reading);
        if (v.why == refusal::too_short || v.why == refusal::not_digits) {
            // A row of a sheet pasted whole: say which cells it holds
            // (white space around the code separates nothing).
            v.separator = choose_separator(v.code);
            v.cell_count = v.separator == no_separator
                               ? 1
                               : split_cells(v.code, v.separator, nullptr, [](std::string_view) {});
        }
        tell(v);
    }

    // A row of a sheet: the header, or its cell answered as a line is.
    void row(std::string_view row, unsigned long long line, int flaw,
             const wanted_cell& found) noexcept override
    {
        number_ = line;
        flaw_ = static_cast<refusal>(flaw);
        if (options_.header_only || (!header_read_ && !options_.column_name.empty())) {
            if (row.find_first_not_of(" \t\r\v\f") == std::string_view::npos) {
                if (!options_.header_only) {
                    tell(verdict{}); // a blank line
                }
            } else if (options_.header_only) {
                print_header(row);
            } else {
                read_header(row);
            }
            flaw_ = refusal::none;
            return;
        }
        std::string_view cell;
        const std::size_t wanted = column_;
        std::size_t count = found.count;
        if (row.empty()) {
            count = 0;
        } else if (found.known) {
            // Where it stands is known: only it is read, quotes taken off.
            if (count == wanted) {
                const std::string_view raw(row.data() + found.begin, found.end - found.begin);
                static_cast<void>(split_cells(raw, no_separator, cell_ + found.begin,
                                              [&](std::string_view c) { cell = c; }));
            }
        } else {
            std::size_t index = 0;
            count = split_cells(row, rows_.separator(), cell_,
                                [&](std::string_view c) { cell = ++index == wanted ? c : cell; });
        }
        if (row.empty() || count >= wanted) {
            answer_cell(cell);
        } else {
            verdict v{};
            v.why = refusal::no_cell;
            v.cell_wanted = wanted;
            v.cell_count = count;
            tell(v);
        }
        flaw_ = refusal::none;
    }

    void refused_row(bool unclosed, std::string_view shown,
                     unsigned long long line) noexcept override
    {
        number_ = line;
        verdict v{};
        v.why = unclosed ? refusal::unclosed_quote : refusal::too_long;
        v.code = unclosed ? std::string_view() : strip_white_space(shown);
        tell(v);
    }

    void answer_cell(std::string_view cell) noexcept
    {
        code_reading reading{};
        reading.why = judge(cell, reading);
        tell(decide(reading));
    }

    // The first row that is not blank names the column.
    void read_header(std::string_view row) noexcept
    {
        header_read_ = true;
        const std::string_view wanted = strip_white_space(options_.column_name);
        std::size_t index = 0;
        std::string_view found;
        static_cast<void>(split_cells(row, rows_.separator(), cell_, [&](std::string_view c) {
            ++index;
            const std::string_view name = strip_white_space(c);
            if (column_ == 0 && same_name(name, wanted)) {
                use_column(index);
                found = strip_code(c);
                if (options_.table) {
                    add_field(lines_, found);
                    lines_.add("\t\tthe column's header\n");
                }
            }
        }));
        if (column_ == 0 && before_message()) {
            refused_ = true;
            print_no_column(err_, name_, options_.column_name, row, rows_.separator(), cell_);
            rows_.stop();
        }
    }

    // --header: each cell of the row, with its number.
    void print_header(std::string_view row) noexcept
    {
        std::size_t index = 0;
        static_cast<void>(split_cells(row, rows_.separator(), cell_, [&](std::string_view c) {
            lines_.add_number(static_cast<long long>(++index));
            lines_.add('\t');
            add_field(lines_, strip_code(c));
            lines_.add('\n');
        }));
        rows_.stop();
    }

    // Names equal with white space around both dropped, ASCII letters
    // compared without case.
    static bool same_name(std::string_view a, std::string_view b) noexcept
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            if (lower(a[i]) != lower(b[i])) {
                return false;
            }
        }
        return true;
    }

    verdict decide(const code_reading& reading) const noexcept
    {
        if (reading.why == refusal::none && reading.code.empty()) {
            return verdict{}; // a blank line
        }
        return decide_code(reading, {options_.today, options_.lost_zeros});
    }

    // Writes what is said of a line or a row.
    void tell(const verdict& v) noexcept
    {
        errno = 0;
        if (v.why == refusal::none && v.code.empty()) {
            if (options_.table) {
                add_line(v); // a blank line
            }
            return;
        }
        refused_ = refused_ || v.why != refusal::none;
        if (!options_.lost_zeros) {
            plainly_lost_ += plainly_lost_zeros(v) ? 1U : 0U;
            may_have_lost_ += may_have_lost_zeros(v) ? 1U : 0U;
        }
        const origin from{name_, number_};
        if (options_.table) {
            add_line(v);
        } else if (v.why != refusal::none) {
            if (before_message()) {
                print_refusal(err_, from, v);
            }
        } else {
            add_line(v);
            if (has_warnings(from, v) && before_message()) {
                print_warnings(err_, from, v);
            }
        }
    }

public:
    // Writes the lines held: before a wait for input, before a message,
    // and at the end; a failed write's reason is kept while it is errno.
    void write_lines() noexcept
    {
        errno = 0;
        lines_.write();
        static_cast<void>(write_failed());
    }

    // After the input's last line: how many codes lost their zeros.
    void summarize() noexcept
    {
        if (plainly_lost_ != 0 && before_message()) {
            print_lost_zeros_summary(err_, name_, plainly_lost_, may_have_lost_);
        }
    }

private:
    // What goes to err follows the lines before it on out where both are
    // one file, so that it keeps the input's order. False where that
    // flush failed: the write error is said instead.
    bool before_message() noexcept
    {
        write_lines();
        return !options_.shared_output || std::fflush(out_) == 0;
    }

    // A line of the list or table, among the lines held for one write.
    void add_line(const verdict& v) noexcept
    {
        if (options_.table) {
            add_table_line(lines_, v);
        } else {
            add_list_line(lines_, v);
        }
        if (lines_.size() > text_line::capacity / 2) {
            write_lines();
        } else {
            // A long line went out in pieces as it was put together.
            static_cast<void>(write_failed());
        }
    }

    std::string_view name_;
    std::FILE* out_;
    std::FILE* err_;
    list_options options_;
    char* line_;             // max_line_length + 1 bytes
    char* cell_;             // of a sheet: a quoted cell put together
    row_reader rows_;        // of a sheet
    text_line lines_;        // lines for out, held for one write
    std::size_t column_ = 0; // the cell read of a sheet's rows, from 1
    bool header_read_ = false;
    std::size_t length_ = 0;        // of the current line, kept or not
    unsigned long long number_ = 0; // of the current line, from 1
    bool pending_ = false;          // something of the current line was read
    refusal flaw_ = refusal::none;  // of the current line's encoding
    bool refused_ = false;
    int write_cause_ = 0;
    unsigned long long plainly_lost_ = 0; // codes that lost their zeros
    unsigned long long may_have_lost_ = 0;
};

// The byte-order marks that Notepad and spreadsheets write at the start of
// a text file: UTF-8's, and UTF-16's in either byte order (Excel's
// "Unicode Text").
constexpr char utf8_mark[] = "\xef\xbb\xbf";
constexpr char utf16le_mark[] = "\xff\xfe";
constexpr char utf16be_mark[] = "\xfe\xff";

// The bytes of a UTF-16 code unit's UTF-8 form, or of a pair's, at most.
constexpr std::size_t most_utf8_of_unit = 3;

// Turns a list's bytes into the UTF-8 text that list_reader answers: a
// UTF-8 byte-order mark is dropped, and text that begins with a UTF-16
// one is read as UTF-16 into UTF-8. Text without a mark is taken as it is.
class text_decoder {
public:
    // wide holds most_utf8_of_unit bytes for every two of the largest
    // piece fed, and 8 more.
    text_decoder(list_reader& reader, char* wide) noexcept : reader_(reader), wide_(wide) {}

    // False once out has refused a write.
    [[nodiscard]] bool feed(const char* at, std::size_t size) noexcept
    {
        const char* const end = at + size;
        while (form_ == form::undecided && at < end) {
            head_[head_size_++] = *at++;
            decide(false);
        }
        if (form_ == form::undecided) {
            return true;
        }
        if (form_ == form::utf8) {
            return (head_size_ == 0 || feed_head()) &&
                   reader_.feed(at, static_cast<std::size_t>(end - at));
        }
        return feed_utf16(at, end);
    }

    // The end of the input. False once out has refused a write.
    [[nodiscard]] bool finish() noexcept
    {
        if (form_ == form::undecided) {
            decide(true);
            if (!feed_head()) {
                return false;
            }
        }
        if (form_ != form::utf16le && form_ != form::utf16be) {
            return true;
        }
        if (high_ != 0) {
            reader_.flaw(refusal::lone_surrogate);
            put_replacement();
        }
        if (odd_) {
            reader_.flaw(refusal::odd_last_byte);
            put_replacement();
        }
        return flush_wide();
    }

private:
    enum class form { undecided, utf8, utf16le, utf16be };

    // Decides the form from the bytes in head_, once they tell it or, at
    // the end, whatever they are. A head that is no whole mark is text.
    void decide(bool at_end) noexcept
    {
        const std::string_view head(head_, head_size_);
        const auto begins = [head](std::string_view mark) {
            return mark.starts_with(head) || head.starts_with(mark);
        };
        if (head == utf8_mark) {
            form_ = form::utf8;
            head_size_ = 0;
        } else if (head == utf16le_mark || head == utf16be_mark) {
            form_ = head == utf16le_mark ? form::utf16le : form::utf16be;
            head_size_ = 0;
        } else if (at_end || !(begins(utf8_mark) || begins(utf16le_mark) || begins(utf16be_mark))) {
            form_ = form::utf8; // head_ is text
        }
    }

    bool feed_head() noexcept
    {
        const std::size_t size = head_size_;
        head_size_ = 0;
        return reader_.feed(head_, size);
    }

    bool feed_utf16(const char* at, const char* end) noexcept
    {
        for (; at < end; ++at) {
            if (!odd_) {
                odd_ = true;
                first_ = static_cast<unsigned char>(*at);
                continue;
            }
            odd_ = false;
            const unsigned second = static_cast<unsigned char>(*at);
            const unsigned unit =
                form_ == form::utf16le ? first_ | (second << 8U) : (first_ << 8U) | second;
            put_unit(unit);
        }
        return flush_wide();
    }

    void put_unit(unsigned unit) noexcept
    {
        const bool is_high = unit >= 0xd800 && unit <= 0xdbff;
        const bool is_low = unit >= 0xdc00 && unit <= 0xdfff;
        if (high_ != 0) {
            const unsigned high = high_;
            high_ = 0;
            if (is_low) {
                put_point(0x10000 + ((high - 0xd800) << 10U) + (unit - 0xdc00));
                return;
            }
            mark_flaw();
        }
        if (is_high) {
            high_ = unit;
        } else if (is_low) {
            mark_flaw();
        } else {
            put_point(unit);
        }
    }

    // Half a surrogate pair, in the line being read: the text before it
    // goes to the reader first, so that the flaw marks its own line.
    void mark_flaw() noexcept
    {
        static_cast<void>(flush_wide()); // a write error shows in the next flush
        reader_.flaw(refusal::lone_surrogate);
        put_replacement();
    }

    // U+FFFD, the replacement character, where something was no text.
    void put_replacement() noexcept { put_point(0xfffd); }

    void put_point(unsigned point) noexcept
    {
        if (point < 0x80) {
            wide_[size_++] = static_cast<char>(point);
        } else if (point < 0x800) {
            wide_[size_++] = static_cast<char>(0xc0U | (point >> 6U));
            wide_[size_++] = static_cast<char>(0x80U | (point & 0x3fU));
        } else if (point < 0x10000) {
            wide_[size_++] = static_cast<char>(0xe0U | (point >> 12U));
            wide_[size_++] = static_cast<char>(0x80U | ((point >> 6U) & 0x3fU));
            wide_[size_++] = static_cast<char>(0x80U | (point & 0x3fU));
        } else {
            wide_[size_++] = static_cast<char>(0xf0U | (point >> 18U));
            wide_[size_++] = static_cast<char>(0x80U | ((point >> 12U) & 0x3fU));
            wide_[size_++] = static_cast<char>(0x80U | ((point >> 6U) & 0x3fU));
            wide_[size_++] = static_cast<char>(0x80U | (point & 0x3fU));
        }
    }

    bool flush_wide() noexcept
    {
        const std::size_t size = size_;
        size_ = 0;
        return reader_.feed(wide_, size);
    }

    list_reader& reader_;
    char* wide_;
    std::size_t size_ = 0; // of the UTF-8 text in wide_
    form form_ = form::undecided;
    char head_[3] = {};
    std::size_t head_size_ = 0; // [0, 3]: the bytes that decide the form
    bool odd_ = false;          // first_ holds a code unit's first byte
    unsigned first_ = 0;
    unsigned high_ = 0; // a high surrogate waiting for its pair, or 0
};

constexpr std::size_t chunk_size = 65536;

} // namespace

list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out, std::FILE* err,
                         const list_options& options, int* write_cause) noexcept
{
    *write_cause = 0;
    const std::unique_ptr<char[]> line(new (std::nothrow) char[max_line_length + 1]);
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunk_size]);
    const std::unique_ptr<char[]> wide(
        new (std::nothrow) char[chunk_size / 2 * most_utf8_of_unit + 8]);
    if (!line || !chunk || !wide) {
        print_file_error(err, name, ENOMEM);
        return list_outcome::some_refused;
    }
    std::unique_ptr<char[]> cell;
    std::unique_ptr<char[]> replay;
    if (reads_rows(options)) {
        cell.reset(new (std::nothrow) char[max_line_length + 1]);
        replay.reset(new (std::nothrow) char[max_line_length + 1]);
        if (!cell || !replay) {
            print_file_error(err, name, ENOMEM);
            return list_outcome::some_refused;
        }
    }
    list_reader reader(name, out, err, options, line.get(), cell.get(), replay.get());
    reader.use_column(options.column_number);
    text_decoder decoder(reader, wide.get());
    bool read_failed = false;
    int read_cause = 0;
    for (;;) {
        // What is answered goes out before the next wait for input, so a
        // program that writes a code and waits for its date gets it.
        reader.write_lines();
        errno = 0;
        if (std::fflush(out) != 0) {
            *write_cause = errno;
            return list_outcome::write_failed;
        }
        errno = 0;
        const long got = read_some(in, chunk.get(), chunk_size);
        if (got <= 0) {
            read_failed = got < 0;
            read_cause = errno;
            break;
        }
        if (!decoder.feed(chunk.get(), static_cast<std::size_t>(got)) || reader.done()) {
            break;
        }
    }
    if (std::ferror(out) == 0 && decoder.finish()) {
        reader.end_line();
    }
    reader.write_lines();
    if (std::ferror(out) != 0) {
        *write_cause = reader.write_cause();
        return list_outcome::write_failed;
    }
    reader.summarize();
    if (read_failed) {
        print_file_error(err, name, read_cause);
        return list_outcome::some_refused;
    }
    return reader.refused() ? list_outcome::some_refused : list_outcome::all_dated;
}

} // namespace hdstamp
