// From text to records: each line of a list, or each row of a sheet
// (rows.h), handed on whole, with its number and what was found wrong
// with it as it was read. Which of the two reads an input is chosen once,
// for the whole input.
#ifndef HDSTAMP_RECORDS_H
#define HDSTAMP_RECORDS_H

#include "hdstamp/cells.h"
#include "hdstamp/text.h"

#include <cstddef>
#include <string_view>

namespace hdstamp {

// Where a sheet's row holds the cell wanted of it, found as the row was
// read, so that its cells need not be split again.
struct wanted_cell {
    bool known;        // the row was read with its separator known
    std::size_t count; // the row's cells, up to the wanted one at most
    std::size_t begin; // where the wanted cell stands in the row, quotes
    std::size_t end;   // and all, where count reached it
};

struct record {
    // Its bytes without the line end (of a sheet's row, without a CR before
    // the LF too), or as many of them as are kept where it is overlong.
    std::string_view text;
    unsigned long long number; // from 1: its line, or its row of a sheet
    text_flaw flaw;            // what in it was no text of its encoding
    bool overlong;             // longer than the most a record may be
    bool unclosed;             // a sheet's row whose quote never closed
    char separator;            // of a sheet's cells (no_separator: one cell)
    wanted_cell cell;          // of a sheet's row
};

// Where records go as they end.
class record_sink {
public:
    virtual void take(const record& r) noexcept = 0;

protected:
    record_sink() = default;
    record_sink(const record_sink&) = default;
    record_sink& operator=(const record_sink&) = default;
    ~record_sink() = default;
};

// Reads text into records.
class record_reader : public text_sink {
public:
    // The end of the text: its last record, where one has begun.
    virtual void finish() noexcept = 0;

protected:
    record_reader() = default;
    record_reader(const record_reader&) = default;
    record_reader& operator=(const record_reader&) = default;
    ~record_reader() = default;
};

// The lines of a list: records end at each LF. Of a line longer than
// most, the first most + 1 bytes are kept and it is overlong; memory stays
// bounded whatever the text holds.
class line_reader final : public record_reader {
public:
    // line: room for most + 1 bytes.
    line_reader(record_sink& sink, char* line, std::size_t most) noexcept
        : sink_(sink), line_(line), most_(most)
    {
    }

    void text(const char* at, std::size_t size) noexcept override;
    void flaw(text_flaw flaw) noexcept override;
    void finish() noexcept override;

private:
    void keep(const char* piece, std::size_t size) noexcept;
    void end_line() noexcept;

    record_sink& sink_;
    char* line_;
    std::size_t most_;
    std::size_t length_ = 0; // of the line being read, kept or not
    bool begun_ = false;     // something of it has come
    text_flaw flaw_ = text_flaw::none;
    unsigned long long number_ = 0; // of the last line given
};

} // namespace hdstamp

#endif // HDSTAMP_RECORDS_H
