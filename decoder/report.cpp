#include "hdstamp/report.h"

#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"
#include "hdstamp/write_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

#ifndef HDSTAMP_VERSION
#error "the build defines HDSTAMP_VERSION from the project's version"
#endif

namespace hdstamp {

namespace {

constexpr const char* usage_text[] = {
    "\ncommand line:   hdstamp   YYWWD\n\n",
    "This program: hdstamp.exe is designed to decode the manufacture date code\n",
    "that is found on some Seagate hard drives. \n",
    "The code us usually in a form of a single digit like:  06212, or 0051\n",
    "To decode this value you need to do the following\n\n",
    "Split the value up to 3 parts. \n",
    "The value is of the form: YYWDD or YYWWD\n",
    "YY == fiscal year beginning the first saturday of july of the YY-1\n",
    "WW == the number of weeks after that saturday.\n",
    "D == the number of days into the next week.\n",
    "\nSo 05062 would be 2004, the 6th week after 1st saturday in July, + 2 days.\n",
    "By my calculations, 05062 is 8 / 15 / 2004.\n",
    "I have made no effort to adjust for leap years so the final day may be 1 off\n",
};

// Prints text as data.
void print_text(std::FILE* out, std::string_view text) noexcept
{
    write_text(out, text);
}

constexpr bool needs_escape(char c) noexcept
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '\\' || byte < 0x20 || byte == 0x7f;
}

constexpr const char* help_text[] = {
    "Usage: hdstamp [--] CODE\n",
    "  or:  hdstamp --list [--] [FILE...]\n",
    "  or:  hdstamp --table [--] [FILE...]\n",
    "  or:  hdstamp --help | --version\n",
    "Decode the manufacture date code on the label of an older Seagate drive.\n",
    "\n",
    "A code is YYWWD, or YYWD when the week is below 10:\n",
    "  YY  the fiscal year, which begins on the first Saturday of July of the year\n",
    "      before it (fiscal 05 began on July 3, 2004); 69 to 99 are 1969 to 1999\n",
    "  WW  whole weeks after that Saturday, counted from 0\n",
    "  D   days more, counted from 0\n",
    "White space around a code is dropped, Unicode's no-break and other spaces\n",
    "too, and so is one pair of double quotes around it, as CSV writes a cell.\n",
    "\n",
    "Examples:\n",
    "  hdstamp 05062   6 weeks and 2 days after July 3, 2004: 08/16/2004\n",
    "  hdstamp 9853    read as 98053, fiscal 1998: 08/12/1997\n",
    "  hdstamp --list codes.txt\n",
    "                  a line for each code in codes.txt: the code, a tab and\n",
    "                  its exact date, as 05062 and 2004-08-16\n",
    "  hdstamp --table codes.csv > dates.tsv\n",
    "                  a line for every line of codes.csv, in its order, to\n",
    "                  paste beside it: code, date, and a note or why not\n",
    "\n",
    "The report counts every fiscal year as 365 days, so its date may be a day or\n",
    "two late around leap years; --list and --table give the exact date. A date\n",
    "after today (by the system's clock, UTC) is no manufacture date: it comes\n",
    "with a warning, and for a four-digit code with the date it gives with the\n",
    "leading 0 that a spreadsheet drops.\n",
    "\n",
    "Options:\n",
    "  --list [FILE...]  read codes, one a line, from each FILE in turn (- or no\n",
    "                    FILE: standard input); blank lines are skipped\n",
    "  --table [FILE...] read as --list does, and write one line for every line:\n",
    "                    CODE, tab, date, tab, note; or CODE, two tabs, why not;\n",
    "                    two tabs for a blank line\n",
    "  --                end the options: the next argument is a code, or every\n",
    "                    later one a FILE, even one that begins with -\n",
    "  -h, --help        print this help and exit\n",
    "  --version         print the version and exit\n",
    "\n",
    "A date code is digits. A code that holds anything else (a letter, a sign,\n",
    "white space or a comma inside it, a character beyond ASCII) is still read\n",
    "as the argument, each field up to its first non-digit, with a warning on\n",
    "standard error; in a list it is refused.\n",
    "\n",
    "Refused, with one line on standard error: a code of fewer than four\n",
    "characters, a day field beyond 32 bits, and any other option (an argument\n",
    "that begins with -- or with - and a letter); in a list, also a line whose\n",
    "code is not all digits, with a NUL byte or of more than 131072 bytes. A list\n",
    "is UTF-8, or UTF-16 where it begins with UTF-16's byte-order mark; a UTF-8\n",
    "byte-order mark at its start is skipped. Each line is answered as soon as it\n",
    "has arrived, and each refusal or warning follows the dates before it.\n",
    "\n",
    "Exit status: 0 when every code gave a date; 1 when anything was refused, a\n",
    "file could not be read or output could not be written, or when no argument\n",
    "was given.\n",
    "\n",
    "Full documentation: man hdstamp\n",
};

// Writes value into text at used with at least width digits (at most 10
// digits in all), and returns the new end.
std::size_t put_digits(char* text, std::size_t used, unsigned value, std::size_t width) noexcept
{
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < width) {
        digits[count++] = '0';
    }
    while (count > 0) {
        text[used++] = digits[--count];
    }
    return used;
}

} // namespace

namespace {

std::size_t utf8_size_at(std::string_view text) noexcept;

// The runs between the escaped bytes go out whole; where utf8_only, a
// byte that is not part of a UTF-8 character is escaped too.
void print_escaped_as(std::FILE* out, std::string_view text, bool utf8_only) noexcept
{
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !needs_escape(text[plain])) {
            const std::size_t size =
                utf8_only ? utf8_size_at({text.data() + plain, text.size() - plain}) : 1;
            if (size == 0) {
                break;
            }
            plain += size;
        }
        print_text(out, {text.data(), plain});
        text.remove_prefix(plain);
        if (!text.empty()) {
            if (text.front() == '\\') {
                write_text(out, "\\\\");
            } else {
                write_text(out, "\\x");
                write_hex(out, static_cast<unsigned char>(text.front()), 2, false);
            }
            text.remove_prefix(1);
        }
    }
}

} // namespace

void print_escaped(std::FILE* out, std::string_view text) noexcept
{
    print_escaped_as(out, text, false);
}

// Every line goes out through the same stdio stream. A write that fails, a full disk or a closed
// handle, sets the stream's error, at the latest when the buffer is flushed at the end, where the
// program checks it.
void print_report(std::FILE* out, std::string_view code, int week_field, int day_field,
                  const manufacture_date& date) noexcept
{
    write_text(out, "\n");
    print_text(out, code);
    write_text(out, " is the Seagate disk manufacture date to convert\n");
    write_text(out, "\nWhich is ");
    write_number(out, week_field);
    write_text(out, " weeks and ");
    write_number(out, day_field);
    write_text(out, " days after\n7/");
    write_number(out, date.first_saturday);
    write_text(out, "/");
    write_number(out, date.start_year);
    write_text(out, " the first saturday of July ");
    write_number(out, date.start_year);
    write_text(out, "\n");
    write_text(out, "\nThe manufacture date of the drive is ");
    write_number(out, date.month, 2);
    write_text(out, "/");
    write_number(out, date.day, 2);
    write_text(out, "/");
    write_number(out, date.year);
    write_text(out, "  +-1 day for leap years\n");
    // June of the result's year, each day under its own weekday: June 1
    // stands in its weekday's column (day_of_week is exact for any int
    // year, so the column is in 1..7 and the block always prints).
    static_cast<void>(print_month_calendar(out, day_of_week(6, 1, date.year) + 1, 6, date.year));
}

void print_usage(std::FILE* out) noexcept
{
    for (const char* text : usage_text) {
        write_text(out, text);
    }
}

void print_usage() noexcept
{
    print_usage(stdout);
}

void print_help(std::FILE* out) noexcept
{
    for (const char* text : help_text) {
        write_text(out, text);
    }
}

void print_version(std::FILE* out) noexcept
{
    write_text(out, "hdstamp " HDSTAMP_VERSION "\n");
    write_text(out, "Copyright (c) 2026 the hdstamp developers; "
                    "licensed under the MIT licence, with no warranty.\n");
}

namespace {

// A character of UTF-8 text: its size in bytes and its code point.
struct utf8_char {
    std::size_t size; // [1, 4]; 0 where the bytes are no UTF-8 character
    char32_t point;
};

// The UTF-8 character that text begins with (text is not empty). Strict:
// no overlong form, no surrogate, nothing beyond U+10FFFF.
utf8_char utf8_at(std::string_view text) noexcept
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {1, lead};
    }
    std::size_t size = 0;
    char32_t point = 0;
    unsigned char low = 0x80; // the second byte's range, narrowed by some leads
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
        point = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        point = lead & 0x0fU;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        point = lead & 0x07U;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return {0, 0};
    }
    if (text.size() < size) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf)) {
            return {0, 0};
        }
        point = (point << 6U) | (byte & 0x3fU);
    }
    return {size, point};
}

std::size_t utf8_size_at(std::string_view text) noexcept
{
    return utf8_at(text).size;
}

// Prints the first character of code that is not a digit (code holds
// one) and returns its place from 1, in bytes. A character beyond ASCII is
// named by its code point, U+00A0, which shows what no glyph shows; a byte
// that is no UTF-8 is shown quoted as '\xNN', which written raw would
// break the line's UTF-8; any other is shown quoted and escaped.
std::size_t print_first_non_digit(std::FILE* err, std::string_view code) noexcept
{
    const std::size_t at = first_non_digit(code); // [0, code.size())
    const std::size_t from = at < code.size() ? at : code.size();
    const std::string_view rest(code.data() + from, code.size() - from);
    const utf8_char c = rest.empty() ? utf8_char{0, 0} : utf8_at(rest);
    if (c.size > 1) {
        write_text(err, "U+");
        write_hex(err, c.point, 4, true);
    } else if (c.size == 0 && !rest.empty()) {
        write_text(err, "'\\x");
        write_hex(err, static_cast<unsigned char>(rest[0]), 2, false);
        write_text(err, "'");
    } else {
        write_text(err, "'");
        print_escaped(err, {rest.data(), rest.empty() ? 0U : 1U});
        write_text(err, "'");
    }
    return at + 1;
}

// "hdstamp: FILE:LINE: ", which begins what is said of a list's line.
void print_list_place(std::FILE* err, std::string_view file, unsigned long long line) noexcept
{
    write_text(err, "hdstamp: ");
    print_escaped(err, file);
    write_text(err, ":");
    write_number(err, static_cast<long long>(line));
    write_text(err, ": ");
}

// What follows "hdstamp: " or "hdstamp: FILE:LINE: " in a refusal: the
// code, the reason, and for a code too short the help's place.
void print_refusal_reason(std::FILE* err, std::string_view code, refusal why) noexcept
{
    switch (why) {
    case refusal::too_short:
    case refusal::option:
    case refusal::not_digits:
        write_text(err, "'");
        print_escaped(err, code);
        write_text(err, "': ");
        break;
    case refusal::day_out_of_range:
        print_escaped(err, code);
        write_text(err, ": ");
        break;
    default:
        break;
    }
    print_reason(err, code, why);
    if (why == refusal::too_short) {
        write_text(err, "; hdstamp --help explains it");
    }
    write_text(err, "\n");
}

} // namespace

void print_reason(std::FILE* out, std::string_view code, refusal why) noexcept
{
    switch (why) {
    case refusal::none:
        break;
    case refusal::too_short:
        write_text(out, "a date code has at least four characters, YYWD or YYWWD");
        break;
    case refusal::day_out_of_range:
        write_text(out, "day field out of range");
        break;
    case refusal::option:
        write_text(out, "an option, not a date code");
        break;
    case refusal::nul_byte:
        write_text(out, "a NUL byte in the line, as in UTF-16 text without its byte-order mark");
        break;
    case refusal::too_long:
        write_text(out, "a line of more than ");
        write_number(out, static_cast<long long>(max_line_length));
        write_text(out, " bytes");
        break;
    case refusal::not_digits: {
        write_text(out, "a date code is digits only; ");
        const std::size_t at = print_first_non_digit(out, code);
        write_text(out, " (byte ");
        write_number(out, static_cast<long long>(at));
        write_text(out, ") is not a digit");
        break;
    }
    case refusal::lone_surrogate:
        write_text(out, "not UTF-16 text: half of a surrogate pair");
        break;
    case refusal::odd_last_byte:
        write_text(out, "not UTF-16 text: its last byte has no pair");
        break;
    }
}

void print_refusal(std::FILE* err, std::string_view code, refusal why) noexcept
{
    write_text(err, "hdstamp: ");
    print_refusal_reason(err, code, why);
}

void print_refusal(std::FILE* err, std::string_view file, unsigned long long line,
                   std::string_view code, refusal why) noexcept
{
    print_list_place(err, file, line);
    print_refusal_reason(err, code, why);
}

void print_not_digits_warning(std::FILE* err, std::string_view code) noexcept
{
    write_text(err, "hdstamp: warning: '");
    print_escaped(err, code);
    write_text(err, "' is not all digits (");
    const std::size_t at = print_first_non_digit(err, code);
    write_text(err, ", byte ");
    write_number(err, static_cast<long long>(at));
    write_text(err, "); each field was read up to its first non-digit\n");
}

void print_unknown_option(std::FILE* err, std::string_view option) noexcept
{
    write_text(err, "hdstamp: unknown option '");
    print_escaped(err, option);
    write_text(err, "'; hdstamp --help lists the options\n");
}

void print_file_error(std::FILE* err, std::string_view file, int cause) noexcept
{
    write_text(err, "hdstamp: ");
    print_escaped(err, file);
    write_text(err, ": ");
    write_text(err, std::strerror(cause));
    write_text(err, "\n");
}

namespace {

// Writes date into text at used as ISO 8601 (at most 15 bytes) and returns
// the new end.
std::size_t put_date(char* text, std::size_t used, const exact_date& date) noexcept
{
    if (date.year >= 0 && date.year <= 9999) {
        // Four digits, the year of nearly every line of a list, by hand.
        const auto year = static_cast<unsigned>(date.year);
        text[used++] = static_cast<char>('0' + year / 1000);
        text[used++] = static_cast<char>('0' + year / 100 % 10);
        text[used++] = static_cast<char>('0' + year / 10 % 10);
        text[used++] = static_cast<char>('0' + year % 10);
    } else {
        // A sign and at least four digits; |INT_MIN| fits unsigned.
        text[used++] = date.year < 0 ? '-' : '+';
        const unsigned magnitude = date.year < 0 ? 0U - static_cast<unsigned>(date.year)
                                                 : static_cast<unsigned>(date.year);
        used = put_digits(text, used, magnitude, 4);
    }
    // A month and a day of two digits each.
    text[used++] = '-';
    text[used++] = static_cast<char>('0' + date.month / 10);
    text[used++] = static_cast<char>('0' + date.month % 10);
    text[used++] = '-';
    text[used++] = static_cast<char>('0' + date.day / 10);
    text[used++] = static_cast<char>('0' + date.day % 10);
    return used;
}

void print_date(std::FILE* out, const exact_date& date) noexcept
{
    char text[16];
    std::fwrite(text, 1, put_date(text, 0, date), out);
}

// What a date still to come adds: the date the code gives with the 0 a
// spreadsheet took from it.
void print_zero_form(std::FILE* out, std::string_view code, const date_to_come& judged) noexcept
{
    if (judged.zero_form_dated) {
        write_text(out, "; with its leading 0 lost, 0");
        print_escaped(out, code);
        write_text(out, " gives ");
        print_date(out, judged.zero_form);
    }
}

void print_to_come_reason(std::FILE* err, std::string_view code, const exact_date& date,
                          const date_to_come& judged) noexcept
{
    write_text(err, "warning: '");
    print_escaped(err, code);
    write_text(err, "' gives ");
    print_date(err, date);
    write_text(err, ", which is still to come");
    print_zero_form(err, code, judged);
    write_text(err, "\n");
}

// Whether code goes into a line as it is: short, and nothing in it to
// escape.
bool is_plain(std::string_view code) noexcept
{
    return code.size() <= 32 && std::none_of(code.begin(), code.end(), needs_escape);
}

// The most of a line too long to read that a table shows, in bytes.
constexpr std::size_t shown_of_long_line = 64;

} // namespace

void print_to_come_warning(std::FILE* err, std::string_view code, const exact_date& date,
                           const date_to_come& judged) noexcept
{
    write_text(err, "hdstamp: ");
    print_to_come_reason(err, code, date, judged);
}

void print_to_come_warning(std::FILE* err, std::string_view file, unsigned long long line,
                           std::string_view code, const exact_date& date,
                           const date_to_come& judged) noexcept
{
    print_list_place(err, file, line);
    print_to_come_reason(err, code, date, judged);
}

namespace {

// A list's line, and where judged is given a table's: the code, a tab,
// the date, and for a table a tab and the note.
void print_dated_line(std::FILE* out, std::string_view code, const exact_date& date,
                      const date_to_come* judged) noexcept
{
    // A list is answered a million lines at a time, so its lines are put
    // together by hand and written once, not formatted field by field.
    char text[64];
    std::size_t used = 0;
    if (is_plain(code)) {
        std::memcpy(text, code.data(), code.size());
        used = code.size();
    } else {
        print_escaped_as(out, code, judged != nullptr);
    }
    text[used++] = '\t';
    used = put_date(text, used, date);
    if (judged != nullptr) {
        text[used++] = '\t';
    }
    if (judged == nullptr || !judged->to_come) {
        text[used++] = '\n';
        std::fwrite(text, 1, used, out);
        return;
    }
    std::fwrite(text, 1, used, out);
    write_text(out, "still to come");
    print_zero_form(out, code, *judged);
    write_text(out, "\n");
}

} // namespace

void print_list_line(std::FILE* out, std::string_view code, const exact_date& date) noexcept
{
    print_dated_line(out, code, date, nullptr);
}

void print_field(std::FILE* out, std::string_view text) noexcept
{
    print_escaped_as(out, text, true);
}

void print_table_date(std::FILE* out, std::string_view code, const exact_date& date,
                      const date_to_come& judged) noexcept
{
    print_dated_line(out, code, date, &judged);
}

void print_table_refusal(std::FILE* out, std::string_view code, refusal why) noexcept
{
    if (why == refusal::too_long) {
        std::size_t shown = code.size() < shown_of_long_line ? code.size() : shown_of_long_line;
        // Cut before a character's continuation bytes, of which UTF-8 has
        // three at most.
        for (int back = 0; back < 3 && shown > 0 && shown < code.size() &&
                           (static_cast<unsigned char>(code[shown]) & 0xc0U) == 0x80U;
             ++back) {
            --shown;
        }
        print_field(out, {code.data(), shown});
        write_text(out, "...\t\t");
    } else {
        print_field(out, code);
        write_text(out, "\t\t");
    }
    print_reason(out, code, why);
    write_text(out, "\n");
}

void print_table_blank(std::FILE* out) noexcept
{
    std::fwrite("\t\t\n", 1, 3, out);
}

void print_write_error(std::FILE* err, int cause) noexcept
{
    if (cause != 0) {
        write_text(err, "hdstamp: write error: ");
        write_text(err, std::strerror(cause));
        write_text(err, "\n");
    } else {
        write_text(err, "hdstamp: write error\n");
    }
}

} // namespace hdstamp
