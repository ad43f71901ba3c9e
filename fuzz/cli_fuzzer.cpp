// Any byte string as the program's argument, through the program's own path
// from the argument vector to the exit status, checked against a model of
// what the program must do. The model is written from the rules the program
// follows (the README's "How codes are read"), not from its code: it reads
// fields with strtoll and dates with std::chrono, and calls nothing of the
// decoder but run().
#include "hdstamp/run.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An argument is a C string: it ends at its first NUL.
    const std::string typed(reinterpret_cast<const char*>(data),
                            strnlen(reinterpret_cast<const char*>(data), size));
    const char* const argv[] = {"hdstamp", typed.c_str(), nullptr};

    Captured out;
    Captured err;
    const int status = hdstamp::run(2, argv, out.stream, err.stream);
    const std::string report = out.text();
    const std::string message = err.text();

    if (typed == "--help" || typed == "--version") {
        check(status == 0 && message.empty() && !report.empty());
        return 0;
    }
    std::size_t begin = 0;
    std::size_t end = typed.size();
    while (begin < end && white(typed[begin])) {
        ++begin;
    }
    while (end > begin && white(typed[end - 1])) {
        --end;
    }
    const std::string code = typed.substr(begin, end - begin);
    if (code.size() < 4) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: '" + escaped(code) +
                             "': a date code has four or five characters; hdstamp --help "
                             "explains it\n");
        return 0;
    }
    // YYWD at four characters, YYWWD with the day to the end otherwise.
    const std::size_t day_at = code.size() == 4 ? 3 : 4;
    const std::optional<long long> yy = model_field(code.substr(0, 2));
    const std::optional<long long> ww = model_field(code.substr(2, day_at - 2));
    const std::optional<long long> d = model_field(code.substr(day_at));
    check(yy && ww);
    if (!d) {
        check(status == 1 && report.empty());
        check(message == "hdstamp: " + escaped(code) + ": day field out of range\n");
        return 0;
    }
    check(status == 0 && message.empty());
    const std::string echo = "\n" + code + " is the Seagate disk manufacture date to convert\n";
    check(report.compare(0, echo.size(), echo) == 0);
    const std::string rest = expected_lines(*yy, *ww, *d);
    check(report.compare(echo.size(), rest.size(), rest) == 0);
    check(report.size() >= 2 && report.compare(report.size() - 2, 2, " \n") == 0);
    return 0;
}
