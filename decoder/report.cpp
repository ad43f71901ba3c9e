// The report of a decided date and the usage text, as the program has
// always printed them.
#include "hdstamp/report.h"

#include "hdstamp/calendar.h"
#include "hdstamp/month_calendar.h"
#include "hdstamp/write_text.h"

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

// Every line goes out through the same stdio stream. A write that fails, a full disk or a closed
// handle, sets the stream's error, at the latest when the buffer is flushed at the end, where the
// program checks it.
void print_report(std::FILE* out, std::string_view code, int week_field, int day_field,
                  const manufacture_date& date) noexcept
{
    write_text(out, "\n");
    write_text(out, code); // as data, NUL bytes and all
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

} // namespace hdstamp
