// Many codes at once: a list of codes, one a line, or a sheet's column,
// and a line of answer for each.
#ifndef HDSTAMP_LIST_H
#define HDSTAMP_LIST_H

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace hdstamp {

enum class list_outcome {
    all_dated,    // every record that is not blank gave a date
    some_refused, // a record was refused, or in could not be read
    write_failed, // out refused a write: nothing more was read
};

// How a list is answered.
struct list_options {
    bool table;         // one line on out for every record, refusals too
    long long today;    // the day count (today_from_clock) after which a
                        // date is still to come
    bool lost_zeros;    // the codes are numbers that lost their leading
                        // zeros: each is read as its one zero reading
    bool shared_output; // out and err are one file (same_file): out is
                        // flushed before each line on err
    // --column: the input is a sheet (rows.h), and each row's cell of this
    // number (from 1) or, where it is 0, of the header cell of this name is
    // its code field. Neither: the input's lines are.
    std::size_t column_number = 0;
    std::string_view column_name = {};
};

// Answers the list in: its bytes read as text (text.h), its text as
// records (lines, or a sheet's rows), each record's code field (field.h)
// decided once (decide_field) and written: as a list, a line on out for
// each code (the code, a tab and its exact date) and a line on err for each
// refusal (print_refusal) or warning (print_warnings), blank records
// skipped; as a table, a line on out for every record (add_table_line) and
// nothing on err for one. Messages name name and the record's number, a
// line or a sheet's row. Where out and err are one file, out is flushed
// before err is written, so that the file keeps the input's order. After
// the last record, what its codes say of the column (print_column_summary).
//
// A spreadsheet program's own file is refused whole (print_not_text); a
// sheet whose header row cannot be read, or lacks the column's name, is
// said on err, and nothing more of it is read. Reading goes on after a
// refused record. A read error is named on err with its reason. Stops at
// the first write error on out, which it leaves to the caller to report,
// with the errno value of the failed write stored through write_cause
// (non-null; 0 where the system gave none).
//
// Memory stays bounded whatever in holds: it reads in the rooms of
// rooms.h, keeping at most max_line_length bytes of a record.
[[nodiscard]] list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out,
                                       std::FILE* err, const list_options& options,
                                       int* write_cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LIST_H
