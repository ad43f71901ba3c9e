// Any byte string as the program's argument (alone and after "--"),
// through the program's own path from the argument vector to the exit
// status, and the same bytes as a list for --list and --table; each checked
// against a model of what the program must do. The model is written from
// the rules the program follows (the README's "How codes are read" and
// "Many codes at once"), not from its code: it reads fields with strtoll,
// dates with std::chrono against a fixed today given to run(), tells UTF-8
// by encoding code points back, and calls nothing of the decoder but run().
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

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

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

// The text of a list as the program reads it: UTF-8 with a byte-order
// mark at its start dropped, or UTF-16 after its mark, turned into UTF-8
// with U+FFFD for what is no text and the line it stands in marked (its
// number from 1, and the refusal's words).
struct ModelText {
    std::string utf8;
    std::vector<std::pair<unsigned long long, std::string>> flaws;
};
ModelText model_text(const std::string& list)
{
    ModelText text;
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
        text.flaws.emplace_back(std::count(text.utf8.begin(), text.utf8.end(), '\n') + 1, why);
        text.utf8 += utf8(0xfffd);
    };
    const std::string half = "not UTF-16 text: half of a surrogate pair";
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
            flaw(half);
        } else {
            text.utf8 += utf8(u);
        }
    }
    if (list.size() % 2 == 1) {
        flaw("not UTF-16 text: its last byte has no pair");
    }
    return text;
}

// What --list (err and out) and --table (table) give for the lines of a
// list, by the rules: a byte-order mark at its start skipped, UTF-16 read;
// blank lines skipped (in a table, two tabs); a line that is no UTF-16,
// with a NUL, one that begins as an option, one too short, one with a
// byte other than a digit and one whose day does not fit refused with
// their line numbers; every other code, a tab and its exact date (chrono's,
// where its years reach), with its warnings (what no label carries, a date
// outside the window, with the code's zero readings); last, the count of
// codes that lost their zeros.
struct ModelList {
    std::string out, err, table, summary;
    bool refused = false;
};
// The list's answers so far, and its counts of codes that lost their
// zeros.
struct ModelState {
    ModelList want;
    unsigned long long plain = 0;
    unsigned long long may = 0;
};

// A sheet's row as the CSV format defines it, by the model's own reading:
// each cell's text, quotes taken off; the separator, where known, or else
// any of a tab, ';' and ',' separates.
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
// a sheet's cells.
std::string cells_note(const std::string& code, bool whole_line)
{
    const char separator = whole_line ? model_separator(code) : '\0';
    if (separator == '\0') {
        return "";
    }
    return "; the line holds " + std::to_string(model_cells(code, separator).size()) +
           (separator == '\t'  ? " cells separated by tabs"
            : separator == ';' ? " cells separated by semicolons"
                               : " cells separated by commas") +
           ": --column chooses one";
}

// What --list and --table give for one line (whole_line) or one cell of a
// sheet's row, numbered number; flaw, where not null, is what its text's
// encoding said of it.
void model_line(ModelState& m, const std::string& line, unsigned long long number,
                const std::string& path, const std::string* flaw, bool whole_line)
{
    const std::string at = "hdstamp: " + path + ":" + std::to_string(number) + ": ";
    const std::string code = strip(line);
    const auto refuse = [&](const std::string& quoted, const std::string& why,
                            const std::string& advice = "") {
        m.want.refused = true;
        m.want.err.append(at).append(quoted).append(why).append(advice).append("\n");
        m.want.table.append(field(code)).append("\t\t").append(why).append("\n");
    };
    if (flaw != nullptr) {
        refuse("", *flaw);
        return;
    }
    if (code.empty()) {
        m.want.table += "\t\t\n";
        return;
    }
    const std::string quoted = "'" + escaped(code) + "': ";
    if (line.find('\0') != std::string::npos) {
        refuse("", "a NUL byte in the line, as in UTF-16 text without its byte-order mark");
        return;
    }
    if (option_like(code)) {
        refuse(quoted, "an option, not a date code");
        return;
    }
    if (code.size() < 4) {
        const ModelSaid said = model_said(code, std::nullopt);
        m.plain += said.readings.empty() ? 0 : 1;
        refuse(quoted,
               too_short + (said.readings.empty() ? "" : "; " + said.readings_text) +
                   cells_note(code, whole_line),
               "; hdstamp --help explains it");
        return;
    }
    if (const std::size_t bad = non_digit(code); bad != std::string::npos) {
        const std::string note = cells_note(code, whole_line);
        refuse(quoted,
               "a date code is digits only; " + shown_byte(code, bad) + " (byte " +
                   std::to_string(bad + 1) + ") is not a digit" + note,
               note.empty() ? "" : "; hdstamp --help explains it");
        return;
    }
    const std::optional<ModelFields> f = model_cut(code);
    if (!f) {
        refuse(escaped(code) + ": ", "day field out of range");
        return;
    }
    const ModelDate date = model_date(f->yy, f->ww, f->d);
    const ModelSaid said = model_said(code, f);
    m.want.out += code + "\t" + date.iso + "\n";
    std::vector<std::string> notes;
    if (!said.label.empty()) {
        m.want.err.append(at).append("warning: '").append(code).append("' has ");
        m.want.err.append(said.label).append("\n");
        notes.push_back(said.label);
    }
    if (date.place != Place::inside) {
        m.want.err.append(at).append("warning: '").append(code).append("' gives ");
        m.want.err.append(date.iso).append(", which is ");
        m.want.err.append(window_words(date, said)).append("\n");
        notes.push_back(window_words(date, said));
        m.plain += said.readings.empty() ? 0 : 1;
    } else if (!said.readings.empty()) {
        notes.push_back("if its leading 0 was lost, " + said.readings[0].first + " gives " +
                        said.readings[0].second);
        ++m.may;
    }
    std::string note;
    for (const std::string& n : notes) {
        note += (note.empty() ? "" : "; ") + n;
    }
    m.want.table.append(code).append("\t").append(date.iso).append("\t").append(note);
    m.want.table.append("\n");
}

std::string model_summary(const ModelState& m, const std::string& path)
{
    if (m.plain == 0) {
        return "";
    }
    return "hdstamp: " + path + ": warning: " + std::to_string(m.plain) +
           (m.plain == 1 ? " code looks like a number that lost its leading zeros"
                         : " codes look like numbers that lost their leading zeros") +
           " (05062 kept as 5062)" +
           (m.may == 0 ? "" : ", and " + std::to_string(m.may) + " more of four digits may have") +
           "; --lost-zeros reads them with their zeros\n";
}

ModelList model_list(const std::string& list, const std::string& path)
{
    ModelState m;
    const ModelText text = model_text(list);
    std::size_t start = 0;
    unsigned long long number = 0;
    while (start < text.utf8.size()) {
        std::size_t end = text.utf8.find('\n', start);
        end = end == std::string::npos ? text.utf8.size() : end;
        const std::string line = text.utf8.substr(start, end - start);
        start = end + 1;
        ++number;
        const auto flawed = std::find_if(text.flaws.begin(), text.flaws.end(),
                                         [number](const auto& f) { return f.first == number; });
        model_line(m, line, number, path, flawed != text.flaws.end() ? &flawed->second : nullptr,
                   true);
    }
    m.want.summary = model_summary(m, path);
    return m.want;
}

// What --column 2 gives for a sheet whose text is all text (no flaw of its
// encoding): rows end at line ends outside quotes, a quote never closed
// refuses its row and reading starts again after the line that opened it.
ModelList model_sheet(const std::string& list, const std::string& path)
{
    ModelState m;
    const std::string text = model_text(list).utf8;
    char separator = '\0';
    bool known = false;
    std::size_t start = 0;
    unsigned long long line = 1;
    while (start < text.size()) {
        bool quoted = false;
        bool begins = true;
        std::size_t quote_at = 0;
        unsigned long long quote_line = line;
        unsigned long long at_line = line;
        std::size_t i = start;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else if (c == '\n') {
                    ++at_line;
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
                quote_line = at_line;
            }
            begins = false;
        }
        const std::string at = "hdstamp: " + path + ":" + std::to_string(line) + ": ";
        if (quoted) {
            const std::string why = "a double quote opened on this line is never closed";
            m.want.refused = true;
            m.want.err += at + why + "\n";
            m.want.table += "\t\t" + why + "\n";
            const std::size_t next = text.find('\n', quote_at);
            start = next == std::string::npos ? text.size() : next + 1;
            line = quote_line + 1;
            continue;
        }
        std::string row = text.substr(start, i - start);
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        if (!known && row.find_first_not_of(" \t\r\v\f") != std::string::npos) {
            separator = model_separator(row);
            known = true;
        }
        const std::vector<std::string> cells =
            row.empty() ? std::vector<std::string>{""} : model_cells(row, separator);
        if (!row.empty() && cells.size() < 2) {
            const std::string why =
                "no cell 2 in this row (it has " + std::to_string(cells.size()) + ")";
            m.want.refused = true;
            m.want.err += at + why + "; hdstamp --help explains it\n";
            m.want.table += "\t\t" + why + "\n";
        } else {
            model_line(m, row.empty() ? std::string() : cells[1], line, path, nullptr, false);
        }
        line = at_line + 1;
        start = i + 1;
    }
    m.want.summary = model_summary(m, path);
    return m.want;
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

void check_run(const char* option, bool column, const char* path, const ModelList& want);

// Runs the program with args on list, kept in a file of its own (the
// fuzzer's own standard input must stay untouched), and checks it against
// the model, as lines and as a sheet's second column.
void check_list(const std::string& list)
{
    char path[] = "/tmp/hdstamp-fuzz-list-XXXXXX";
    const int fd = mkstemp(path);
    check(fd >= 0);
    check(write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size()));
    close(fd);
    const ModelList lines = model_list(list, path);
    // As a sheet, where its text has no flaw of its encoding and no row
    // reaches the longest a row may be.
    const bool sheet = model_text(list).flaws.empty() && list.size() < 100000;
    const ModelList cells = sheet ? model_sheet(list, path) : ModelList{};
    for (const bool column : {false, true}) {
        if (column && !sheet) {
            continue;
        }
        for (const char* option : {"--list", "--table"}) {
            check_run(option, column, path, column ? cells : lines);
        }
    }
    std::remove(path);
}

// Runs the program with option (and --column 2 where column) on the list
// at path, and checks it against want.
void check_run(const char* option, bool column, const char* path, const ModelList& want)
{
    {
        Captured out;
        Captured err;
        const char* const plain[] = {"hdstamp", option, "--", path, nullptr};
        const char* const by_column[] = {"hdstamp", option, "--column", "2", "--", path, nullptr};
        const int status = column
                               ? hdstamp::run(6, by_column, out.stream, err.stream, today_count())
                               : hdstamp::run(4, plain, out.stream, err.stream, today_count());
        const std::string got_out = out.text();
        const std::string got_err = err.text();
        const bool table = std::strcmp(option, "--table") == 0;
        check(status == (want.refused ? 1 : 0));
        if (table) {
            check(got_err == want.summary && alike(got_out, want.table));
        } else {
            check(alike(got_err, want.err + want.summary) && alike(got_out, want.out));
        }
    }
}

// Runs the program on typed as its argument, after "--" where
// after_dashes, and checks it against the model under either reading of
// today.
void check_argument(const std::string& typed, bool after_dashes)
{
    const char* const alone[] = {"hdstamp", typed.c_str(), nullptr};
    const char* const dashed[] = {"hdstamp", "--", typed.c_str(), nullptr};
    Captured out;
    Captured err;
    const int status = after_dashes ? hdstamp::run(3, dashed, out.stream, err.stream, today_count())
                                    : hdstamp::run(2, alone, out.stream, err.stream, today_count());
    const std::string report = out.text();
    const std::string message = err.text();

    const std::string code = strip(typed);
    if (!after_dashes && (code == "--help" || code == "-h" || code == "--version")) {
        check(status == 0 && message.empty() && !report.empty());
        return;
    }
    if (!after_dashes && code == "--") {
        check(status == 1 && message.empty() && report.rfind("\ncommand line:", 0) == 0);
        return;
    }
    if (!after_dashes && code == "--lost-zeros") {
        check(status == 1 && report.empty());
        check(message == "hdstamp: --lost-zeros goes after --list or --table; hdstamp --help lists "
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
                                 "); each field was read up to its first non-digit\n";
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
    check_list(std::string(reinterpret_cast<const char*>(data), size));

    // An argument is a C string: it ends at its first NUL.
    const std::string typed(reinterpret_cast<const char*>(data),
                            strnlen(reinterpret_cast<const char*>(data), size));
    // --list and --table would read the fuzzer's own standard input.
    if (strip(typed) != "--list" && strip(typed) != "--table") {
        check_argument(typed, false);
    }
    check_argument(typed, true);
    return 0;
}
