// Reading a sheet's rows as delimited text: CSV with commas or semicolons,
// or tab-separated text as a copied range is, with cells quoted as RFC
// 4180 quotes them. Nothing here allocates: a row is read from the bytes
// the caller holds, and a quoted cell is put together in the caller's
// room.
#ifndef HDSTAMP_CELLS_H
#define HDSTAMP_CELLS_H

#include <cstddef>
#include <string_view>

namespace hdstamp {

// A row whose cells are not separated: one cell.
inline constexpr char no_separator = '\0';

// Whether c may separate a sheet's cells: a tab, ';' or ','.
constexpr bool may_separate(char c) noexcept
{
    return c == '\t' || c == ';' || c == ',';
}

// The separator of a row (its bytes without the line end): a tab where it
// holds one outside double quotes, else ';' where it holds one, else ',',
// else no_separator. A '"' opens a quoted cell only where a cell begins.
[[nodiscard]] char choose_separator(std::string_view row) noexcept;

// Calls visit(cell) for each cell of row in turn, separated by separator
// (no_separator: the whole row is one cell), and returns how many there
// are. A cell that begins with '"' is quoted: the quotes are not part of
// it, "" within it is one '"', and what follows its closing quote up to the
// separator is part of it; its text is put in room (row.size() bytes at
// least) where the cell stands in row, so that the views given to visit
// last while room is left alone. Where room is null, quoted cells are given
// empty: they are only counted.
// One cell of row, from at (where a cell begins) up to its separator or
// the end of the row: its text (a quoted one put together in room, as
// split_cells says), and where the next cell begins, or npos after the
// last.
struct cell_read {
    std::string_view text;
    std::size_t next;
};
[[nodiscard]] cell_read read_cell(std::string_view row, std::size_t at, char separator,
                                  char* room) noexcept;

template <typename Visit>
std::size_t split_cells(std::string_view row, char separator, char* room, Visit&& visit) noexcept
{
    std::size_t count = 0;
    for (std::size_t at = 0; at != std::string_view::npos; ++count) {
        const cell_read cell = read_cell(row, at, separator, room);
        visit(cell.text);
        at = cell.next;
    }
    return count;
}

// Where a row's wanted cell stands, found as the row was read: its cells
// then need not be split again.
struct wanted_cell {
    bool known;        // the row was read with its separator known
    std::size_t count; // the row's cells, up to the wanted one at most
    std::size_t begin; // where the wanted cell stands in the row, where
    std::size_t end;   // count reached it; quotes and all
};

// What a row_reader gives: each row as it ends, or why a row is refused.
class row_sink {
public:
    // A row, its bytes without the line end (a CR before the LF is
    // dropped), which began on line from 1; flaw is refusal-free (0) or
    // what the text's encoding said of it (list.h's refusal, as an int);
    // cell, where the wanted cell stands (row_reader::want).
    virtual void row(std::string_view row, unsigned long long line, int flaw,
                     const wanted_cell& cell) noexcept = 0;
    // A row refused whole: its quoted cell never closed (unclosed), or it
    // is longer than the most a row may be, of which shown is the start.
    virtual void refused_row(bool unclosed, std::string_view shown,
                             unsigned long long line) noexcept = 0;

protected:
    row_sink() = default;
    row_sink(const row_sink&) = default;
    row_sink& operator=(const row_sink&) = default;
    ~row_sink() = default;
};

// A sheet's rows from its bytes as they come: rows end at a line end (LF or
// CR LF) outside double quotes. The separator is chosen from the first row
// that is not blank (choose_separator); until then a quote opens a quoted
// cell at the start of a row or after a tab, ';' or ','. A row of more than
// most bytes is refused; one whose quoted cell is still open at the end of
// the input, or once the row passes most bytes, is refused as unclosed, and
// reading starts again at the line after the one that opened the quote,
// which is then a plain character: nothing is lost.
class row_reader {
public:
    // row and replay each have room for most + 1 bytes.
    row_reader(row_sink& sink, char* row, char* replay, std::size_t most) noexcept
        : sink_(sink), row_(row), replay_(replay), most_(most)
    {
        sort_bytes();
    }

    void feed(const char* at, std::size_t size) noexcept;
    // The end of the input: the last row, or what is left of it.
    void finish() noexcept;
    // The row being read cannot be text of its encoding (flaw, nonzero).
    void mark_flaw(int flaw) noexcept
    {
        flaw_ = flaw_ == 0 ? flaw : flaw_;
        begin_row();
    }
    // The cell of each row to find as it is read (from 1; 0 for none).
    void want(std::size_t column) noexcept { wanted_ = column; }
    // Takes no more rows: what comes is read past.
    void stop() noexcept { stopped_ = true; }
    [[nodiscard]] bool stopped() const noexcept { return stopped_; }
    // The separator chosen, once a row that is not blank has ended.
    [[nodiscard]] char separator() const noexcept { return separator_; }

private:
    void take(char c) noexcept;
    void take_outside(char c) noexcept;
    void begin_row() noexcept;
    void end_row() noexcept;
    void give_up_quote() noexcept;
    // Takes the bytes from at that change nothing (up to a quote or a
    // line end), as one run; returns where it stopped.
    const char* take_run(const char* at, const char* end) noexcept;
    // Sorts the bytes for reading outside quotes (kinds_): those that end
    // a run, a line end and a quote, and those that separate cells.
    void sort_bytes() noexcept;
    static constexpr unsigned char stop_kind = 1;
    static constexpr unsigned char separator_kind = 2;
    // A separator outside quotes is at row_[at]: a cell ends there.
    void end_cell(std::size_t at) noexcept
    {
        if (cell_.count == wanted_) {
            cell_.begin = cell_begin_;
            cell_.end = at;
        }
        ++cell_.count;
        cell_begin_ = at + 1;
    }
    [[nodiscard]] bool separates(char c) const noexcept
    {
        return known_ ? separator_ != no_separator && c == separator_ : may_separate(c);
    }

    row_sink& sink_;
    char* row_;
    char* replay_;
    std::size_t most_;
    std::size_t size_ = 0;            // of the row, kept (at most most_ + 1)
    bool begun_ = false;              // something of the row has come
    bool quoted_ = false;             // inside a quoted cell
    bool quote_ending_ = false;       // a '"' inside it: its end or half of ""
    bool overlong_ = false;           // refused as too long: read past
    std::size_t quote_at_ = 0;        // where the open quote stands in row_
    unsigned long long row_line_ = 0; // the line the row began on
    unsigned long long line_ = 1;     // the line being read
    char separator_ = no_separator;
    bool known_ = false; // separator_ is chosen
    int flaw_ = 0;
    bool stopped_ = false;
    std::size_t wanted_ = 0;     // the cell to find, from 1
    wanted_cell cell_ = {};      // of the row being read
    std::size_t cell_begin_ = 0; // where the row's last cell begins
    unsigned char kinds_[256] = {};
};

} // namespace hdstamp

#endif // HDSTAMP_CELLS_H
