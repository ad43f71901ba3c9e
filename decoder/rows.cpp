// Text to records, for a sheet: its rows, ended at line ends outside
// quotes, with where each one's wanted cell stands found as it is read.
#include "hdstamp/rows.h"

#include "hdstamp/cells.h"
#include "hdstamp/read_code.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace hdstamp {

bool row_reader::separates(char c) const noexcept
{
    return known_ ? separator_ != no_separator && c == separator_ : may_separate(c);
}

void row_reader::sort_bytes() noexcept
{
    std::fill(std::begin(kinds_), std::end(kinds_), static_cast<unsigned char>(0));
    kinds_[static_cast<unsigned char>('\n')] = line_kind;
    kinds_[static_cast<unsigned char>('"')] = quote_kind;
    for (const char c : {'\t', ';', ','}) {
        if (separates(c)) {
            kinds_[static_cast<unsigned char>(c)] = separator_kind;
        }
    }
}

void row_reader::begin_row() noexcept
{
    if (!begun_) {
        begun_ = true;
        cell_ = {known_, 1, 0, 0};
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
            const unsigned char kind = kinds_[static_cast<unsigned char>(c)];
            if (kind == line_kind || kind == quote_kind) {
                break;
            }
            if (kind == separator_kind) {
                end_cell(kept);
            }
            row[kept++] = c;
        }
    }
    size_ = kept;
    return run;
}

const char* row_reader::take_rows(const char* at, const char* end) noexcept
{
    while (at < end) {
        // A row longer than most is read the slow way, which refuses it.
        const char* const limit = static_cast<std::size_t>(end - at) > most_ ? at + most_ + 1 : end;
        wanted_cell cell{known_, 1, 0, 0};
        std::size_t cell_begin = 0;
        bool cell_begins = true;
        const char* p = at;
        for (; p < limit; ++p) {
            if (cell_begins && *p == '"') {
                // A quoted cell, up to its closing quote ("" is one quote
                // in it): its own bytes are looked for, not each byte.
                const char* quote = p;
                for (;;) {
                    quote = static_cast<const char*>(
                        std::memchr(quote + 1, '"', static_cast<std::size_t>(limit - quote - 1)));
                    if (quote == nullptr || quote + 1 == limit) {
                        return at; // not whole here: read the slow way
                    }
                    if (quote[1] != '"') {
                        break;
                    }
                    ++quote; // the second of "", one quote in the cell
                }
                p = quote;
                cell_begins = false;
                continue;
            }
            cell_begins = false;
            const unsigned char kind = kinds_[static_cast<unsigned char>(*p)];
            if (kind == line_kind) {
                break;
            }
            if (kind == separator_kind) {
                const auto here = static_cast<std::size_t>(p - at);
                if (cell.count == wanted_) {
                    cell.begin = cell_begin;
                    cell.end = here;
                }
                ++cell.count;
                cell_begin = here + 1;
                cell_begins = true;
            }
        }
        if (p == limit) {
            return at; // not whole here, or too long: read the slow way
        }
        auto size = static_cast<std::size_t>(p - at);
        size -= size > 0 && at[size - 1] == '\r' ? 1 : 0;
        const std::string_view row(at, size);
        if (!known_ && !is_blank(row)) {
            separator_ = choose_separator(row);
            known_ = true;
            sort_bytes();
        }
        if (cell.count == wanted_) {
            cell.begin = cell_begin;
            cell.end = size;
        }
        give(row, cell, false, false);
        at = p + 1;
    }
    return at;
}

void row_reader::text(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (at < end) {
        // Rows that lie whole in the text are read where they stand; the
        // one that goes on past it is put together a byte at a time, the
        // bytes up to the next quote or line end in whole runs.
        if (!begun_) {
            at = take_rows(at, end);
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

void row_reader::flaw(text_flaw flaw) noexcept
{
    begin_row();
    flaw_ = flaw_ == text_flaw::none ? flaw : flaw_;
    if (overlong_ || size_ > most_) {
        return; // read past
    }
    flaws_[size_ / 8] = static_cast<unsigned char>(flaws_[size_ / 8] | (1U << (size_ % 8)));
    flaws_marked_ = true;
    if (flaw == text_flaw::odd_last_byte) {
        odd_ = true;
        odd_at_ = size_;
    }
}

void row_reader::forget_flaws(std::size_t size) noexcept
{
    if (!flaws_marked_) {
        return;
    }
    const std::size_t last = size < most_ ? size : most_;
    for (std::size_t i = 0; i < last / 8; ++i) {
        flaws_[i] = 0;
    }
    // Only the bits up to the last: those above it stand for what is still
    // to be read again.
    const unsigned above = ~((2U << (last % 8)) - 1U);
    flaws_[last / 8] = static_cast<unsigned char>(flaws_[last / 8] & above);
    flaws_marked_ = false;
    odd_ = false;
}

void row_reader::take(char c) noexcept
{
    begin_row();
    if (overlong_) {
        // Given already: read past up to its line end.
        if (c == '\n') {
            begun_ = false;
            overlong_ = false;
            forget_flaws(size_);
            size_ = 0;
            flaw_ = text_flaw::none;
        }
        return;
    }
    if (quoted_ && quote_ending_) {
        quote_ending_ = false;
        if (c != '"') {
            quoted_ = false; // that quote closed the cell
        }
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
    const bool cell_begins = size_ == 0 || separates(row_[size_ - 1]);
    if (separates(c)) {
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
    sink_.take({row, rows_, flaw, overlong, unclosed, separator_, cell});
}

void row_reader::end_row() noexcept
{
    std::size_t size = size_;
    if (size > 0 && row_[size - 1] == '\r') {
        --size;
    }
    if (!known_ && !is_blank({row_, size})) {
        separator_ = choose_separator({row_, size});
        known_ = true;
        sort_bytes();
    }
    forget_flaws(size_);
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
    if (line_end != std::string_view::npos) {
        std::copy(row_ + line_end + 1, row_ + size, replay_);
    }
    size_ = 0;
    begun_ = false;
    quoted_ = false;
    quote_ending_ = false;
    if (line_end == std::string_view::npos) {
        // The rest of the line that opened it is still to come: read past.
        forget_flaws(size);
        begun_ = true;
        overlong_ = true;
        return;
    }
    const flaws_kept kept{flaws_marked_, odd_, odd_at_};
    forget_flaws(line_end);
    replay(line_end + 1, size, kept);
}

void row_reader::replay(std::size_t from, std::size_t to, const flaws_kept& kept) noexcept
{
    // Fewer bytes than a row may hold, so they cannot give up a quote
    // again before more text comes. The rows they give set and forget bits
    // below the one being looked at, which is forgotten as it is read.
    std::size_t given = from;
    for (std::size_t at = from; at <= to && at <= most_ && kept.marked; ++at) {
        const unsigned bit = 1U << (at % 8);
        if ((flaws_[at / 8] & bit) == 0) {
            continue;
        }
        flaws_[at / 8] = static_cast<unsigned char>(flaws_[at / 8] & ~bit);
        text(replay_ + (given - from), at - given);
        given = at;
        flaw(kept.odd && at == kept.odd_at ? text_flaw::odd_last_byte : text_flaw::lone_surrogate);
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
