#include "hdstamp/report.h"

#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"

#include <cstring>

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

} // namespace

void print_report(std::FILE* out, const char* code, int week_field, int day_field,
                  const manufacture_date& date) noexcept
{
    std::fprintf(out, "\n%s is the Seagate disk manufacture date to convert\n", code);
    std::fprintf(out, "\nWhich is %d weeks and %d days after\n", week_field, day_field);
    std::fprintf(out, "%d/%d/%d the first saturday of July %d\n", 7, date.first_saturday,
                 date.fiscal_year, date.fiscal_year);
    std::fprintf(out,
                 "\nThe manufacture date of the drive is %02d/%02d/%d  +-1 day for leap years\n",
                 date.month, date.day, date.year);
    // June of the result's year, each day under its own weekday: June 1
    // stands in its weekday's column (day_of_week is exact for any int year).
    print_month_calendar(out, day_of_week(6, 1, date.year) + 1, 6, date.year);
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

void print_refusal(std::FILE* err, const char* code) noexcept
{
    std::fputs("hdstamp: ", err);
    for (const char* p = code; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (*p == '\\') {
            std::fputs("\\\\", err);
        } else if (byte < 0x20 || byte == 0x7f) {
            std::fprintf(err, "\\x%02x", static_cast<unsigned>(byte));
        } else {
            std::fputc(*p, err);
        }
    }
    std::fputs(": day field out of range\n", err);
}

void print_write_error(std::FILE* err, int cause) noexcept
{
    if (cause != 0) {
        std::fprintf(err, "hdstamp: write error: %s\n", std::strerror(cause));
    } else {
        std::fputs("hdstamp: write error\n", err);
    }
}

} // namespace hdstamp
