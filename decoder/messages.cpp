// The program's lines on standard error, each put together whole and
// written in one call.
#include "hdstamp/messages.h"

#include "hdstamp/cells.h"
#include "hdstamp/escape.h"
#include "hdstamp/field.h"
#include "hdstamp/words.h"

#include <cstring>

namespace hdstamp {

namespace {

// "hdstamp: " and, for a list's line, "FILE:LINE: ".
void add_origin(text_line& line, const origin& from) noexcept
{
    line.add("hdstamp: ");
    // Line number 0 marks a code that did not come from a list, so the message starts with the
    // program's name alone.
    if (from.line != 0) {
        add_escaped(line, from.file);
        line.add(':');
        line.add_number(static_cast<long long>(from.line));
        line.add(": ");
    }
}

// The code goes through add_escaped, never in raw, because it is typed text and may hold bytes
// that would break up the message.
void add_quoted(text_line& line, std::string_view code) noexcept
{
    line.add('\'');
    add_escaped(line, code);
    line.add('\'');
}

bool says_not_digits(const origin& from, const verdict& v) noexcept
{
    return from.line == 0 && v.non_digit < v.code.size();
}

} // namespace

void print_refusal(std::FILE* err, const origin& from, const verdict& v) noexcept
{
    text_line line(err);
    add_origin(line, from);
    // These refusals name the code before the reason; the others start with the reason itself.
    switch (v.why) {
    case refusal::too_short:
    case refusal::option:
    case refusal::not_digits:
        add_quoted(line, v.code);
        line.add(": ");
        break;
    // read_code gives this refusal when a field does not fit an int, as the day 9999999999 in
    // 05069999999999 does not. The code stands without quotes here.
    case refusal::day_out_of_range:
        add_escaped(line, v.code);
        line.add(": ");
        break;
    default:
        break;
    }
    add_reason(line, v, from.column);
    if (v.why == refusal::too_short || v.why == refusal::no_cell || has_cells(v)) {
        line.add("; hdstamp --help explains it");
    }
    line.add('\n');
    // text_line's destructor writes nothing, so without this call the message would be lost.
    line.write();
}

// Up to three warnings for one code. list_reader asks has_warnings first, to get the held lines
// out before a message, so that test must be true whenever one of the three conditions here is.
bool print_warnings(std::FILE* err, const origin& from, const verdict& v) noexcept
{
    // Each its own line: "hdstamp: [FILE:LINE: ]warning: 'CODE' " and its
    // words.
    const auto warn = [&](auto&& add_words) {
        text_line line(err);
        add_origin(line, from);
        line.add("warning: ");
        add_quoted(line, v.code);
        add_words(line);
        line.add('\n');
        line.write();
    };
    if (says_not_digits(from, v)) {
        warn([&](text_line& line) {
            line.add(" is not all digits (");
            // The call adds the character to the line and returns its position, which is why it
            // comes before the byte number is written.
            const std::size_t at = add_first_non_digit(line, v.code);
            line.add(", byte ");
            line.add_number(static_cast<long long>(at));
            // For 051A2 the week field is "1A" and reads as 1, since read_field stops at the A;
            // the year is 5 and the day 2.
            line.add("); each field was read up to its first non-digit");
            add_typo_words(line, v);
        });
    }
    if (has_label_words(v)) {
        warn([&](text_line& line) {
            line.add(" has ");
            add_label_words(line, v);
        });
    }
    if (has_window_words(v)) {
        warn([&](text_line& line) {
            line.add(" gives ");
            add_date(line, v.date);
            line.add(", which is ");
            add_window_words(line, v);
        });
    }
    return has_warnings(from, v);
}

// The caller must have found that summary() is not none: that value would fall to the last branch
// and be worded as lost zeros.
void print_column_summary(std::FILE* err, std::string_view file,
                          const column_counts& counts) noexcept
{
    text_line line(err);
    line.add("hdstamp: ");
    add_escaped(line, file);
    line.add(": warning: ");
    const column_summary said = counts.summary();
    if (said == column_summary::may_have_lost) {
        line.add_number(static_cast<long long>(counts.may()));
        line.add(counts.may() == 1 ? " code of four digits may have lost its leading zeros"
                                   : " codes of four digits may have lost their leading zeros");
        // The zero moves every field: 01451 is year 01, week 45, day 1, but 1451 is cut as year
        // 14, week 5, day 1.
        line.add(" (01451 kept as 1451); --lost-zeros reads them with their zeros\n");
    } else if (said == column_summary::labels_too) {
        line.add_number(static_cast<long long>(counts.labels()));
        line.add(counts.labels() == 1
                     ? " of the codes read with its zeros is a label as it stands too"
                     : " of the codes read with their zeros are labels as they stand too");
        line.add(" (1451 as it stands gives 2013-08-11); a table's notes name both dates\n");
    } else {
        line.add_number(static_cast<long long>(counts.plain()));
        line.add(counts.plain() == 1 ? " code looks like a number that lost its leading zeros"
                                     : " codes look like numbers that lost their leading zeros");
        line.add(" (05062 kept as 5062)");
        // The less certain codes are added to the same sentence, so that one input gets one
        // summary line.
        if (counts.may() != 0) {
            line.add(", and ");
            line.add_number(static_cast<long long>(counts.may()));
            line.add(" more of four digits may have");
        }
        line.add("; --lost-zeros reads them with their zeros\n");
    }
    line.write();
}

// list_reader stops reading after this message, so it is the last said of the input's records.
void print_header_refusal(std::FILE* err, const origin& from, const verdict& v) noexcept
{
    text_line line(err);
    add_origin(line, from);
    line.add("the header row: ");
    add_reason(line, v, from.column);
    line.add('\n');
    line.write();
}

void print_not_text(std::FILE* err, std::string_view file, input_form form) noexcept
{
    text_line line(err);
    line.add("hdstamp: ");
    add_escaped(line, file);
    // Every form but ole2 is worded as a zip archive, so a new input_form needs its own branch
    // here. decode_list calls this only once the decoder has found the input not to be text.
    line.add(form == input_form::ole2
                 ? ": an OLE2 file, as a spreadsheet program's own file (xls) is, not text"
                 : ": a zip archive, as a spreadsheet program's own file (xlsx, ods) is, not text");
    line.add(": save the sheet as CSV, or copy the column; hdstamp --help explains it\n");
    line.write();
}

// room is working space for split_cells, where a quoted cell is put together; it must not overlap
// header, which is still being read.
void print_no_column(std::FILE* err, std::string_view file, std::string_view name,
                     std::string_view header, char separator, char* room) noexcept
{
    text_line line(err);
    line.add("hdstamp: ");
    add_escaped(line, file);
    line.add(": no column ");
    add_quoted(line, name);
    line.add(" in its header: ");
    bool first = true;
    static_cast<void>(split_cells(header, separator, room, [&](std::string_view cell) {
        // The separator goes before each name but the first, so two cells come out as "a, b" with
        // nothing trailing.
        line.add(first ? "" : ", ");
        add_field(line, header_name(cell));
        first = false;
    }));
    line.add('\n');
    line.write();
}

void print_unknown_option(std::FILE* err, std::string_view option) noexcept
{
    text_line line(err);
    line.add("hdstamp: unknown option ");
    add_quoted(line, option);
    line.add("; hdstamp --help lists the options\n");
    line.write();
}

void print_misplaced_option(std::FILE* err, std::string_view option) noexcept
{
    text_line line(err);
    line.add("hdstamp: ");
    // The option goes in as it is, without the quotes and escapes of print_unknown_option, so this
    // suits only an option's own plain spelling.
    line.add(option);
    line.add(" goes after --list or --table; hdstamp --help lists the options\n");
    line.write();
}

// cause is an errno value that the caller saved right after the failing call, before later calls
// could change it.
void print_file_error(std::FILE* err, std::string_view file, int cause) noexcept
{
    text_line line(err);
    line.add("hdstamp: ");
    add_escaped(line, file);
    line.add(": ");
    line.add(std::strerror(cause));
    line.add('\n');
    line.write();
}

void print_write_error(std::FILE* err, int cause) noexcept
{
    text_line line(err);
    line.add("hdstamp: write error");
    // A cause of 0 means that no reason is known, and the line ends after "write error" instead of
    // giving strerror's words for 0.
    if (cause != 0) {
        line.add(": ");
        line.add(std::strerror(cause));
    }
    line.add('\n');
    line.write();
}

} // namespace hdstamp
