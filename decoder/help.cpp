// hdstamp's own texts beside the design's report: its help and version.
#include "hdstamp/help.h"

#include "hdstamp/write_text.h"

#ifndef HDSTAMP_VERSION
#error "the build defines HDSTAMP_VERSION from the project's version"
#endif

namespace hdstamp {

namespace {

// One entry for each line printed, in order, each with its own newline because print_help adds
// none; a blank line is an entry of "\n". The array is constant-initialised, so no code runs at
// start-up to build it. Dates and limits are typed in, not worked out by the decoder, so a change
// to its rules must be made here too. To check one: 05062 starts at July 3, 2004, day 185 of the
// year, and 6 x 7 + 2 more give day 229, August 16. In a quoted name the backslashes take columns
// in the source but not in the output, which matters when lining up text.
constexpr const char* help_text[] = {
    "Usage: hdstamp [--] CODE\n",
    "  or:  hdstamp --list [--lost-zeros] [--column COLUMN] [--] [FILE...]\n",
    "  or:  hdstamp --table [--lost-zeros] [--column COLUMN] [--] [FILE...]\n",
    "  or:  hdstamp --header [--] [FILE]\n",
    "  or:  hdstamp --help | --version\n",
    "Decode the manufacture date code on the label of an older Seagate drive.\n",
    "\n",
    "A code is YYWWD, or YYWD when the week is below 10:\n",
    "  YY  the fiscal year, which begins on the first Saturday of July of the year\n",
    "      before it (fiscal 05 began on July 3, 2004); 69 to 99 are 1969 to 1999\n",
    "  WW  whole weeks after that Saturday, counted from 0\n",
    "  D   days more, counted from 0\n",
    "White space around a code is dropped, Unicode's no-break and other spaces\n",
    "too, and so is one pair of double quotes around it, as CSV writes a cell.\n",
    "\n",
    "Examples:\n",
    "  hdstamp 05062   6 weeks and 2 days after July 3, 2004: 08/16/2004\n",
    "  hdstamp 9853    read as 98053, fiscal 1998: 08/12/1997\n",
    "  hdstamp --list codes.txt\n",
    "                  a line for each code in codes.txt: the code, a tab and\n",
    "                  its exact date, as 05062 and 2004-08-16\n",
    "  hdstamp --table codes.csv > dates.tsv\n",
    "                  a line for every line of codes.csv, in its order, to\n",
    "                  paste beside it: code, date, and a note or why not\n",
    "  hdstamp --table --lost-zeros column.csv\n",
    "                  the same for a column a spreadsheet kept as numbers:\n",
    "                  7253 is read as 07253, 2006-12-26\n",
    "  hdstamp --table --column \"Date Code\" inventory.csv\n",
    "                  a line for every row of a whole sheet, saved as CSV or\n",
    "                  copied as a range: the date of its Date Code cell\n",
    "\n",
    "The report counts every fiscal year as 365 days, so its date is a day off for\n",
    "each leap year between the fiscal year's start and that date; --list and\n",
    "--table give the exact date.\n",
    "\n",
    "No drive of this maker was made before 1979 or after today (by the system's\n",
    "clock, UTC), and a label carries a week of 0-53, a day of 0-7 and four or\n",
    "five digits. A date, or a code of digits, outside that comes with a warning,\n",
    "naming, for a code of one to four digits, the date it gives with the leading\n",
    "zeros a spreadsheet drops, where a label could carry it and it lies in those\n",
    "years: '7253' gives 1971-08-10, but 07253 gives 2006-12-26. A code of one to\n",
    "three digits is refused, its reason naming such dates.\n",
    "\n",
    "Options:\n",
    "  --list [FILE...]  read codes, one a line, from each FILE in turn (- or no\n",
    "                    FILE: standard input); blank lines are skipped\n",
    "  --table [FILE...] read as --list does, and write one line for every line:\n",
    "                    CODE, tab, date, tab, note; or CODE, two tabs, why not;\n",
    "                    two tabs for a blank line\n",
    "  --lost-zeros      after --list or --table: the codes lost their leading\n",
    "                    zeros; each that has one reading with them is read so\n",
    "  --column COLUMN   after --list or --table: each FILE is a sheet (CSV with\n",
    "                    commas or semicolons, or tab-separated text, quoted\n",
    "                    cells as CSV quotes them), read row by row; COLUMN is\n",
    "                    the number of the cell that holds the code, from 1, or\n",
    "                    the name of that cell in the sheet's header row, its\n",
    "                    first row that is not blank\n",
    "  --header [FILE]   print the cells of FILE's header row, each with its\n",
    "                    number, as a COLUMN name is matched with them\n",
    "  --                end the options: the next argument is a code even where\n",
    "                    it begins as an option does; after --list or --table,\n",
    "                    every later argument is a FILE, even --column\n",
    "  -h, --help        print this help and exit\n",
    "  --version         print the version and exit\n",
    "\n",
    "A date code is digits. A code that holds anything else (a letter, a sign,\n",
    "white space or a comma inside it, a character beyond ASCII) is still read\n",
    "as the argument, each field up to its first non-digit, with a warning on\n",
    "standard error; in a list it is refused. Either way, where it is a label's\n",
    "code typed with spaces inside or with O or o for 0, l or I for 1, the label\n",
    "and its date are named.\n",
    "\n",
    "Refused, with one line on standard error: a code of fewer than four\n",
    "characters, a day field beyond 32 bits, and any other option (an argument\n",
    "that begins with -- or with - and a letter); in a list, also a line whose\n",
    "code is not all digits, with a NUL byte or of more than 131072 bytes. A list\n",
    "is UTF-8, or UTF-16 where it begins with UTF-16's byte-order mark; a UTF-8\n",
    "byte-order mark at its start is skipped. A spreadsheet program's own file\n",
    "(xlsx, ods, xls) is refused whole: save the sheet as CSV, or copy the column.\n",
    "Each line is answered as soon as it has arrived, and each refusal or warning\n",
    "follows the dates before it. With --column, messages number a sheet's rows\n",
    "as a spreadsheet does, not its lines. After each input whose codes may have\n",
    "lost their zeros, a line says how many; with --lost-zeros, how many of those\n",
    "it read with their zeros are labels as they stand too.\n",
    "\n",
    "Exit status: 0 when every code gave a date; 1 when anything was refused, a\n",
    "file could not be read or output could not be written, or when no argument\n",
    "was given.\n",
    "\n",
    "Full documentation: man hdstamp\n",
};

} // namespace

// The day off that the text mentions shows with 05260: decide_date adds 26 x 7 to day 185 and gets
// 367, which its 365-day year turns into day 2 of 2005, while the exact count, 182 days after July
// 3, 2004, is January 1, 2005. The wording must keep the report and the lists apart for that
// reason. Nothing is returned, so the exit status promised for output that could not be written
// has to be settled outside this function. The stream stays the caller's and is not closed here.
void print_help(std::FILE* out) noexcept
{
    // The loop takes its bounds from the array's type, so a line can be added or removed without a
    // count to update, and no null entry marks the end.
    for (const char* text : help_text) {
        // The entry goes out with nothing put between it and the next, so one that lost its
        // newline would run into the line after it.
        write_text(out, text);
    }
}

// Writes two lines, the name and version alone on the first, so that a script can take the version
// from there without parsing the notice. As in print_help, no failure is returned and the stream
// is left open.
void print_version(std::FILE* out) noexcept
{
    // The version is joined to its neighbours by the compiler, so HDSTAMP_VERSION must expand to a
    // quoted string: "1.2.3" gives the line hdstamp 1.2.3, while a bare 1.2.3 passes the #ifndef
    // above and then does not compile here. The space before the macro's name matters too, since
    // without it the name would be read as a suffix of the literal.
    write_text(out, "hdstamp " HDSTAMP_VERSION "\n");
    // The two literals are one argument, with no comma between them; the space that ends the first
    // keeps the words apart.
    write_text(out, "Copyright (c) 2026 the hdstamp developers; "
                    "licensed under the MIT licence, with no warranty.\n");
}

} // namespace hdstamp
