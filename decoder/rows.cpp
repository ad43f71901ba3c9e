// Text to records, for a sheet: its rows, ended at line ends outside
// quotes, each handed on where it stands in the text when it lies there
// whole, else put together byte by byte, with where its wanted cell stands
// found as it is read.
#include "hdstamp/rows.h"

#include "hdstamp/cells.h"
#include "hdstamp/read_code.h"

#include <algorithm>
#include <cstring>

namespace hdstamp {

void row_bytes::sort() noexcept
{
    std::fill(std::begin(kinds_), std::end(kinds_), static_cast<unsigned char>(plain));
    kinds_[static_cast<unsigned char>('\n')] = line_end;
    kinds_[static_cast<unsigned char>('"')] = quote;
    for (const char c : {'\t', ';', ','}) {
        if (known_ ? separator_ != no_separator && c == separator_ : may_separate(c)) {
            kinds_[static_cast<unsigned char>(c)] = separator;
        }
    }
}

void row_bytes::choose_from(std::string_view row) noexcept
{
    if (!is_blank(row)) {
        separator_ = choose_separator(row);
        known_ = true;
        sort();
    }
}

namespace {

// A row found whole in text [at, end): where its line end stands, or null
// where the text ends first or the row is longer than most bytes; and where
// its cell number wanted stands (wanted_cell, its count not yet capped).
struct whole_row {
    const char* line_end;
    wanted_cell cell;
};

// The quote that closes the quoted cell opening at open ("" is one quote
// in it), found by looking for its quotes, not at each byte; null where it
// is not found before limit, or a quote just before limit might begin "".
const char* closing_quote(const char* open, const char* limit) noexcept
{
    const char* quote = open;
    for (;;) {
        quote = static_cast<const char*>(
            std::memchr(quote + 1, '"', static_cast<std::size_t>(limit - quote - 1)));
        if (quote == nullptr || quote + 1 == limit) {
            return nullptr;
        }
        if (quote[1] != '"') {
            return quote;
        }
        ++quote; // the second of "", one quote in the cell
    }
}

whole_row find_whole_row(const row_bytes& bytes, const char* at, const char* end, std::size_t most,
                         std::size_t wanted) noexcept
{
    const char* const limit = static_cast<std::size_t>(end - at) > most ? at + most + 1 : end;
    wanted_cell cell{bytes.known(), 1, 0, 0};
    std::size_t cell_begin = 0;
    bool cell_begins = true;
    for (const char* p = at; p < limit; ++p) {
        if (cell_begins && *p == '"') {
            p = closing_quote(p, limit);
            if (p == nullptr) {
                return {nullptr, cell}; // not whole here
            }
            cell_begins = false;
            continue;
        }
        cell_begins = false;
        const row_bytes::kind kind = bytes.of(*p);
        if (kind == row_bytes::line_end) {
            auto size = static_cast<std::size_t>(p - at);
            size -= size > 0 && at[size - 1] == '\r' ? 1 : 0;
            if (cell.count == wanted) {
                cell.begin = cell_begin;
                cell.end = size;
            }
            return {p, cell};
        }
        if (kind == row_bytes::separator) {
            const auto here = static_cast<std::size_t>(p - at);
            if (cell.count == wanted) {
                cell.begin = cell_begin;
                cell.end = here;
            }
            ++cell.count;
            cell_begin = here + 1;
            cell_begins = true;
        }
    }
    return {nullptr, cell}; // not whole here, or too long
}

} // namespace

void flaw_marks::mark(std::size_t at, text_flaw flaw) noexcept
{
    bits_[at / 8] = static_cast<unsigned char>(bits_[at / 8] | (1U << (at % 8)));
    marked_ = true;
    if (flaw == text_flaw::odd_last_byte) {
        odd_ = true;
        odd_at_ = at;
    }
}

void flaw_marks::forget(std::size_t last) noexcept
{
    if (!marked_) {
        return;
    }
    last = last < most_ ? last : most_;
    std::fill(bits_, bits_ + last / 8, static_cast<unsigned char>(0));
    // Only the bits up to the last: those above it stand for what is still
    // to be read again.
    const unsigned above = ~((2U << (last % 8)) - 1U);
    bits_[last / 8] = static_cast<unsigned char>(bits_[last / 8] & above);
    marked_ = false;
    odd_ = false;
}

text_flaw flaw_marks::take(std::size_t at, const kept& marks) noexcept
{
    const unsigned bit = 1U << (at % 8);
    if (!marks.marked || at > most_ || (bits_[at / 8] & bit) == 0) {
        return text_flaw::none;
    }
    bits_[at / 8] = static_cast<unsigned char>(bits_[at / 8] & ~bit);
    return marks.odd && at == marks.odd_at ? text_flaw::odd_last_byte : text_flaw::lone_surrogate;
}

void row_reader::text(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (at < end) {
        // Rows that lie whole in the text are read where they stand; the
        // one that goes on past it is put together a byte at a time, the
        // bytes up to the next quote or line end in whole runs.
        if (!begun_) {
            at = take_whole_rows(at, end);
            if (at == end) {
                break;
            }
        }
        const char* const run = begun_ && !overlong_ && !quote_ending_ ? take_run(at, end) : at;
        if (run != at) {
            at = run;
        } else {
            take(*at++);
        }
    }
}

// Reads the rows from at that lie whole before end, where they stand;
// returns where the first row that does not begins.
const char* row_reader::take_whole_rows(const char* at, const char* end) noexcept
{
    while (at < end) {
        const whole_row found = find_whole_row(bytes_, at, end, most_, wanted_);
        if (found.line_end == nullptr) {
            return at; // read the slow way, which finds or refuses its end
        }
        const auto length = static_cast<std::size_t>(found.line_end - at);
        const std::size_t size = length - (length > 0 && at[length - 1] == '\r' ? 1 : 0);
        bytes_.choose({at, size});
        give({at, size}, found.cell, false, false);
        at = found.line_end + 1;
    }
    return at;
}

void row_reader::flaw(text_flaw flaw) noexcept
{
    begin_row();
    flaw_ = flaw_ == text_flaw::none ? flaw : flaw_;
    // A row past the most it may hold is read past: its flaws mark nothing.
    if (!overlong_ && size_ <= most_) {
        marks_.mark(size_, flaw);
    }
}

void row_reader::begin_row() noexcept
{
    if (!begun_) {
        begun_ = true;
        cell_ = {bytes_.known(), 1, 0, 0};
        cell_begin_ = 0;
    }
}

const char* row_reader::take_run(const char* at, const char* end) noexcept
{
    const std::size_t room = most_ - size_;
    const auto left = static_cast<std::size_t>(end - at);
    const char* const stop = at + (left < room ? left : room);
    const char* run = at;
    char* const row = row_;
    std::size_t kept = size_;
    if (quoted_) {
        for (char c = 0; run < stop && (c = *run) != '"' && c != '\n'; ++run) {
            row[kept++] = c;
        }
    } else {
        // One look at a table per byte: a line end, a quote, or a
        // separator (the row's, or any where none is chosen yet).
        for (; run < stop; ++run) {
            const char c = *run;
            const row_bytes::kind kind = bytes_.of(c);
            if (kind == row_bytes::line_end || kind == row_bytes::quote) {
                break;
            }
            if (kind == row_bytes::separator) {
                end_cell(kept);
            }
            row[kept++] = c;
        }
    }
    size_ = kept;
    return run;
}

void row_reader::take(char c) noexcept
{
    begin_row();
    if (overlong_) {
        // Given already: read past up to its line end.
        if (c == '\n') {
            begun_ = false;
            overlong_ = false;
            marks_.forget(size_);
            size_ = 0;
            flaw_ = text_flaw::none;
        }
        return;
    }
    if (quoted_ && quote_ending_) {
        quote_ending_ = false;
        quoted_ = c == '"'; // "" is one quote; any other byte, its end
    } else if (quoted_ && c == '"') {
        quote_ending_ = true;
    }
    if (quoted_) {
        row_[size_++] = c;
        if (size_ > most_) {
            give_up_quote();
        }
        return;
    }
    take_outside(c);
}

void row_reader::take_outside(char c) noexcept
{
    if (c == '\n') {
        end_row();
        return;
    }
    // A quote opens a quoted cell where a cell begins: at the start of the
    // row or after a separator.
    const bool cell_begins = size_ == 0 || bytes_.separates(row_[size_ - 1]);
    if (bytes_.separates(c)) {
        end_cell(size_);
    }
    row_[size_++] = c;
    if (size_ > most_) {
        give({row_, size_}, cell_of(size_), true, false);
        overlong_ = true;
        return;
    }
    if (c == '"' && cell_begins) {
        quoted_ = true;
        quote_at_ = size_ - 1;
    }
}

void row_reader::end_cell(std::size_t at) noexcept
{
    if (cell_.count == wanted_) {
        cell_.begin = cell_begin_;
        cell_.end = at;
    }
    ++cell_.count;
    cell_begin_ = at + 1;
}

// The wanted cell of the row put together in row_, of size bytes.
wanted_cell row_reader::cell_of(std::size_t size) const noexcept
{
    wanted_cell cell = cell_;
    if (cell.count == wanted_) {
        cell.begin = cell_begin_;
        cell.end = size;
    }
    return cell;
}

// Hands a row on, numbered.
void row_reader::give(std::string_view row, wanted_cell cell, bool overlong, bool unclosed) noexcept
{
    ++rows_;
    cell.count = cell.count < wanted_ ? cell.count : wanted_;
    const text_flaw flaw = flaw_;
    flaw_ = text_flaw::none;
    sink_.take({row, rows_, flaw, overlong, unclosed, bytes_.chosen(), cell});
}

void row_reader::end_row() noexcept
{
    std::size_t size = size_;
    if (size > 0 && row_[size - 1] == '\r') {
        --size;
    }
    bytes_.choose({row_, size});
    marks_.forget(size_);
    size_ = 0;
    begun_ = false;
    give({row_, size}, cell_of(size), false, false);
}

// The quoted cell that opened at quote_at_ is never closed: its row is
// given as unclosed, and what came after the line that opened it is read
// again, the quote now a plain character.
void row_reader::give_up_quote() noexcept
{
    const std::string_view row(row_, size_);
    const std::size_t line_end = row.find('\n', quote_at_);
    const std::size_t size = size_;
    give({}, cell_of(size), false, true);
    size_ = 0;
    begun_ = false;
    quoted_ = false;
    quote_ending_ = false;
    if (line_end == std::string_view::npos) {
        // The rest of the line that opened it is still to come: read past.
        marks_.forget(size);
        begun_ = true;
        overlong_ = true;
        return;
    }
    std::copy(row_ + line_end + 1, row_ + size, replay_);
    const flaw_marks::kept marks = marks_.keep();
    marks_.forget(line_end);
    replay(line_end + 1, size, marks);
}

void row_reader::replay(std::size_t from, std::size_t to, const flaw_marks::kept& marks) noexcept
{
    // Fewer bytes than a row may hold, so they cannot give up a quote
    // again before more text comes. The rows they give mark and forget
    // places below the one being looked at.
    std::size_t given = from;
    for (std::size_t at = from; at <= to && marks.marked; ++at) {
        const text_flaw flaw_here = marks_.take(at, marks);
        if (flaw_here != text_flaw::none) {
            text(replay_ + (given - from), at - given);
            given = at;
            flaw(flaw_here);
        }
    }
    text(replay_ + (given - from), to - given);
}

void row_reader::finish() noexcept
{
    while (quoted_ && !quote_ending_) {
        give_up_quote();
    }
    quoted_ = false;
    quote_ending_ = false;
    if (begun_) {
        if (overlong_) {
            overlong_ = false;
            begun_ = false;
            return;
        }
        end_row();
    }
}

} // namespace hdstamp
