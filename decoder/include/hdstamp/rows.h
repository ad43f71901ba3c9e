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

// A sheet's rows from its text as it comes: rows end at a line end (LF or
// CR LF) outside double quotes, and are numbered from 1 as a spreadsheet
// numbers them, blank ones too. A '"' opens a quoted cell where a cell
// begins (row_bytes). A row of more than most bytes is overlong and read
// past; one whose quoted cell is still open at the end of the text, or
// once the row passes most bytes, is unclosed, and reading starts again at
// the line after the one that opened the quote, which is then a plain
// character: nothing is lost, nor any flaw of the text in what is read
// again. Rows that lie whole in a piece of text are handed on where they
// stand; one that spans pieces is put together in row.
class row_reader final : public record_reader {
public:
    // row and replay each have room for most + 1 bytes; flaws for the
    // flaw_room(most) bytes of flaw_marks, all 0.
    row_reader(record_sink& sink, char* row, char* replay, unsigned char* flaws,
               std::size_t most) noexcept
        : sink_(sink), row_(row), replay_(replay), marks_(flaws, most), most_(most)
    {
    }

    void text(const char* at, std::size_t size) noexcept override;
    void flaw(text_flaw flaw) noexcept override;
    void finish() noexcept override;

    // The cell of each row to find as it is read (from 1; 0 for none).
    void want(std::size_t column) noexcept { wanted_ = column; }

private:
    const char* take_whole_rows(const char* at, const char* end) noexcept;
    // Takes the bytes from at that change nothing (up to a quote or a
    // line end), as one run; returns where it stopped.
    const char* take_run(const char* at, const char* end) noexcept;
    void take(char c) noexcept;
    void take_outside(char c) noexcept;
    void begin_row() noexcept;
    void end_row() noexcept;
    void give_up_quote() noexcept;
    // Gives what follows the line that opened an unclosed quote, row_[from,
    // to), again, from replay_, with each flaw where it stood.
    void replay(std::size_t from, std::size_t to, const flaw_marks::kept& marks) noexcept;
    // A separator outside quotes is at row_[at]: a cell ends there.
    void end_cell(std::size_t at) noexcept;
    [[nodiscard]] wanted_cell cell_of(std::size_t size) const noexcept;
    void give(std::string_view row, wanted_cell cell, bool overlong, bool unclosed) noexcept;

    record_sink& sink_;
    char* row_;
    char* replay_;
    flaw_marks marks_;
    row_bytes bytes_;
    std::size_t most_;
    std::size_t size_ = 0;             // of the row, kept (at most most_ + 1)
    bool begun_ = false;               // something of the row has come
    bool quoted_ = false;              // inside a quoted cell
    bool quote_ending_ = false;        // a '"' inside it: its end or half of ""
    bool overlong_ = false;            // given as overlong already: read past
    std::size_t quote_at_ = 0;         // where the open quote stands in row_
    unsigned long long rows_ = 0;      // given so far
    text_flaw flaw_ = text_flaw::none; // the row's first
    std::size_t wanted_ = 0;           // the cell to find, from 1
    wanted_cell cell_ = {};            // of the row being read
    std::size_t cell_begin_ = 0;       // where the row's last cell begins
};

} // namespace hdstamp

#endif // HDSTAMP_ROWS_H
