// Any byte string as the program's argument, through the program's own path
// from the argument vector to the exit status, with the report checked
// against an independent computation of the date.
#include "hdstamp/read_code.h"
#include "hdstamp/run.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The date the report must show: the first Saturday of July plus the weeks
// and days, in fiscal years of exactly 365 days; and the first row of the
// closing June block, June 1 under its weekday. Fiscal years YY from 69 on
// begin in the 1900s. Empty when the year is beyond std::chrono's range.
struct Expected {
    std::string result_line;
    std::string first_row;
};

Expected expected_report(int year_field, int week_field, int day_field)
{
    using namespace std::chrono;
    const int fiscal = (year_field >= 69 ? 1899 : 1999) + year_field;
    const sys_days july1{year{fiscal} / July / 1};
    const sys_days saturday = july1 + (Saturday - weekday{july1});
    const long long n = (saturday - sys_days{year{fiscal} / January / 1}).count() + 1;
    const long long total = n + 7LL * week_field + day_field;
    long long years = (total - 1) / 365;
    if ((total - 1) % 365 < 0) {
        --years;
    }
    const long long result_year = fiscal + years;
    if (result_year < -30000 || result_year > 30000) {
        return {};
    }
    const year y{static_cast<int>(result_year)};
    const year_month_day date{sys_days{y / January / 1} + days{total - years * 365 - 1}};
    char text[96];
    std::snprintf(text, sizeof text,
                  "\nThe manufacture date of the drive is %02u/%02u/%d  +-1 day for leap years\n",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()));
    const unsigned column = weekday{sys_days{y / June / 1}}.c_encoding();
    return {text, "Su Mo Tu We Th Fr Sa\n" + std::string(25 + 3 * column, ' ') + " 1 "};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An argument is a C string: it ends at its first NUL.
    const std::string code(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const char* const argv[] = {"hdstamp", code.c_str(), nullptr};

    Captured out;
    Captured err;
    const int status = hdstamp::run(2, argv, out.stream, err.stream);
    const std::string report = out.text();
    const std::string message = err.text();

    int year_field = 0;
    int week_field = 0;
    int day_field = 0;
    if (hdstamp::cut_code(code, &year_field, &week_field, &day_field) != 0) {
        // Refused: one line on the error stream, nothing else.
        check(status == 1);
        check(report.empty());
        check(!message.empty() && message.find('\n') == message.size() - 1);
        return 0;
    }
    check(status == 0);
    check(message.empty());
    const std::string echo = "\n" + code + " is the Seagate disk manufacture date to convert\n";
    check(report.compare(0, echo.size(), echo) == 0);
    check(report.size() >= 2 && report.compare(report.size() - 2, 2, " \n") == 0);
    const Expected expected = expected_report(year_field, week_field, day_field);
    if (!expected.result_line.empty()) {
        const std::size_t at = report.find(expected.result_line, echo.size());
        check(at != std::string::npos);
        check(report.find(expected.first_row, at) != std::string::npos);
    }
    return 0;
}
