#include "hdstamp/report.h"

#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"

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

// Prints text as data. The texts come from C strings, so they hold no NUL
// to end "%.*s" early; its length is an int, so a text longer than INT_MAX
// goes in several pieces.
void print_text(std::FILE* out, std::string_view text) noexcept
{
    while (!text.empty()) {
        const std::size_t piece = text.size() < INT_MAX ? text.size() : INT_MAX;
        std::fprintf(out, "%.*s", static_cast<int>(piece), text.data());
        text.remove_prefix(piece);
    }
}

constexpr bool needs_escape(char c) noexcept
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '\\' || byte < 0x20 || byte == 0x7f;
}

// Prints text with the bytes that would break the line or hide what was
// typed as C escapes; the runs between them go out whole.
void print_escaped(std::FILE* err, std::string_view text) noexcept
{
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !needs_escape(text[plain])) {
            ++plain;
        }
        print_text(err, text.substr(0, plain));
        text.remove_prefix(plain);
        if (!text.empty()) {
            if (text.front() == '\\') {
                std::fprintf(err, "\\\\");
            } else {
                std::fprintf(err, "\\x%02x",
                             static_cast<unsigned>(static_cast<unsigned char>(text.front())));
            }
            text.remove_prefix(1);
        }
    }
}

} // namespace

// Every line goes out through fprintf, one way for the whole report. A
// write that fails, a full disk or a closed handle, sets the stream's
// error, at the latest when the buffer is flushed at the end, where the
// program checks it.
void print_report(std::FILE* out, std::string_view code, int week_field, int day_field,
                  const manufacture_date& date) noexcept
{
    std::fprintf(out, "\n");
    print_text(out, code);
    std::fprintf(out, " is the Seagate disk manufacture date to convert\n");
    std::fprintf(out, "\nWhich is %d weeks and %d days after\n", week_field, day_field);
    std::fprintf(out, "%d/%d/%d the first saturday of July %d\n", 7, date.first_saturday,
                 date.start_year, date.start_year);
    std::fprintf(out,
                 "\nThe manufacture date of the drive is %02d/%02d/%d  +-1 day for leap years\n",
                 date.month, date.day, date.year);
    // June of the result's year, each day under its own weekday: June 1
    // stands in its weekday's column (day_of_week is exact for any int
    // year, so the column is in 1..7 and the block always prints).
    static_cast<void>(print_month_calendar(out, day_of_week(6, 1, date.year) + 1, 6, date.year));
}

void print_usage(std::FILE* out) noexcept
{
    for (const char* text : usage_text) {
        std::fprintf(out, "%s", text);
    }
}

void print_usage() noexcept
{
    print_usage(stdout);
}

void print_version(std::FILE* out) noexcept
{
    std::fprintf(out, "hdstamp %s\n", HDSTAMP_VERSION);
    std::fprintf(out, "Copyright (c) 2026 the hdstamp developers; "
                      "licensed under the MIT licence, with no warranty.\n");
}

void print_refusal(std::FILE* err, std::string_view code, refusal why) noexcept
{
    switch (why) {
    case refusal::too_short:
        std::fprintf(err, "hdstamp: '");
        print_escaped(err, code);
        std::fprintf(err, "': a date code has four or five characters; "
                          "hdstamp --help explains it\n");
        break;
    case refusal::day_out_of_range:
        std::fprintf(err, "hdstamp: ");
        print_escaped(err, code);
        std::fprintf(err, ": day field out of range\n");
        break;
    }
}

void print_write_error(std::FILE* err, int cause) noexcept
{
    if (cause != 0) {
        std::fprintf(err, "hdstamp: write error: %s\n", std::strerror(cause));
    } else {
        std::fprintf(err, "hdstamp: write error\n");
    }
}

} // namespace hdstamp
