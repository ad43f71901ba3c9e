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
// its cell number wanted stands.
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
    cell_finder cell(wanted);
    cell.begin(bytes.known());
    bool cell_begins = true;
    for (const char* p = at; p < limit; ++p) {
        if (cell_begins && *p == '"') {
            p = closing_quote(p, limit);
            if (p == nullptr) {
                return {nullptr, {}}; // not whole here
            }
            cell_begins = false;
            continue;
        }
        cell_begins = false;
        const row_bytes::kind kind = bytes.of(*p);
        if (kind == row_bytes::line_end) {
            auto size = static_cast<std::size_t>(p - at);
            size -= size > 0 && at[size - 1] == '\r' ? 1 : 0;
            return {p, cell.ended(size)};
        }
        if (kind == row_bytes::separator) {
            cell.separator_at(static_cast<std::size_t>(p - at));
            cell_begins = true;
        }
    }
    return {nullptr, {}}; // not whole here, or too long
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

void row_builder::begin(bool known, std::size_t wanted) noexcept
{
    if (!begun_) {
        begun_ = true;
        cell_ = cell_finder(wanted);
        cell_.begin(known);
    }
}

void row_builder::mark(text_flaw flaw) noexcept
{
    // A row past the most it may hold is read past: its flaws mark nothing.
    if (!overlong_ && size_ <= most_) {
        marks_.mark(size_, flaw);
    }
}

const char* row_builder::take_run(const char* at, const char* end, const row_bytes& bytes) noexcept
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
            const row_bytes::kind kind = bytes.of(c);
            if (kind == row_bytes::line_end || kind == row_bytes::quote) {
                break;
            }
            if (kind == row_bytes::separator) {
                cell_.separator_at(kept);
            }
            row[kept++] = c;
        }
    }
    size_ = kept;
    return run;
}

row_builder::step row_builder::take(char c, const row_bytes& bytes) noexcept
{
    if (overlong_) {
        if (c == '\n') {
            clear();
            overlong_ = false;
            return step::past;
        }
        return step::more;
    }
    if (quoted_ && quote_ending_) {
        quote_ending_ = false;
        quoted_ = c == '"'; // "" is one quote; any other byte, its end
    } else if (quoted_ && c == '"') {
        quote_ending_ = true;
    }
    if (quoted_) {
        row_[size_++] = c;
        return size_ > most_ ? step::unclosed : step::more;
    }
    if (c == '\n') {
        return step::ended;
    }
    // A quote opens a quoted cell where a cell begins: at the start of the
    // row or after a separator.
    const bool cell_begins = size_ == 0 || bytes.separates(row_[size_ - 1]);
    if (bytes.separates(c)) {
        cell_.separator_at(size_);
    }
    row_[size_++] = c;
    if (size_ > most_) {
        overlong_ = true;
        return step::overlong;
    }
    if (c == '"' && cell_begins) {
        quoted_ = true;
        quote_at_ = size_ - 1;
    }
    return step::more;
}

void row_builder::clear() noexcept
{
    marks_.forget(size_);
    size_ = 0;
    begun_ = false;
}

row_builder::again row_builder::give_up_quote(char* replay) noexcept
{
    const std::size_t size = size_;
    const std::size_t line_end = row().find('\n', quote_at_);
    size_ = 0;
    begun_ = false;
    quoted_ = false;
    quote_ending_ = false;
    if (line_end == std::string_view::npos) {
        // The rest of the line that opened it is still to come: read past.
        marks_.forget(size);
        begun_ = true;
        overlong_ = true;
        return {0, 0, {false, false, 0}};
    }
    std::copy(row_ + line_end + 1, row_ + size, replay);
    const flaw_marks::kept marks = marks_.keep();
    marks_.forget(line_end);
    return {line_end + 1, size, marks};
}

bool row_builder::finish() noexcept
{
    quoted_ = false;
    quote_ending_ = false;
    if (begun_ && overlong_) {
        overlong_ = false;
        begun_ = false;
    }
    return begun_;
}

void row_reader::text(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (at < end) {
        // Rows that lie whole in the text are read where they stand; the
        // one that goes on past it is put together a byte at a time, the
        // bytes up to the next quote or line end in whole runs.
        if (!builder_.begun()) {
            at = take_whole_rows(at, end);
            if (at == end) {
                break;
            }
        }
        const char* const run = builder_.runs() ? builder_.take_run(at, end, bytes_) : at;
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
    builder_.begin(bytes_.known(), wanted_);
    flaw_ = flaw_ == text_flaw::none ? flaw : flaw_;
    builder_.mark(flaw);
}

void row_reader::take(char c) noexcept
{
    builder_.begin(bytes_.known(), wanted_);
    switch (builder_.take(c, bytes_)) {
    case row_builder::step::more:
        break;
    case row_builder::step::ended:
        end_row();
        break;
    case row_builder::step::overlong:
        give(builder_.row(), builder_.cell(builder_.row().size()), true, false);
        break;
    case row_builder::step::unclosed:
        give_up_quote();
        break;
    case row_builder::step::past:
        flaw_ = text_flaw::none;
        break;
    }
}

// Hands a row on, numbered.
void row_reader::give(std::string_view row, wanted_cell cell, bool overlong, bool unclosed) noexcept
{
    ++rows_;
    const text_flaw flaw = flaw_;
    flaw_ = text_flaw::none;
    sink_.take({row, rows_, flaw, overlong, unclosed, bytes_.chosen(), cell});
}

void row_reader::end_row() noexcept
{
    std::string_view row = builder_.row();
    if (!row.empty() && row.back() == '\r') {
        row.remove_suffix(1);
    }
    bytes_.choose(row);
    const wanted_cell cell = builder_.cell(row.size());
    builder_.clear();
    give(row, cell, false, false);
}

// A quoted cell of the row is never closed: its row is given as unclosed,
// and what came after the line that opened the quote is read again, the
// quote now a plain character.
void row_reader::give_up_quote() noexcept
{
    give({}, builder_.cell(builder_.row().size()), false, true);
    replay(builder_.give_up_quote(replay_));
}

void row_reader::replay(const row_builder::again& again) noexcept
{
    // Fewer bytes than a row may hold, so they cannot give up a quote
    // again before more text comes. The rows they give mark and forget
    // places below the one being looked at.
    std::size_t given = again.from;
    for (std::size_t at = again.from; at <= again.to && again.marks.marked; ++at) {
        const text_flaw flaw_here = builder_.flaw_again(at, again.marks);
        if (flaw_here != text_flaw::none) {
            text(replay_ + (given - again.from), at - given);
            given = at;
            flaw(flaw_here);
        }
    }
    text(replay_ + (given - again.from), again.to - given);
}

void row_reader::finish() noexcept
{
    while (builder_.quote_open()) {
        give_up_quote();
    }
    if (builder_.finish()) {
        end_row();
    }
}

} // namespace hdstamp
