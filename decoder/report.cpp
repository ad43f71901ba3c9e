#include "hdstamp/report.h"

#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"

#include <cstdint>
#include <cstring>

namespace hdstamp {

namespace {

// The C locale's isspace, without its undefined behaviour for bytes above
// 127 passed as negative chars.
constexpr bool is_space(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Position of the first byte at or after i (<= text.size()) that is not c,
// or text.size(). Padding runs (leading spaces or zeros) can fill a whole
// 128 KiB argument, so they are passed eight bytes at a time; the reads
// stay inside the view.
std::size_t skip_run(std::string_view text, std::size_t i, char c) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(c);
    while (text.size() - i >= sizeof pattern) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word != pattern) {
            break;
        }
        i += sizeof word;
    }
    while (i < text.size() && text[i] == c) {
        ++i;
    }
    return i;
}

// The field of code between positions from and to, clipped to its end.
constexpr std::string_view slice(std::string_view code, std::size_t from, std::size_t to) noexcept
{
    from = from < code.size() ? from : code.size();
    to = to < code.size() ? to : code.size();
    return code.substr(from, to - from);
}

// Fiscal years are 365 days long, in leap years too: the usage text warns
// that the result may be a day off. A total outside 1..365 moves whole
// fiscal years at once, so that any int day field takes constant time.
void roll_over(long long total, int year, int* day_number, int* result_year) noexcept
{
    // total = week * 7 + n + day with |week| <= 99, n <= 366 and day an
    // int, so |total| < 2^31 + 1100: at most about 5.9 million years either
    // way, which int holds from any year near 2000.
    long long years = (total - 1) / 365;
    if ((total - 1) % 365 < 0) {
        --years; // floor, not truncation, for totals below 1
    }
    *day_number = static_cast<int>(total - years * 365); // [1, 365]
    *result_year = static_cast<int>(year + years);       // year is near 2000
}

// Writes code so that it stays on one line and shows what was typed:
// control characters and the backslash come out as C escapes.
void print_escaped(std::string_view code, std::FILE* out) noexcept
{
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            std::fputs("\\\\", out);
        } else if (byte < 0x20 || byte == 0x7f) {
            std::fprintf(out, "\\x%02x", static_cast<unsigned>(byte));
        } else {
            std::fputc(c, out);
        }
    }
}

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

} // namespace

int read_field(std::string_view field, int* value) noexcept
{
    std::size_t i = skip_run(field, 0, ' ');
    while (i < field.size() && is_space(field[i])) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Leading zeros add nothing; the magnitude never passes 2^31 + 9 before
    // the check below stops it.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31; // |INT_MIN|
    std::uint64_t magnitude = 0;
    for (i = skip_run(field, i, '0'); i < field.size() && is_digit(field[i]); ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(field[i] - '0');
        if (magnitude > limit) {
            return -1;
        }
    }
    if (!negative && magnitude == limit) {
        return -1;
    }
    *value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                      : static_cast<int>(magnitude);
    return 0;
}

int cut_code(std::string_view code, int* year_field, int* week_field, int* day_field) noexcept
{
    // Four characters are YWWD; every other length, shorter ones included,
    // is YYWWD with the day running to the end.
    const std::size_t week_at = code.size() == 4 ? 1 : 2;
    const std::size_t day_at = week_at + 2;
    int year = 0;
    int week = 0;
    int day = 0;
    if (read_field(slice(code, day_at, code.size()), &day) != 0 ||
        read_field(slice(code, week_at, day_at), &week) != 0 ||
        read_field(slice(code, 0, week_at), &year) != 0) {
        return -1;
    }
    *year_field = year;
    *week_field = week;
    *day_field = day;
    return 0;
}

void print_usage(std::FILE* out) noexcept
{
    for (const char* text : usage_text) {
        // Not fputs: the Windows C runtime's fputs and fwrite report success
        // on a standard output whose handle was closed, and leave no error
        // behind for the check at exit; its fprintf does not.
        std::fprintf(out, "%s", text);
    }
}

void print_usage() noexcept
{
    print_usage(stdout);
}

int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        print_usage(out);
        return 1;
    }
    const char* code = argv[1];

    int year_field = 0; // [-9, 99]: at most two characters
    int week_field = 0; // [-9, 99]
    int day_field = 0;  // any int
    if (cut_code(code, &year_field, &week_field, &day_field) != 0) {
        std::fputs("hdstamp: ", err);
        print_escaped(code, err);
        std::fputs(": day field out of range\n", err);
        return 1;
    }

    std::fprintf(out, "\n%s is the Seagate disk manufacture date to convert\n", code);

    const int year = year_field + 1999; // [1990, 2098]
    int saturday = 1;                   // [1, 7]: some day of July's first week is a Saturday
    while (day_of_week(7, saturday, year) != 6) {
        ++saturday;
    }
    int n = 0; // [182, 189]
    day_of_year(7, saturday, year, &n, 0);

    std::fprintf(out, "\nWhich is %d weeks and %d days after\n", week_field, day_field);
    std::fprintf(out, "%d/%d/%d the first saturday of July %d\n", 7, saturday, year, year);

    const long long total = static_cast<long long>(week_field) * 7 + n + day_field;
    int day_number = 0;
    int result_year = 0;
    roll_over(total, year, &day_number, &result_year);
    int month = 0;
    int day = 0;
    date_from_day_of_year(&month, &day, day_number, result_year);

    std::fprintf(out,
                 "\nThe manufacture date of the drive is %02d/%02d/%d  +-1 day for leap years\n",
                 month, day, result_year);
    print_month_calendar(out, 1, 6, result_year);
    return 0;
}

} // namespace hdstamp
