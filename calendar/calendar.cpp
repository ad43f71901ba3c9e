// The calendar routine that keeps state or ends the process: day_of_year,
// with its Julian date text; the rest of the calendar is constexpr in its
// header.
#include "hdstamp/calendar.h"

#include <cstdio>
#include <cstdlib>

namespace hdstamp {

// snprintf bounds every write to it regardless of the numbers.
char julian_text[julian_text_size];

const char* day_of_year(int month, int day, int year, int* day_number_out, int format) noexcept
{
    julian_text[0] = '\0';
    if (month < 1 || month > 12 || day > 31) {
        return nullptr;
    }
    const int leap = is_leap_year(year);
    if (day > days_in_month[leap][month]) {
        std::printf("%d/%d/%d is not a valid date\n", month, day, year);
        // A rejected date is a failure, so the status says so; exit() still
        // flushes what was printed.
        std::exit(EXIT_FAILURE);
    }
    // day <= 31 and the months before sum to at most 335, so n <= 366; a very
    // negative day only moves n further from INT_MIN.
    int n = day;
    for (int m = 1; m < month; ++m) {
        n += days_in_month[leap][m];
    }
    *day_number_out = n;

    // Each text is cut at its width, so that a negative day number or a year
    // of more than four digits cannot make it longer than its format says.
    switch (format) {
    case 0:
        std::snprintf(julian_text, julian_text_size, "%03d", n);
        julian_text[3] = '\0';
        break;
    case 2:
        std::snprintf(julian_text, julian_text_size, "%02d%03d",
                      year <= 1999 ? year % 100 : year % 2000, n);
        julian_text[5] = '\0';
        break;
    case 4:
        std::snprintf(julian_text, julian_text_size, "%4d%03d", year, n);
        julian_text[7] = '\0';
        break;
    default:
        break; // the empty text
    }
    return julian_text;
}

} // namespace hdstamp
