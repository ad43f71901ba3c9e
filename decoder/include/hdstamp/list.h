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

// Reads codes from in, one a line, each with read_code as the command
// line's argument is read. For each, one line on out: the code, a tab and
// its exact date (print_list_line). Blank lines are skipped. A line that
// read_code refuses, that holds a NUL byte or that is longer than
// max_line_length gives one line on err naming name and the line number;
// reading goes on. A read error is named on err with its reason. Stops at
// the first write error on out, which it leaves to the caller to report,
// with the errno value of the failed write stored through write_cause
// (non-null; 0 where the system gave none).
//
// Memory stays bounded whatever in holds: at most max_line_length bytes of
// a line are kept.
[[nodiscard]] list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out,
                                       std::FILE* err, int* write_cause) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_LIST_H
