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

// A sheet's rows from its text as it comes: rows end at a line end (LF or
// CR LF) outside double quotes, and are numbered from 1 as a spreadsheet
// numbers them, blank ones too. The separator is chosen from the first row
// that is not blank (choose_separator); until then a quote opens a quoted
// cell at the start of a row or after a tab, ';' or ','. A row of more than
// most bytes is overlong and read past; one whose quoted cell is still open
// at the end of the text, or once the row passes most bytes, is unclosed,
// and reading starts again at the line after the one that opened the
// quote, which is then a plain character: nothing is lost, nor any flaw
// of the text in what is read again.
class row_reader final : public record_reader {
public:
    // row and replay each have room for most + 1 bytes; flaws for most + 1
    // bits (flaw_room), all 0.
    row_reader(record_sink& sink, char* row, char* replay, unsigned char* flaws,
               std::size_t most) noexcept
        : sink_(sink), row_(row), replay_(replay), flaws_(flaws), most_(most)
    {
        sort_bytes();
    }

    void text(const char* at, std::size_t size) noexcept override;
    void flaw(text_flaw flaw) noexcept override;
    void finish() noexcept override;

    // The cell of each row to find as it is read (from 1; 0 for none).
    void want(std::size_t column) noexcept { wanted_ = column; }

private:
    void take(char c) noexcept;
    void take_outside(char c) noexcept;
    void begin_row() noexcept;
    void end_row() noexcept;
    void give_up_quote() noexcept;
    // Reads the rows from at that lie whole before end, where they stand;
    // returns where the first row that does not begins.
    const char* take_rows(const char* at, const char* end) noexcept;
    // Takes the bytes from at that change nothing (up to a quote or a
    // line end), as one run; returns where it stopped.
    const char* take_run(const char* at, const char* end) noexcept;
    // Sorts the bytes for reading outside quotes (kinds_): a line end, a
    // quote, and those that separate cells.
    void sort_bytes() noexcept;
    static constexpr unsigned char line_kind = 1;
    static constexpr unsigned char separator_kind = 2;
    static constexpr unsigned char quote_kind = 3;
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
    [[nodiscard]] bool separates(char c) const noexcept;
    [[nodiscard]] wanted_cell cell_of(std::size_t size) const noexcept;
    void give(std::string_view row, wanted_cell cell, bool overlong, bool unclosed) noexcept;
    // Forgets where the flaws of the row's first size + 1 bytes stand.
    void forget_flaws(std::size_t size) noexcept;
    // Where the flaws of an unclosed row stood, as its quote is given up.
    struct flaws_kept {
        bool marked;
        bool odd;
        std::size_t odd_at;
    };
    // Gives what follows the line that opened an unclosed quote, row_[from,
    // to), again, from replay_, with each flaw where it stood.
    void replay(std::size_t from, std::size_t to, const flaws_kept& kept) noexcept;

    record_sink& sink_;
    char* row_;
    char* replay_;
    unsigned char* flaws_; // a bit for each byte of row_: a flaw stands before it
    std::size_t most_;
    std::size_t size_ = 0;        // of the row, kept (at most most_ + 1)
    bool begun_ = false;          // something of the row has come
    bool quoted_ = false;         // inside a quoted cell
    bool quote_ending_ = false;   // a '"' inside it: its end or half of ""
    bool overlong_ = false;       // given as overlong already: read past
    std::size_t quote_at_ = 0;    // where the open quote stands in row_
    unsigned long long rows_ = 0; // given so far
    char separator_ = no_separator;
    bool known_ = false;               // separator_ is chosen
    text_flaw flaw_ = text_flaw::none; // the row's first
    bool flaws_marked_ = false;        // some bit of flaws_ is set
    std::size_t odd_at_ = 0;           // where a last byte without its pair
    bool odd_ = false;                 // stands, where there is one
    std::size_t wanted_ = 0;           // the cell to find, from 1
    wanted_cell cell_ = {};            // of the row being read
    std::size_t cell_begin_ = 0;       // where the row's last cell begins
    unsigned char kinds_[256] = {};
};

// The room a row_reader needs for where the flaws of a row of most bytes
// stand.
constexpr std::size_t flaw_room(std::size_t most) noexcept
{
    return most / 8 + 1;
}

} // namespace hdstamp

#endif // HDSTAMP_ROWS_H
