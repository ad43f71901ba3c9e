// Text to records, for a sheet: its rows as delimited text, CSV with
// commas or semicolons or tab-separated text as a copied range is, with
// cells quoted as RFC 4180 quotes them. Nothing here allocates: a row is
// put together in the caller's room.
#ifndef HDSTAMP_ROWS_H
#define HDSTAMP_ROWS_H

#include "hdstamp/records.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// What each byte is to a sheet's rows outside quotes: a line end, a quote,
// a separator of cells, or none of these. Until the first row that is not
// blank chooses the separator (choose_separator), a tab, ';' and ',' each
// separate cells.
class row_bytes {
public:
    enum kind : unsigned char { plain, line_end, separator, quote };

    row_bytes() noexcept { sort(); }

    [[nodiscard]] kind of(char c) const noexcept
    {
        return static_cast<kind>(kinds_[static_cast<unsigned char>(c)]);
    }
    [[nodiscard]] bool separates(char c) const noexcept { return of(c) == separator; }
    [[nodiscard]] bool known() const noexcept { return known_; }
    [[nodiscard]] char chosen() const noexcept { return separator_; }
    // Chooses the separator from row, where it is the first that is not
    // blank.
    void choose(std::string_view row) noexcept
    {
        if (!known_) {
            choose_from(row);
        }
    }

private:
    void sort() noexcept;
    void choose_from(std::string_view row) noexcept;

    char separator_ = no_separator;
    bool known_ = false;
    unsigned char kinds_[256] = {};
};

// Where the cell wanted of a row (from 1; 0 for none) stands, found as the
// row's separators outside quotes come, at places counted from the row's
// start.
class cell_finder {
public:
    explicit cell_finder(std::size_t wanted) noexcept : wanted_(wanted) {}

    // A row begins, read with its separator known or not.
    void begin(bool known) noexcept
    {
        cell_ = {known, 1, 0, 0};
        begin_ = 0;
    }
    // A separator stands at place at: a cell ends there.
    void separator_at(std::size_t at) noexcept
    {
        if (cell_.count == wanted_) {
            cell_.begin = begin_;
            cell_.end = at;
        }
        ++cell_.count;
        begin_ = at + 1;
    }
    // The wanted cell, the row having ended at place size; its cells
    // counted up to the wanted one at most.
    [[nodiscard]] wanted_cell ended(std::size_t size) const noexcept
    {
        wanted_cell cell = cell_;
        if (cell.count == wanted_) {
            cell.begin = begin_;
            cell.end = size;
        }
        cell.count = cell.count < wanted_ ? cell.count : wanted_;
        return cell;
    }

private:
    std::size_t wanted_;
    wanted_cell cell_ = {};
    std::size_t begin_ = 0; // where the row's last cell begins
};

// The room row_reader needs for where the flaws of a row of most bytes
// stand.
constexpr std::size_t flaw_room(std::size_t most) noexcept
{
    return most / 8 + 1;
}

// Where the flaws of a row put together stand: a bit for each of its
// places, from 0 to most.
class flaw_marks {
public:
    // bits: flaw_room(most) bytes, all 0.
    flaw_marks(unsigned char* bits, std::size_t most) noexcept : bits_(bits), most_(most) {}

    // A flaw comes before the byte at place at, from 0 to most.
    void mark(std::size_t at, text_flaw flaw) noexcept;
    // Forgets the marks of places 0 to last; those above stay.
    void forget(std::size_t last) noexcept;

    // The marks as a row is given up, to be taken again place by place.
    struct kept {
        bool marked;
        bool odd;
        std::size_t odd_at;
    };
    [[nodiscard]] kept keep() const noexcept { return {marked_, odd_, odd_at_}; }
    // The flaw marked before place at (of those kept), forgotten as it is
    // taken, or text_flaw::none.
    [[nodiscard]] text_flaw take(std::size_t at, const kept& marks) noexcept;

private:
    unsigned char* bits_;
    std::size_t most_;
    bool marked_ = false; // some bit is set
    bool odd_ = false;    // a last byte without its pair stands at odd_at_
    std::size_t odd_at_ = 0;
};

// A row put together a byte at a time in the caller's room, where it spans
// pieces of text (row_reader): its bytes up to most + 1 of them, whether a
// quoted cell is open in it, where its wanted cell stands and where its
// flaws stand. An overlong row is read past up to its line end.
class row_builder {
public:
    // What a byte taken did.
    enum class step {
        more,     // the row goes on
        ended,    // a line end outside quotes: the row is row(), CR and all
        overlong, // the row passed most bytes: row() is its first most + 1
        unclosed, // a quoted cell passed most bytes: give_up_quote()
        past,     // the line end of a row read past: nothing is begun
    };
    // What follows the line that opened a quote given up, to be read again:
    // places [from, to) of the row, copied to the start of replay (see
    // give_up_quote), with where its flaws stood.
    struct again {
        std::size_t from;
        std::size_t to;
        flaw_marks::kept marks;
    };

    // row: room for most + 1 bytes; flaws: the flaw_room(most) bytes of
    // flaw_marks, all 0.
    row_builder(char* row, unsigned char* flaws, std::size_t most) noexcept
        : row_(row), marks_(flaws, most), most_(most)
    {
    }

    [[nodiscard]] bool begun() const noexcept { return begun_; }
    // Whether bytes may be taken as a run: no byte waits on the one after.
    [[nodiscard]] bool runs() const noexcept { return begun_ && !overlong_ && !quote_ending_; }
    // Whether a quoted cell is open, its closing quote not yet come.
    [[nodiscard]] bool quote_open() const noexcept { return quoted_ && !quote_ending_; }
    [[nodiscard]] std::string_view row() const noexcept { return {row_, size_}; }
    // The wanted cell, the row ending at place size.
    [[nodiscard]] wanted_cell cell(std::size_t size) const noexcept { return cell_.ended(size); }

    // Begins a row, where none is begun, to be read with its separator
    // known or not, its cell wanted (from 1; 0 for none).
    void begin(bool known, std::size_t wanted) noexcept;
    // A flaw of the text stands before the next byte.
    void mark(text_flaw flaw) noexcept;
    // Takes the bytes from at that change no state but the wanted cell's
    // (up to a quote or a line end, or the most a row holds), as one run;
    // returns where it stopped.
    const char* take_run(const char* at, const char* end, const row_bytes& bytes) noexcept;
    step take(char c, const row_bytes& bytes) noexcept;
    // Forgets the row that ended.
    void clear() noexcept;
    // Gives up the open quote: the row is forgotten, and what followed the
    // line that opened the quote is copied to replay (room for most + 1
    // bytes); where that line has not ended yet, the rest of it is read
    // past.
    again give_up_quote(char* replay) noexcept;
    // The flaw that stood before place at of what is read again, or
    // text_flaw::none.
    text_flaw flaw_again(std::size_t at, const flaw_marks::kept& marks) noexcept
    {
        return marks_.take(at, marks);
    }
    // The end of the text, once quote_open() is false (each quote never
    // closed given up): whether a row is left to end there. A '"' that was
    // the text's last byte closes its quote.
    bool finish() noexcept;

private:
    char* row_;
    flaw_marks marks_;
    std::size_t most_;
    std::size_t size_ = 0;      // kept (at most most_ + 1)
    bool begun_ = false;        // something of the row has come
    bool quoted_ = false;       // inside a quoted cell
    bool quote_ending_ = false; // a '"' inside it: its end or half of ""
    bool overlong_ = false;     // given as overlong already: read past
    std::size_t quote_at_ = 0;  // where the open quote stands in row_
    cell_finder cell_{0};
};

// A sheet's rows from its text as it comes: rows end at a line end (LF or
// CR LF) outside double quotes, and are numbered from 1 as a spreadsheet
// numbers them, blank ones too. A '"' opens a quoted cell where a cell
// begins (row_bytes). A row of more than most bytes is overlong and read
// past; one whose quoted cell is still open at the end of the text, or
// once the row passes most bytes, is unclosed, and reading starts again at
// the line after the one that opened the quote, which is then a plain
// character: nothing is lost, nor any flaw of the text in what is read
// again. Rows that lie whole in a piece of text are handed on where they
// stand; one that spans pieces is put together in row (row_builder).
class row_reader final : public record_reader {
public:
    // row and replay each have room for most + 1 bytes; flaws for the
    // flaw_room(most) bytes of flaw_marks, all 0.
    row_reader(record_sink& sink, char* row, char* replay, unsigned char* flaws,
               std::size_t most) noexcept
        : sink_(sink), replay_(replay), builder_(row, flaws, most), most_(most)
    {
    }

    void text(const char* at, std::size_t size) noexcept override;
    void flaw(text_flaw flaw) noexcept override;
    void finish() noexcept override;

    // The cell of each row to find as it is read (from 1; 0 for none),
    // from the next row that begins.
    void want(std::size_t column) noexcept { wanted_ = column; }

private:
    const char* take_whole_rows(const char* at, const char* end) noexcept;
    void take(char c) noexcept;
    void end_row() noexcept;
    void give_up_quote() noexcept;
    // Reads what followed the line that opened an unclosed quote again,
    // from replay_, with each flaw where it stood.
    void replay(const row_builder::again& again) noexcept;
    void give(std::string_view row, wanted_cell cell, bool overlong, bool unclosed) noexcept;

    record_sink& sink_;
    char* replay_;
    row_builder builder_;
    row_bytes bytes_;
    std::size_t most_;
    unsigned long long rows_ = 0;      // given so far
    text_flaw flaw_ = text_flaw::none; // the row's first
    std::size_t wanted_ = 0;           // the cell to find, from 1
};

} // namespace hdstamp

#endif // HDSTAMP_ROWS_H
