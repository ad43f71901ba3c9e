// Any byte string as the program's argument (alone and after "--"),
// through the program's own path from the argument vector to the exit
// status, and the same bytes as a file given to every option that reads
// one: --list and --table as lines, with --lost-zeros and without, as a
// sheet by --column's number and name, and --header; each checked against
// a model of what the program must do. An option given as the argument is
// given that file too, so the fuzzer's own standard input is never read.
// The model is written from the rules the program follows (the manual's),
// not from its code: it reads fields with strtoll, dates with std::chrono
// against a fixed today given to run(), tells UTF-8 by encoding code
// points back, reads a sheet's rows and cells its own way, and calls
// nothing of the decoder but run().
#include "hdstamp/run.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Captured {
    std::FILE* stream = nullptr;
    char* data = nullptr;
    std::size_t size = 0;

    Captured() : stream(open_memstream(&data, &size))
    {
        if (stream == nullptr) {
            std::abort();
        }
    }
    ~Captured() { std::free(data); }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::string text()
    {
        std::fclose(stream);
        stream = nullptr;
        return {data, size};
    }
};

// Ends the run where the program and the model differ, saying on which
// line of this file they did.
void fail(int line)
{
    std::fprintf(stderr, "cli_fuzzer.cpp:%d: the program and its model differ\n", line);
    __builtin_trap();
}
// Checks that the program wrote what the model wants (alike where loose),
// showing both where it did not.
#define check_text(got, want, loose)                                                               \
    do {                                                                                           \
        const std::string& got_ = (got);                                                           \
        const std::string& want_ = (want);                                                         \
        if (!((loose) ? alike(got_, want_) : got_ == want_)) {                                     \
            std::fprintf(stderr, "the program wrote:\n%s\nthe model wants:\n%s\n", got_.c_str(),   \
                         want_.c_str());                                                           \
            fail(__LINE__);                                                                        \
        }                                                                                          \
    } while (false)
#define check(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fail(__LINE__);                                                                        \
        }                                                                                          \
    } while (false)

// A field as atoi reads it (white space, a sign, digits), with strtoll's
// range check standing in for "does not fit an int".
std::optional<long long> model_field(const std::string& field)
{
    errno = 0;
    const long long value = std::strtoll(field.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return value;
}

bool white(char c)
{
    return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0';
}

// The UTF-8 bytes of a code point.
std::string utf8(char32_t point)
{
    std::string bytes;
    if (point < 0x80) {
        bytes += static_cast<char>(point);
    } else if (point < 0x800) {
        bytes += static_cast<char>(0xc0 | (point >> 6));
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        bytes += static_cast<char>(0xe0 | (point >> 12));
        bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (point >> 18));
        bytes += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    }
    return bytes;
}

// Unicode's white space beyond ASCII, with U+200B and U+FEFF, in UTF-8.
const std::vector<std::string>& unicode_spaces()
{
    static const std::vector<std::string> spaces = [] {
        std::vector<std::string> all;
        for (const char32_t point : {U'\u0085', U'\u00a0', U'\u1680', U'\u2028', U'\u2029',
                                     U'\u202f', U'\u205f', U'\u3000', U'\u200b', U'\ufeff'}) {
            all.push_back(utf8(point));
        }
        for (char32_t point = 0x2000; point <= 0x200a; ++point) {
            all.push_back(utf8(point));
        }
        return all;
    }();
    return spaces;
}

// The character that text begins with, where it is one of UTF-8: its
// code point and size; found by encoding the point back, which only the
// one shortest form survives.
struct ModelChar {
    char32_t point;
    std::size_t size; // 0: no character
};
ModelChar model_char(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = lead < 0x80    ? 1
                             : lead >= 0xf0 ? 4
                             : lead >= 0xe0 ? 3
                             : lead >= 0xc0 ? 2
                                            : 0;
    if (size == 0 || at + size > text.size()) {
        return {0, 0};
    }
    char32_t point = size == 1 ? lead : lead & (0x7f >> size);
    for (std::size_t i = 1; i < size; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    }
    if (point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) ||
        utf8(point) != text.substr(at, size)) {
        return {0, 0};
    }
    return {point, size};
}

std::string escaped(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The lines of a report after the echo, as far as std::chrono reaches: the
// explanation lines, the result line, and the closing block's heading and
// first row (June 1 under its weekday).
std::string expected_lines(long long yy, long long ww, long long d)
{
    using namespace std::chrono;
    const long long start = yy >= 69 && yy <= 99 ? 1899 + yy : 1999 + yy;
    const sys_days july1{year{static_cast<int>(start)} / July / 1};
    const sys_days saturday = july1 + (Saturday - weekday{july1});
    const long long n =
        (saturday - sys_days{year{static_cast<int>(start)} / January / 1}).count() + 1;
    // Fiscal years of 365 days: day 1 to 365 stays, others move whole years.
    const long long total = n + 7 * ww + d;
    const long long years = total >= 1 ? (total - 1) / 365 : -((365 - total) / 365);
    const long long result_year = start + years;
    const long long day_number = total - 365 * years; // [1, 365]
    check(day_number >= 1 && day_number <= 365);

    char text[512];
    int used = std::snprintf(text, sizeof text,
                             "\nWhich is %lld weeks and %lld days after\n"
                             "7/%u/%lld the first saturday of July %lld\n",
                             ww, d, unsigned{year_month_day{saturday}.day()}, start, start);
    if (result_year >= -30000 && result_year <= 30000) {
        const year y{static_cast<int>(result_year)};
        const year_month_day date{sys_days{y / January / 1} + days{day_number - 1}};
        const unsigned column = weekday{sys_days{y / June / 1}}.c_encoding();
        used += std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used),
                              "\nThe manufacture date of the drive is %02u/%02u/%d  +-1 day for "
                              "leap years\n\n%32sJUN %lld \n\n%25sSu Mo Tu We Th Fr Sa\n%*s 1 ",
                              unsigned{date.month()}, unsigned{date.day()},
                              static_cast<int>(date.year()), "", result_year, "",
                              static_cast<int>(25 + 3 * column), "");
    }
    return {text, static_cast<std::size_t>(used)};
}

// The first byte of code that is no digit 0-9, or npos.
std::size_t non_digit(const std::string& code)
{
    return code.find_first_not_of("0123456789");
}

// That character as the messages show it: U+XXXX beyond ASCII, '\xNN' for
// a byte that is no UTF-8, else quoted and escaped.
std::string shown_byte(const std::string& code, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(code[at]);
    if (byte >= 0x80) {
        const ModelChar c = model_char(code, at);
        char name[16];
        if (c.size > 0) {
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c.point));
        } else {
            std::snprintf(name, sizeof name, "'\\x%02x'", byte);
        }
        return name;
    }
    return "'" + escaped(code.substr(at, 1)) + "'";
}

// Text as a table's field: escaped, and each byte that is no part of a
// UTF-8 character as \xNN.
std::string field(const std::string& text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const ModelChar c = model_char(text, at);
        if (c.size > 1) {
            shown += text.substr(at, c.size);
            at += c.size;
            continue;
        }
        if (c.size == 0) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[at]));
            shown += hex;
        } else {
            shown += escaped(text.substr(at, 1));
        }
        ++at;
    }
    return shown;
}

bool option_like(const std::string& text)
{
    return text.size() >= 2 && text[0] == '-' &&
           (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])) != 0);
}

std::string strip_spaces(const std::string& typed)
{
    std::string text = typed;
    for (bool dropped = true; dropped;) {
        dropped = false;
        if (!text.empty() && white(text.front())) {
            text.erase(0, 1);
            dropped = true;
        }
        if (!text.empty() && white(text.back())) {
            text.pop_back();
            dropped = true;
        }
        for (const std::string& space : unicode_spaces()) {
            if (text.rfind(space, 0) == 0) {
                text.erase(0, space.size());
                dropped = true;
            }
            if (text.size() >= space.size() &&
                text.compare(text.size() - space.size(), space.size(), space) == 0) {
                text.erase(text.size() - space.size());
                dropped = true;
            }
        }
    }
    return text;
}

// The code in typed text: white space around it gone, then one pair of
// double quotes around the whole and the white space inside them.
std::string strip(const std::string& typed)
{
    std::string text = strip_spaces(typed);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return strip_spaces(text.substr(1, text.size() - 2));
    }
    return text;
}

// The day the runs take as today: any fixed day will do, since run()
// takes today from its caller.
const std::chrono::sys_days today{std::chrono::year{2026} / std::chrono::December / 15};
long long today_count()
{
    return today.time_since_epoch().count();
}

// What stands for a date beyond chrono's years in the model's texts: a
// byte that the program's texts show only escaped.
constexpr char beyond_chrono = '\x01';

// Where a date lies against the years drives were made in: 1979-01-01 up
// to today.
enum class Place { inside, before, to_come };

// The exact date of code's fields, as --list gives it (beyond_chrono
// beyond chrono's years), and where it lies.
struct ModelDate {
    std::string iso;
    Place place;
};
ModelDate model_date(long long yy, long long ww, long long d)
{
    using namespace std::chrono;
    const long long start_year = yy >= 69 && yy <= 99 ? 1899 + yy : 1999 + yy;
    const sys_days july1{year{static_cast<int>(start_year)} / July / 1};
    const long long offset = 7 * ww + d;
    if (offset < -10000000 || offset > 10000000) {
        return {std::string(1, beyond_chrono), offset > 0 ? Place::to_come : Place::before};
    }
    const sys_days day = july1 + (Saturday - weekday{july1}) + days{offset};
    const year_month_day date{day};
    char text[48];
    const int y = static_cast<int>(date.year());
    std::snprintf(text, sizeof text, y >= 0 && y <= 9999 ? "%04d-%02u-%02u" : "%+05d-%02u-%02u", y,
                  unsigned{date.month()}, unsigned{date.day()});
    const Place place = day < sys_days{year{1979} / January / 1} ? Place::before
                        : day > today                            ? Place::to_come
                                                                 : Place::inside;
    return {text, place};
}

// Cuts and reads a code of at least four characters: YYWD at four, YYWWD
// with the day to the end otherwise. Empty when the day does not fit.
struct ModelFields {
    long long yy, ww, d;
};
std::optional<ModelFields> model_cut(const std::string& code)
{
    const std::size_t day_at = code.size() == 4 ? 3 : 4;
    const std::optional<long long> yy = model_field(code.substr(0, 2));
    const std::optional<long long> ww = model_field(code.substr(2, day_at - 2));
    const std::optional<long long> d = model_field(code.substr(day_at));
    check(yy && ww);
    if (!d) {
        return std::nullopt;
    }
    return ModelFields{*yy, *ww, *d};
}

// A label carries a week of 0-53 and a day of 0-7, counted from 0 or 1.
bool on_a_label(const ModelFields& f)
{
    return f.ww >= 0 && f.ww <= 53 && f.d >= 0 && f.d <= 7;
}

// What is said of a code beside its date, by the rules of numbers that
// lost their zeros and of what labels carry.
struct ModelSaid {
    std::vector<std::pair<std::string, std::string>> readings; // code, date
    std::string readings_text; // "with its leading ... gives ..." or empty
    std::string label;         // "week 99, which no label carries ..." or empty
};
ModelSaid model_said(const std::string& code, const std::optional<ModelFields>& f)
{
    ModelSaid said;
    const bool digits = !code.empty() && non_digit(code) == std::string::npos;
    if (digits && code.size() <= 4 && (code[0] != '0' || code == "0")) {
        for (std::size_t size = code.size() < 4 ? 4 : 5; size <= 5; ++size) {
            const std::string padded = std::string(size - code.size(), '0') + code;
            const std::optional<ModelFields> z = model_cut(padded);
            if (!z || !on_a_label(*z)) {
                continue;
            }
            const ModelDate date = model_date(z->yy, z->ww, z->d);
            if (date.place != Place::inside ||
                (!said.readings.empty() && said.readings.back().second == date.iso)) {
                continue;
            }
            said.readings.emplace_back(padded, date.iso);
        }
    }
    if (!said.readings.empty()) {
        const bool one_zero =
            said.readings.size() == 1 && said.readings[0].first.size() == code.size() + 1;
        said.readings_text =
            one_zero ? "with its leading 0 lost, " : "with its leading zeros lost, ";
        for (std::size_t i = 0; i < said.readings.size(); ++i) {
            said.readings_text += (i == 0 ? "" : ", or ") + said.readings[i].first + " gives " +
                                  said.readings[i].second;
        }
    }
    if (digits && f && code.size() > 5) {
        said.label = std::to_string(code.size()) + " digits, which no label carries (4 or 5)";
    } else if (digits && f && (f->ww > 53 || f->d > 7)) {
        if (f->ww > 53) {
            said.label = "week " + std::to_string(f->ww) + (f->d > 7 ? " and " : "");
        }
        if (f->d > 7) {
            said.label += "day " + std::to_string(f->d);
        }
        said.label += ", which no label carries (weeks 0-53, days 0-7)";
    }
    return said;
}

// "still to come" or "before 1979, ...", with the readings after it.
std::string window_words(const ModelDate& date, const ModelSaid& said)
{
    std::string words = date.place == Place::to_come
                            ? "still to come"
                            : "before 1979, when no drive of this maker had been made";
    if (!said.readings_text.empty()) {
        words += "; " + said.readings_text;
    }
    return words;
}

constexpr const char* too_short = "a date code has at least four characters, YYWD or YYWWD";

// A typo of a label's code: the code without the spaces inside it (white
// space other than a tab and a line end) and with O and o read as 0, l and
// I as 1, where that leaves four or five digits that a label carries and
// whose date lies in the window: "; without its spaces and with O read as
// 0, 05062 gives 2004-08-16", or "" where it has none.
std::string typo_words(const std::string& code)
{
    std::string digits;
    std::string letters;
    bool spaces = false;
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        if (c == ' ' || c == '\v' || c == '\f') {
            spaces = true;
            ++at;
            continue;
        }
        const auto space =
            std::find_if(unicode_spaces().begin(), unicode_spaces().end(),
                         [&](const std::string& s) { return code.compare(at, s.size(), s) == 0; });
        if (space != unicode_spaces().end()) {
            if (*space == utf8(0x85) || *space == utf8(0x2028) || *space == utf8(0x2029)) {
                return ""; // a line end
            }
            spaces = true;
            at += space->size();
            continue;
        }
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == 'O' || c == 'o' || c == 'l' || c == 'I') {
            digits += c == 'O' || c == 'o' ? '0' : '1';
            if (letters.find(c) == std::string::npos) {
                letters += c;
            }
        } else {
            return "";
        }
        ++at;
    }
    if (digits.size() < 4 || digits.size() > 5) {
        return "";
    }
    const std::optional<ModelFields> f = model_cut(digits);
    if (!f || !on_a_label(*f) || model_date(f->yy, f->ww, f->d).place != Place::inside) {
        return "";
    }
    std::string words = "; ";
    if (spaces) {
        words += letters.empty() ? "without its spaces, " : "without its spaces and ";
    }
    if (!letters.empty()) {
        words += "with ";
        for (std::size_t i = 0; i < letters.size(); ++i) {
            words += (i == 0 ? "" : ", ") + std::string(1, letters[i]) +
                     (letters[i] == 'O' || letters[i] == 'o' ? " read as 0" : " read as 1");
        }
        words += ", ";
    }
    return words + digits + " gives " + model_date(f->yy, f->ww, f->d).iso;
}

// The text of a list as the program reads it: UTF-8 with a byte-order
// mark at its start dropped, or UTF-16 after its mark, turned into UTF-8
// with U+FFFD for what is no text, each such place kept with the words of
// its refusal; or no text at all, for a spreadsheet program's own file.
struct ModelText {
    std::string utf8;
    std::vector<std::pair<std::size_t, std::string>> flaws; // where in utf8, and why
    std::string not_text; // the words of the message for such a file, or ""
};
ModelText model_text(const std::string& list)
{
    ModelText text;
    if (list.compare(0, 4, "PK\x03\x04") == 0) {
        text.not_text = "a zip archive, as a spreadsheet program's own file (xlsx, ods) is";
        return text;
    }
    if (list.compare(0, 8, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1") == 0) {
        text.not_text = "an OLE2 file, as a spreadsheet program's own file (xls) is";
        return text;
    }
    if (list.compare(0, 3, "\xef\xbb\xbf") == 0) {
        text.utf8 = list.substr(3);
        return text;
    }
    const bool little = list.compare(0, 2, "\xff\xfe") == 0;
    if (!little && list.compare(0, 2, "\xfe\xff") != 0) {
        text.utf8 = list;
        return text;
    }
    const auto flaw = [&text](const std::string& why) {
        text.flaws.emplace_back(text.utf8.size(), why);
        text.utf8 += utf8(0xfffd);
    };
    std::vector<char32_t> units;
    for (std::size_t at = 2; at + 1 < list.size(); at += 2) {
        const char32_t a = static_cast<unsigned char>(list[at]);
        const char32_t b = static_cast<unsigned char>(list[at + 1]);
        units.push_back(little ? a | (b << 8) : (a << 8) | b);
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xd800 && u <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
            units[i + 1] <= 0xdfff) {
            text.utf8 += utf8(0x10000 + ((u - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else if (u >= 0xd800 && u <= 0xdfff) {
            flaw("not UTF-16 text: half of a surrogate pair");
        } else {
            text.utf8 += utf8(u);
        }
    }
    if (list.size() % 2 == 1) {
        flaw("not UTF-16 text: its last byte has no pair");
    }
    return text;
}

// The words of the first flaw in utf8[begin, end), or null where none.
const std::string* flaw_in(const ModelText& text, std::size_t begin, std::size_t end)
{
    for (const auto& [at, why] : text.flaws) {
        if (at >= begin && at < end) {
            return &why;
        }
    }
    return nullptr;
}

// What --list (err and out) and --table (table) give for an input, by the
// rules: a byte-order mark at its start skipped, UTF-16 read; blank lines
// skipped (in a table, two tabs); a line that is no UTF-16, with a NUL, one
// that begins as an option, one too short, one with a byte other than a
// digit and one whose day does not fit refused with their numbers; every
// other code, a tab and its exact date (chrono's, where its years reach),
// with its warnings; last, what its codes say of the column.
struct ModelList {
    std::string out, err, table, summary;
    std::string whole; // what is said of the input, not of a record
    bool refused = false;
};
// The list's answers so far, and its counts for the column's summary.
struct ModelState {
    ModelList want;
    bool lost_zeros = false;
    unsigned long long plain = 0;
    unsigned long long may = 0;
    bool keeps_zero = false;
    unsigned long long labels = 0;
};

// A sheet's row as the CSV format defines them, by the model's own
// reading: each cell's text, quotes taken off; the separator, where known,
// or else any of a tab, ';' and ',' separates.
std::vector<std::string> model_cells(const std::string& row, char separator)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    bool begins = true;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
            continue;
        }
        if (separator != '\0' && c == separator) {
            cells.emplace_back();
            begins = true;
            continue;
        }
        if (c == '"' && begins) {
            quoted = true;
        } else {
            cells.back() += c;
        }
        begins = false;
    }
    return cells;
}

// The separator of a row: the first of a tab, ';' and ',' that it holds
// outside quotes, or none.
char model_separator(const std::string& row)
{
    for (const char separator : {'\t', ';', ','}) {
        if (model_cells(row, separator).size() > 1) {
            return separator;
        }
    }
    return '\0';
}

// What a line refused as too short or not all digits adds where it holds
// a sheet's cells, counted with the white space around it aside.
std::string cells_note(const std::string& line)
{
    const std::string row = strip_spaces(line);
    const char separator = model_separator(row);
    if (separator == '\0') {
        return "";
    }
    return "; the line holds " + std::to_string(model_cells(row, separator).size()) +
           (separator == '\t'  ? " cells separated by tabs"
            : separator == ';' ? " cells separated by semicolons"
                               : " cells separated by commas") +
           ": --column chooses one";
}

// A refusal of a record numbered number: on err with "FILE:NUMBER: ",
// the code quoted where it is named, and the advice where it has one; in
// the table, the code, two tabs and why.
void refuse(ModelState& m, const std::string& path, unsigned long long number,
            const std::string& code, const std::string& quoted, const std::string& why,
            const std::string& advice = "")
{
    m.want.refused = true;
    m.want.err +=
        "hdstamp: " + path + ":" + std::to_string(number) + ": " + quoted + why + advice + "\n";
    m.want.table += field(code) + "\t\t" + why + "\n";
}

// What a 4-digit code as it stands gives, where that lies in the window.
std::string as_it_stands(const std::string& code)
{
    if (code.size() != 4) {
        return "";
    }
    const std::optional<ModelFields> f = model_cut(code);
    const ModelDate date = model_date(f->yy, f->ww, f->d);
    return date.place == Place::inside ? date.iso : "";
}

// What --list and --table give for one code field, numbered number: a
// list's line (line, whole), or one cell of a sheet's row; flaw, where not
// null, is what its text's encoding said of it.
void model_line(ModelState& m, const std::string& typed, unsigned long long number,
                const std::string& path, const std::string* flaw, bool line)
{
    const std::string at = "hdstamp: " + path + ":" + std::to_string(number) + ": ";
    const std::string code = strip(typed);
    if (flaw != nullptr) {
        refuse(m, path, number, code, "", *flaw);
        return;
    }
    if (code.empty()) {
        m.want.table += "\t\t\n";
        return;
    }
    const bool digits = non_digit(code) == std::string::npos;
    m.keeps_zero = m.keeps_zero || (digits && code.size() > 1 && code[0] == '0');
    const std::string quoted = "'" + escaped(code) + "': ";
    if (typed.find('\0') != std::string::npos) {
        refuse(m, path, number, code, "",
               "a NUL byte in the line, as in UTF-16 text without its byte-order mark");
        return;
    }
    if (option_like(code)) {
        refuse(m, path, number, code, quoted, "an option, not a date code");
        return;
    }
    const ModelSaid early = model_said(code, std::nullopt);
    if (m.lost_zeros && early.readings.size() == 1) {
        const auto& [reading, date] = early.readings[0];
        const std::string stands = as_it_stands(code);
        m.labels += stands.empty() ? 0 : 1;
        m.want.out += code + "\t" + date + "\n";
        m.want.table += code + "\t" + date + "\tread as " + reading +
                        (reading.size() == code.size() + 1 ? ", its leading 0 lost"
                                                           : ", its leading zeros lost") +
                        (stands.empty() ? "" : "; as it stands, " + code + " gives " + stands) +
                        "\n";
        return;
    }
    const std::string cells = line ? cells_note(typed) : "";
    if (code.size() < 4) {
        m.plain += early.readings.empty() || m.lost_zeros ? 0 : 1;
        refuse(m, path, number, code, quoted,
               too_short + (early.readings.empty() ? "" : "; " + early.readings_text) + cells,
               "; hdstamp --help explains it");
        return;
    }
    if (const std::size_t bad = non_digit(code); bad != std::string::npos) {
        refuse(m, path, number, code, quoted,
               "a date code is digits only; " + shown_byte(code, bad) + " (byte " +
                   std::to_string(bad + 1) + ") is not a digit" +
                   (cells.empty() ? typo_words(code) : cells),
               cells.empty() ? "" : "; hdstamp --help explains it");
        return;
    }
    const std::optional<ModelFields> f = model_cut(code);
    if (!f) {
        refuse(m, path, number, code, escaped(code) + ": ", "day field out of range");
        return;
    }
    const ModelDate date = model_date(f->yy, f->ww, f->d);
    const ModelSaid said = model_said(code, f);
    m.want.out += code + "\t" + date.iso + "\n";
    std::vector<std::string> notes;
    if (!said.label.empty()) {
        m.want.err += at + "warning: '" + code + "' has " + said.label + "\n";
        notes.push_back(said.label);
    }
    if (date.place != Place::inside) {
        m.want.err += at + "warning: '" + code + "' gives " + date.iso + ", which is " +
                      window_words(date, said) + "\n";
        notes.push_back(window_words(date, said));
        m.plain += said.readings.empty() || m.lost_zeros ? 0 : 1;
    } else if (!said.readings.empty()) {
        notes.push_back("if its leading 0 was lost, " + said.readings[0].first + " gives " +
                        said.readings[0].second);
        m.may += m.lost_zeros ? 0 : 1;
    }
    std::string note;
    for (const std::string& n : notes) {
        note += (note.empty() ? "" : "; ") + n;
    }
    m.want.table += code + "\t" + date.iso + "\t" + note + "\n";
}

// What an input's codes say of its column, after its last line.
std::string model_summary(const ModelState& m, const std::string& path)
{
    const std::string at = "hdstamp: " + path + ": warning: ";
    if (m.lost_zeros) {
        return m.labels == 0
                   ? ""
                   : at + std::to_string(m.labels) +
                         (m.labels == 1
                              ? " of the codes read with its zeros is a label as it stands too"
                              : " of the codes read with their zeros are labels as they stand "
                                "too") +
                         " (1451 as it stands gives 2013-08-11); a table's notes name both dates\n";
    }
    if (m.plain != 0) {
        return at + std::to_string(m.plain) +
               (m.plain == 1 ? " code looks like a number that lost its leading zeros"
                             : " codes look like numbers that lost their leading zeros") +
               " (05062 kept as 5062)" +
               (m.may == 0 ? ""
                           : ", and " + std::to_string(m.may) + " more of four digits may have") +
               "; --lost-zeros reads them with their zeros\n";
    }
    if (m.may != 0 && !m.keeps_zero) {
        return at + std::to_string(m.may) +
               (m.may == 1 ? " code of four digits may have lost its leading zeros"
                           : " codes of four digits may have lost their leading zeros") +
               " (01451 kept as 1451); --lost-zeros reads them with their zeros\n";
    }
    return "";
}

// The answer to an input that is no text: one message, no lines.
ModelList model_not_text(const ModelText& text, const std::string& path)
{
    ModelList want;
    want.refused = true;
    want.whole =
        "hdstamp: " + path + ": " + text.not_text +
        ", not text: save the sheet as CSV, or copy the column; hdstamp --help explains it\n";
    return want;
}

ModelList model_list(const std::string& list, const std::string& path, bool lost_zeros)
{
    const ModelText text = model_text(list);
    if (!text.not_text.empty()) {
        return model_not_text(text, path);
    }
    ModelState m;
    m.lost_zeros = lost_zeros;
    std::size_t start = 0;
    unsigned long long number = 0;
    while (start < text.utf8.size()) {
        std::size_t end = text.utf8.find('\n', start);
        end = end == std::string::npos ? text.utf8.size() : end;
        ++number;
        model_line(m, text.utf8.substr(start, end - start), number, path, flaw_in(text, start, end),
                   true);
        start = end + 1;
    }
    m.want.summary = model_summary(m, path);
    return m.want;
}

// A sheet's rows as the model reads them: each row's text and where it
// lies, or that its quoted cell never closed; rows end at line ends outside
// quotes, and a quote never closed refuses its row, reading starting again
// after the line that opened it.
struct ModelRow {
    std::string text;
    std::size_t begin, end; // in the text, where the row lies
    bool unclosed;
};
std::vector<ModelRow> model_rows(const std::string& text)
{
    std::vector<ModelRow> rows;
    char separator = '\0';
    bool known = false;
    std::size_t start = 0;
    while (start < text.size()) {
        bool quoted = false;
        bool begins = true;
        std::size_t quote_at = 0;
        std::size_t i = start;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                }
                continue;
            }
            if (c == '\n') {
                break;
            }
            const bool separates =
                known ? separator != '\0' && c == separator : c == '\t' || c == ';' || c == ',';
            if (separates) {
                begins = true;
                continue;
            }
            if (c == '"' && begins) {
                quoted = true;
                quote_at = i;
            }
            begins = false;
        }
        if (quoted) {
            rows.push_back({"", start, text.size(), true});
            const std::size_t next = text.find('\n', quote_at);
            start = next == std::string::npos ? text.size() : next + 1;
            continue;
        }
        std::string row = text.substr(start, i - start);
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        if (!known && !strip_spaces(row).empty()) {
            separator = model_separator(row);
            known = true;
        }
        rows.push_back({row, start, i, false});
        start = i + 1;
    }
    return rows;
}

// Names equal, ASCII letters compared without case.
bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
               };
               return lower(x) == lower(y);
           });
}

// The name a sheet's column is asked by in the model's runs.
constexpr const char* column_name = "Date Code";

// What --column gives for a sheet: the cell of the number column, or,
// where column is 0, of the header cell named column_name.
ModelList model_sheet(const std::string& list, const std::string& path, std::size_t column,
                      bool lost_zeros)
{
    const ModelText text = model_text(list);
    if (!text.not_text.empty()) {
        return model_not_text(text, path);
    }
    ModelState m;
    m.lost_zeros = lost_zeros;
    const std::vector<ModelRow> rows = model_rows(text.utf8);
    const char separator = [&] {
        for (const ModelRow& r : rows) {
            if (!r.unclosed && !strip_spaces(r.text).empty()) {
                return model_separator(r.text);
            }
        }
        return '\0';
    }();
    std::size_t blank_before = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const ModelRow& r = rows[n];
        const unsigned long long number = n + 1;
        const std::string* flaw = flaw_in(text, r.begin, r.end);
        const std::string why = r.unclosed ? "a double quote opened on this line is never closed"
                                : flaw != nullptr ? *flaw
                                                  : "";
        if (column == 0) {
            // Until the header: blank rows are held, and the header names
            // the column or stops the input.
            if (why.empty() && strip_spaces(r.text).empty()) {
                ++blank_before;
                continue;
            }
            m.want.refused = !why.empty();
            if (!why.empty()) {
                m.want.whole = "hdstamp: " + path + ":" + std::to_string(number);
                m.want.whole.append(": the header row: ").append(why).append("\n");
                m.want.out = m.want.table = "";
                return m.want;
            }
            const std::vector<std::string> cells = model_cells(r.text, separator);
            for (std::size_t i = 0; i < cells.size() && column == 0; ++i) {
                if (same_name(strip(cells[i]), column_name)) {
                    column = i + 1;
                    for (; blank_before != 0; --blank_before) {
                        m.want.table += "\t\t\n";
                    }
                    m.want.table += field(strip(cells[i])) + "\t\tthe column's header\n";
                }
            }
            if (column == 0) {
                std::string names;
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    names += (i == 0 ? "" : ", ") + field(strip(cells[i]));
                }
                m.want.refused = true;
                m.want.whole = "hdstamp: " + path + ": no column '";
                m.want.whole.append(column_name).append("' in its header: ");
                m.want.whole.append(names).append("\n");
                return m.want;
            }
            continue;
        }
        if (!why.empty()) {
            refuse(m, path, number, "", "", why);
            continue;
        }
        if (strip_spaces(r.text).empty()) {
            m.want.table += "\t\t\n";
            continue;
        }
        const std::vector<std::string> cells = model_cells(r.text, separator);
        if (cells.size() < column) {
            refuse(m, path, number, "", "",
                   "no cell " + std::to_string(column) + " in this row (it has " +
                       std::to_string(cells.size()) + ")",
                   "; hdstamp --help explains it");
        } else {
            model_line(m, cells[column - 1], number, path, nullptr, false);
        }
    }
    m.want.summary = model_summary(m, path);
    return m.want;
}

// What --header gives: the cells of the first row that is not blank, each
// numbered, or why that row cannot be read.
ModelList model_header(const std::string& list, const std::string& path)
{
    const ModelText text = model_text(list);
    if (!text.not_text.empty()) {
        return model_not_text(text, path);
    }
    ModelList want;
    const std::vector<ModelRow> rows = model_rows(text.utf8);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const ModelRow& r = rows[n];
        const std::string* flaw = flaw_in(text, r.begin, r.end);
        if (r.unclosed || flaw != nullptr) {
            want.refused = true;
            want.whole =
                "hdstamp: " + path + ":" + std::to_string(n + 1) + ": the header row: " +
                (r.unclosed ? "a double quote opened on this line is never closed" : *flaw) + "\n";
            return want;
        }
        if (strip_spaces(r.text).empty()) {
            continue;
        }
        const std::vector<std::string> cells = model_cells(r.text, model_separator(r.text));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            want.out += std::to_string(i + 1) + "\t" + field(strip(cells[i])) + "\n";
        }
        return want;
    }
    return want;
}

// What the program wrote and what the model wants are alike, beyond_chrono
// in the model standing for any run of digits, signs and dashes.
bool alike(const std::string& got, const std::string& want)
{
    std::size_t g = 0;
    std::size_t w = 0;
    while (w < want.size()) {
        if (want[w] == beyond_chrono) {
            while (g < got.size() && std::strchr("0123456789+-", got[g]) != nullptr &&
                   got[g] != '\0') {
                ++g;
            }
            ++w;
            continue;
        }
        if (g >= got.size() || got[g] != want[w]) {
            return false;
        }
        ++g;
        ++w;
    }
    return g == got.size();
}

struct Ran {
    std::string out, err;
    int status;
};

// Runs the program on args (the program's name first), its standard
// streams captured; a list is always given as a file, so the fuzzer's own
// standard input is never read.
Ran run(const std::vector<const char*>& args)
{
    std::vector<const char*> argv = args;
    argv.push_back(nullptr);
    Captured out;
    Captured err;
    const int status = hdstamp::run(static_cast<int>(args.size()), argv.data(), out.stream,
                                    err.stream, today_count());
    return {out.text(), err.text(), status};
}

// The runs of a list's mode on the list at path, each against its model:
// as lines and as a sheet, by number and by name, with --lost-zeros and
// without.
void check_list(const std::string& list, const char* path)
{
    // As a sheet where no row reaches the longest a row may be.
    const bool sheet = list.size() < 100000;
    const struct {
        std::vector<const char*> options;
        bool runs;
        ModelList want;
    } runs[] = {
        {{}, true, model_list(list, path, false)},
        {{"--lost-zeros"}, true, model_list(list, path, true)},
        {{"--column", "2"}, sheet, sheet ? model_sheet(list, path, 2, false) : ModelList{}},
        {{"--lost-zeros", "--column", "2"},
         sheet,
         sheet ? model_sheet(list, path, 2, true) : ModelList{}},
        {{"--column", column_name}, sheet, sheet ? model_sheet(list, path, 0, false) : ModelList{}},
    };
    for (const auto& r : runs) {
        if (!r.runs) {
            continue;
        }
        for (const char* mode : {"--list", "--table"}) {
            std::vector<const char*> args = {"hdstamp", mode};
            args.insert(args.end(), r.options.begin(), r.options.end());
            args.insert(args.end(), {"--", path});
            const Ran got = run(args);
            check(got.status == (r.want.refused ? 1 : 0));
            if (std::strcmp(mode, "--table") == 0) {
                // A table's standard error holds what is said of the whole
                // input, not of a line.
                check_text(got.err, r.want.whole + r.want.summary, false);
                check_text(got.out, r.want.table, true);
            } else {
                check_text(got.err, r.want.err + r.want.whole + r.want.summary, true);
                check_text(got.out, r.want.out, true);
            }
        }
    }
    if (sheet) {
        const ModelList header = model_header(list, path);
        const Ran got = run({"hdstamp", "--header", "--", path});
        check(got.status == (header.refused ? 1 : 0));
        check_text(got.out, header.out, false);
        check_text(got.err, header.whole, false);
    }
}

// Runs the program on typed as its argument, after "--" where
// after_dashes, and checks it against the model; an option that reads a
// list is given the list at path, as the list's model has it.
void check_argument(const std::string& typed, bool after_dashes, const char* path,
                    const std::string& list)
{
    const std::string code = strip(typed);
    if (!after_dashes && (code == "--list" || code == "--table" || code == "--header")) {
        if (list.size() >= 100000) {
            return; // the sheet's model reads no row so long
        }
        const Ran got = run({"hdstamp", typed.c_str(), "--", path});
        const ModelList want =
            code == "--header" ? model_header(list, path) : model_list(list, path, false);
        check(got.status == (want.refused ? 1 : 0));
        if (code == "--list") {
            check_text(got.out, want.out, true);
            check_text(got.err, want.err + want.whole + want.summary, true);
        } else if (code == "--table") {
            check_text(got.out, want.table, true);
            check_text(got.err, want.whole + want.summary, false);
        } else {
            check_text(got.out, want.out, false);
            check_text(got.err, want.whole, false);
        }
        return;
    }
    const Ran got =
        after_dashes ? run({"hdstamp", "--", typed.c_str()}) : run({"hdstamp", typed.c_str()});
    const std::string& report = got.out;
    const std::string& message = got.err;
    const int status = got.status;
    if (!after_dashes && (code == "--help" || code == "-h" || code == "--version")) {
        check(status == 0 && message.empty() && !report.empty());
        return;
    }
    if (!after_dashes && code == "--") {
        check(status == 1 && message.empty() && report.rfind("\ncommand line:", 0) == 0);
        return;
    }
    if (!after_dashes && (code == "--lost-zeros" || code == "--column")) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: " + code +
                             " goes after --list or --table; hdstamp --help lists "
                             "the options\n");
        return;
    }
    if (!after_dashes && option_like(code)) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: unknown option '" + escaped(code) +
                             "'; hdstamp --help lists the options\n");
        return;
    }
    if (code.size() < 4) {
        const ModelSaid said = model_said(code, std::nullopt);
        check(status == 1 && report.empty());
        check(message == "hdstamp: '" + escaped(code) + "': " + too_short +
                             (said.readings.empty() ? "" : "; " + said.readings_text) +
                             "; hdstamp --help explains it\n");
        return;
    }
    const std::optional<ModelFields> fields = model_cut(code);
    if (!fields) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: " + escaped(code) + ": day field out of range\n");
        return;
    }
    check(status == 0);
    const std::size_t at = non_digit(code);
    std::string want = at == std::string::npos
                           ? std::string()
                           : "hdstamp: warning: '" + escaped(code) + "' is not all digits (" +
                                 shown_byte(code, at) + ", byte " + std::to_string(at + 1) +
                                 "); each field was read up to its first non-digit" +
                                 typo_words(code) + "\n";
    const ModelDate date = model_date(fields->yy, fields->ww, fields->d);
    const ModelSaid said = model_said(code, fields);
    if (!said.label.empty()) {
        want += "hdstamp: warning: '" + escaped(code) + "' has " + said.label + "\n";
    }
    if (date.place != Place::inside) {
        want += "hdstamp: warning: '" + escaped(code) + "' gives " + date.iso + ", which is " +
                window_words(date, said) + "\n";
    }
    check(alike(message, want));
    const std::string echo = "\n" + code + " is the Seagate disk manufacture date to convert\n";
    check(report.compare(0, echo.size(), echo) == 0);
    const std::string rest = expected_lines(fields->yy, fields->ww, fields->d);
    check(report.compare(echo.size(), rest.size(), rest) == 0);
    check(report.size() >= 2 && report.compare(report.size() - 2, 2, " \n") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string list(reinterpret_cast<const char*>(data), size);
    // The list is a file of its own: the fuzzer's own standard input stays
    // untouched.
    char path[] = "/tmp/hdstamp-fuzz-list-XXXXXX";
    const int fd = mkstemp(path);
    check(fd >= 0);
    check(write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size()));
    close(fd);
    check_list(list, path);
    // An argument is a C string: it ends at its first NUL.
    const std::string typed(reinterpret_cast<const char*>(data),
                            strnlen(reinterpret_cast<const char*>(data), size));
    check_argument(typed, false, path, list);
    check_argument(typed, true, path, list);
    std::remove(path);
    return 0;
}
