#include "hdstamp/cells.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hdstamp {

namespace {

// Whether row holds separator outside double quotes, a quote opening a
// quoted cell only where a cell begins.
bool holds_outside_quotes(std::string_view row, char separator) noexcept
{
    bool cell_begins = true;
    bool quoted = false;
    for (std::size_t at = 0; at < row.size(); ++at) {
        const char c = row[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < row.size() && row[at + 1] == '"') {
                    ++at;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == separator) {
            return true;
        }
        quoted = c == '"' && cell_begins;
        cell_begins = false;
    }
    return false;
}

} // namespace

cell_read read_cell(std::string_view row, std::size_t at, char separator, char* room) noexcept
{
    const std::size_t size = row.size();
    const auto ends = [&](std::size_t i) {
        return i >= size || (separator != no_separator && row[i] == separator);
    };
    if (at >= size || row[at] != '"') {
        std::size_t end = at;
        while (!ends(end)) {
            ++end;
        }
        return {std::string_view(row.data() + at, end - at),
                end < size ? end + 1 : std::string_view::npos};
    }
    // Quoted: "" is one quote; what follows the closing quote up to the
    // separator is part of the cell.
    char* const cell = room != nullptr ? room + at : nullptr;
    std::size_t used = 0;
    const auto put = [&](char c) {
        if (cell != nullptr) {
            cell[used] = c;
        }
        ++used;
    };
    bool quoted = true;
    for (++at; !(quoted ? at >= size : ends(at)); ++at) {
        const bool quote = quoted && row[at] == '"';
        const bool doubled = quote && at + 1 < size && row[at + 1] == '"';
        at += doubled ? 1 : 0;
        quoted = quoted && (!quote || doubled);
        if (!quote || doubled) {
            put(row[at]);
        }
    }
    return {std::string_view(cell, cell != nullptr ? used : 0),
            at < size ? at + 1 : std::string_view::npos};
}

char choose_separator(std::string_view row) noexcept
{
    for (const char separator : {'\t', ';', ','}) {
        if (holds_outside_quotes(row, separator)) {
            return separator;
        }
    }
    return no_separator;
}

void row_reader::sort_bytes() noexcept
{
    for (unsigned char& kind : kinds_) {
        kind = 0;
    }
    kinds_[static_cast<unsigned char>('\n')] = stop_kind;
    kinds_[static_cast<unsigned char>('"')] = stop_kind;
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
        row_line_ = line_;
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
            if (kind == stop_kind) {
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

void row_reader::feed(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (at < end && !stopped_) {
        // The bytes up to the next quote or line end go in whole, the
        // cells they end counted as they go: a sheet is read a million rows
        // at a time.
        const char* const run = begun_ && !overlong_ && !quote_ending_ ? take_run(at, end) : at;
        if (run != at) {
            at = run;
        } else {
            take(*at++);
        }
    }
}

void row_reader::take(char c) noexcept
{
    begin_row();
    if (overlong_) {
        // Refused already: read past up to its line end.
        if (c == '\n') {
            ++line_;
            begun_ = false;
            overlong_ = false;
            size_ = 0;
            flaw_ = 0;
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
        line_ += c == '\n' ? 1 : 0;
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
        ++line_;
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
        sink_.refused_row(false, {row_, size_}, row_line_);
        overlong_ = true;
        return;
    }
    if (c == '"' && cell_begins) {
        quoted_ = true;
        quote_at_ = size_ - 1;
    }
}

void row_reader::end_row() noexcept
{
    std::size_t size = size_;
    if (size > 0 && row_[size - 1] == '\r') {
        --size;
    }
    const std::string_view row(row_, size);
    if (!known_ && row.find_first_not_of(" \t\r\v\f") != std::string_view::npos) {
        separator_ = choose_separator(row);
        known_ = true;
        sort_bytes();
    }
    const int flaw = flaw_;
    const unsigned long long line = row_line_;
    wanted_cell cell = cell_;
    if (cell.count == wanted_) {
        cell.begin = cell_begin_;
        cell.end = size;
    }
    cell.count = cell.count < wanted_ ? cell.count : wanted_;
    size_ = 0;
    begun_ = false;
    flaw_ = 0;
    sink_.row(row, line, flaw, cell);
}

// The quoted cell that opened at quote_at_ is never closed: its row is
// refused, and what came after the line that opened it is read again, the
// quote now a plain character.
void row_reader::give_up_quote() noexcept
{
    const std::string_view row(row_, size_);
    const std::size_t line_end = row.find('\n', quote_at_);
    unsigned long long opened_on = row_line_;
    for (std::size_t at = row.find('\n'); at < quote_at_; at = row.find('\n', at + 1)) {
        ++opened_on;
    }
    sink_.refused_row(true, {}, row_line_);
    std::size_t again = 0;
    if (line_end != std::string_view::npos) {
        again = size_ - (line_end + 1);
        std::copy(row_ + line_end + 1, row_ + size_, replay_);
    }
    size_ = 0;
    begun_ = false;
    quoted_ = false;
    quote_ending_ = false;
    flaw_ = 0;
    line_ = opened_on + 1;
    if (line_end == std::string_view::npos) {
        // The rest of the line that opened it is still to come: read past.
        line_ = opened_on;
        begun_ = true;
        overlong_ = true;
        return;
    }
    // Fewer bytes than a row may hold, so they cannot give up a quote
    // again before more input comes.
    feed(replay_, again);
}

void row_reader::finish() noexcept
{
    while (!stopped_ && quoted_ && !quote_ending_) {
        give_up_quote();
    }
    quoted_ = false;
    quote_ending_ = false;
    if (begun_ && !stopped_) {
        if (overlong_) {
            overlong_ = false;
            begun_ = false;
            return;
        }
        end_row();
    }
}

} // namespace hdstamp
