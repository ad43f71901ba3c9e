// Any byte string as the program's argument, through the program's own path
// from the argument vector to the exit status, and the same bytes as a list
// for --list; both checked against a model of what the program must do. The
// model is written from the rules the program follows (the README's "How
// codes are read" and "Many codes at once"), not from its code: it reads
// fields with strtoll and dates with std::chrono, and calls nothing of the
// decoder but run().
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

// That byte as the messages show it: escaped, and \xNN above ASCII.
std::string shown_byte(const std::string& code, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(code[at]);
    if (byte >= 0x80) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        return hex;
    }
    return escaped(code.substr(at, 1));
}

bool option_like(const std::string& text)
{
    return text.size() >= 2 && text[0] == '-' &&
           (text[1] == '-' || std::isalpha(static_cast<unsigned char>(text[1])) != 0);
}

std::string strip(const std::string& typed)
{
    std::size_t begin = 0;
    std::size_t end = typed.size();
    while (begin < end && white(typed[begin])) {
        ++begin;
    }
    while (end > begin && white(typed[end - 1])) {
        --end;
    }
    return typed.substr(begin, end - begin);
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

// What --list prints for the lines of list, by the rules: a byte-order
// mark at its start skipped; blank lines skipped; a line with a NUL, one
// that begins as an option, one too short, one with a byte other than a
// digit and one whose day does not fit refused with their line numbers;
// every other code, a tab and its exact date (chrono's, where its years
// reach).
void check_list(const std::string& list)
{
    Captured out;
    Captured err;
    // run() reads a list from standard input or files; the fuzzer's own
    // standard input must stay untouched, so the list is a file of its own.
    char path[] = "/tmp/hdstamp-fuzz-list-XXXXXX";
    const int fd = mkstemp(path);
    check(fd >= 0);
    check(write(fd, list.data(), list.size()) == static_cast<ssize_t>(list.size()));
    close(fd);
    const char* const argv[] = {"hdstamp", "--list", path, nullptr};
    const int status = hdstamp::run(3, argv, out.stream, err.stream);
    std::remove(path);
    const std::string got_out = out.text();
    const std::string got_err = err.text();

    std::string want_out;
    std::string want_err;
    bool complete = true; // false where a year is beyond chrono's
    std::size_t start = list.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    unsigned long long number = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        const bool last = end == std::string::npos;
        end = last ? list.size() : end;
        const std::string line = list.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::string at =
            std::string("hdstamp: ") + path + ":" + std::to_string(number) + ": ";
        if (line.find('\0') != std::string::npos) {
            want_err += at + "a NUL byte in the line\n";
            continue;
        }
        const std::string code = strip(line);
        if (code.empty()) {
            continue;
        }
        if (option_like(code)) {
            want_err += at + "'" + escaped(code) + "': an option, not a date code\n";
            continue;
        }
        if (code.size() < 4) {
            want_err += at + "'" + escaped(code) +
                        "': a date code has at least four characters, YYWD or YYWWD; hdstamp "
                        "--help explains it\n";
            continue;
        }
        if (const std::size_t bad = non_digit(code); bad != std::string::npos) {
            want_err += at + "'" + escaped(code) + "': a date code is digits only; '" +
                        shown_byte(code, bad) + "' (byte " + std::to_string(bad + 1) +
                        ") is not a digit\n";
            continue;
        }
        const std::optional<ModelFields> f = model_cut(code);
        if (!f) {
            want_err += at + escaped(code) + ": day field out of range\n";
            continue;
        }
        using namespace std::chrono;
        const long long start_year = f->yy >= 69 && f->yy <= 99 ? 1899 + f->yy : 1999 + f->yy;
        const sys_days july1{year{static_cast<int>(start_year)} / July / 1};
        const long long offset = 7 * f->ww + f->d;
        if (offset < -10000000 || offset > 10000000) {
            complete = false; // beyond chrono's years
            want_out += escaped(code) + "\t?\n";
            continue;
        }
        const year_month_day date{july1 + (Saturday - weekday{july1}) + days{offset}};
        char text[48];
        const int y = static_cast<int>(date.year());
        std::snprintf(text, sizeof text,
                      y >= 0 && y <= 9999 ? "\t%04d-%02u-%02u\n" : "\t%+05d-%02u-%02u\n", y,
                      unsigned{date.month()}, unsigned{date.day()});
        want_out += escaped(code) + text;
    }
    check(status == (want_err.empty() ? 0 : 1));
    check(got_err == want_err);
    if (complete) {
        check(got_out == want_out);
    } else {
        check(std::count(got_out.begin(), got_out.end(), '\n') ==
              std::count(want_out.begin(), want_out.end(), '\n'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check_list(std::string(reinterpret_cast<const char*>(data), size));

    // An argument is a C string: it ends at its first NUL.
    const std::string typed(reinterpret_cast<const char*>(data),
                            strnlen(reinterpret_cast<const char*>(data), size));
    if (strip(typed) == "--list") {
        return 0; // it would read the fuzzer's own standard input
    }
    const char* const argv[] = {"hdstamp", typed.c_str(), nullptr};

    Captured out;
    Captured err;
    const int status = hdstamp::run(2, argv, out.stream, err.stream);
    const std::string report = out.text();
    const std::string message = err.text();

    const std::string code = strip(typed);
    if (code == "--help" || code == "-h" || code == "--version") {
        check(status == 0 && message.empty() && !report.empty());
        return 0;
    }
    if (option_like(code)) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: unknown option '" + escaped(code) +
                             "'; hdstamp --help lists the options\n");
        return 0;
    }
    if (code.size() < 4) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: '" + escaped(code) +
                             "': a date code has at least four characters, YYWD or YYWWD; "
                             "hdstamp --help explains it\n");
        return 0;
    }
    const std::optional<ModelFields> fields = model_cut(code);
    if (!fields) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: " + escaped(code) + ": day field out of range\n");
        return 0;
    }
    check(status == 0);
    const std::size_t at = non_digit(code);
    check(message == (at == std::string::npos
                          ? std::string()
                          : "hdstamp: warning: '" + escaped(code) + "' is not all digits ('" +
                                shown_byte(code, at) + "', byte " + std::to_string(at + 1) +
                                "); each field was read up to its first non-digit\n"));
    const std::string echo = "\n" + code + " is the Seagate disk manufacture date to convert\n";
    check(report.compare(0, echo.size(), echo) == 0);
    const std::string rest = expected_lines(fields->yy, fields->ww, fields->d);
    check(report.compare(echo.size(), rest.size(), rest) == 0);
    check(report.size() >= 2 && report.compare(report.size() - 2, 2, " \n") == 0);
    return 0;
}
