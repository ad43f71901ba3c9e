// Many codes at once: a list of codes, one a line, and a line of answer
// for each.
#ifndef HDSTAMP_LIST_H
#define HDSTAMP_LIST_H

#include <cstdio>
#include <string_view>

namespace hdstamp {

enum class list_outcome {
    all_dated,    // every line that is not blank gave a date
    some_refused, // a line was refused, or in could not be read
    write_failed, // out refused a write: nothing more was read
};

// How a list is answered.
struct list_options {
    bool table;         // one line on out for every line of in, refusals too
    long long today;    // the day count (today_from_clock) after which a
                        // date is still to come
    bool lost_zeros;    // the codes are numbers that lost their leading
                        // zeros: each is read as its one zero reading
    bool shared_output; // out and err are one file (same_file): out is
                        // flushed before each line on err
    // --column: each input is a sheet (cells.h), and each row's cell of
    // this number (from 1) or, where it is 0, of the header cell of this
    // name is read as a line would be. Neither: lines are read.
    std::size_t column_number = 0;
    std::string_view column_name = {};
    // --header: the cells of the first row that is not blank, one a line,
    // and nothing more.
    bool header_only = false;
};

// Reads codes from in, one a line, each with read_code as the command
// line's argument is read. In is UTF-8 (a byte-order mark at its start is
// dropped) or, where it begins with a UTF-16 byte-order mark, UTF-16 of
// that byte order, read as its UTF-8 form would be.
//
// Each line is decided once (decide_code). As a list: for each code, one
// line on out, the code, a tab and its exact date (print_list_line). Blank
// lines are skipped. A line that read_code refuses, that is not all
// digits, that holds a NUL byte, that is longer than max_line_length or
// that is no UTF-16 where in is, gives one line on err naming name and the
// line number (print_refusal); a code that draws a warning gives it there
// (print_warnings). Where out and err are one file, out is flushed before
// err is written, so that the file keeps the input's order.
//
// As a table (options.table): one line on out for every line of in, the
// refused and the blank ones too (print_table_line); err is not written
// for a line.
//
// Either way, unless options.lost_zeros: after the last line, where some
// code plainly lost its leading zeros, one line on err that counts them
// (print_lost_zeros_summary).
//
// With a column (options.column_number or column_name), in is a sheet,
// read row by row (row_reader), each row answered as its cell would be as
// a line, named by the line it begins on; a row without that cell, or
// whose quoted cell is never closed, is refused. Where the column is named,
// the first row that is not blank is the header, which names the cell
// (answered as such in a table, with nothing in a list); a header without
// that name is said on err, and nothing more of in is read. A line refused
// without a column as too short or not all digits says how many cells it
// holds, where it holds a separator.
//
// Reading goes on after a refused line. A read error is named on err with
// its reason. Stops at the first write error on out, which it leaves to
// the caller to report, with the errno value of the failed write stored
// through write_cause (non-null; 0 where the system gave none).
//
// Memory stays bounded whatever in holds: at most max_line_length bytes of
// a line are kept.
[[nodiscard]] list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out,
                                       std::FILE* err, const list_options& options,
                                       int* write_cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LIST_H
