// The built program as a user runs it, compared with whole expected
// outputs kept as fixtures: standard output byte for byte, standard error
// and the exit status. What the program reads and decides is tested where
// it is computed; here each path through the program is run once.
#include "cli_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using cli::crlf;
using cli::emulated;
using cli::hdstamp;
using cli::lines;
using cli::Outcome;
using cli::Stdout;
using cli::TempFile;

// The expected standard output kept in tests/fixtures.
std::string fixture(const std::string& name)
{
    const std::string text = cli::slurp(std::string(HDSTAMP_FIXTURES) + "/" + name);
    if (text.empty()) {
        throw std::runtime_error("no fixture " + name);
    }
    return text;
}

// The warning for an argument that is not all digits, naming its first
// other character (quoted, or as a code point U+XXXX) and its place in
// bytes from 1.
std::string not_all_digits(const std::string& code, const std::string& byte, int at)
{
    const std::string shown = byte.rfind("U+", 0) == 0 ? byte : "'" + byte + "'";
    return "hdstamp: warning: '" + code + "' is not all digits (" + shown + ", byte " +
           std::to_string(at) + "); each field was read up to its first non-digit\n";
}

// The warning for a code whose date is still to come.
std::string to_come(const std::string& at, const std::string& code, const std::string& date,
                    const std::string& zero_form = "")
{
    return "hdstamp: " + at + "warning: '" + code + "' gives " + date + ", which is still to come" +
           (zero_form.empty() ? "" : "; with its leading 0 lost, " + zero_form) + "\n";
}

// The warning for a code whose date lies before the maker's first year.
std::string before_1979(const std::string& at, const std::string& code, const std::string& date,
                        const std::string& readings = "")
{
    return "hdstamp: " + at + "warning: '" + code + "' gives " + date +
           ", which is before 1979, when no drive of this maker had been made" +
           (readings.empty() ? "" : "; " + readings) + "\n";
}

// The line that counts an input's codes that lost their zeros.
std::string lost_zeros(const std::string& name, int plain, int may = 0)
{
    return "hdstamp: " + name + ": warning: " + std::to_string(plain) +
           (plain == 1 ? " code looks like a number that lost its leading zeros"
                       : " codes look like numbers that lost their leading zeros") +
           " (05062 kept as 5062)" +
           (may == 0 ? "" : ", and " + std::to_string(may) + " more of four digits may have") +
           "; --lost-zeros reads them with their zeros\n";
}

// The line that counts codes of four digits that may have lost their zeros,
// where none plainly did and none keeps a leading 0.
std::string may_have_lost(const std::string& name, int may)
{
    return "hdstamp: " + name + ": warning: " + std::to_string(may) +
           (may == 1 ? " code of four digits may have lost its leading zeros"
                     : " codes of four digits may have lost their leading zeros") +
           " (01451 kept as 1451); --lost-zeros reads them with their zeros\n";
}

// The line that counts the codes --lost-zeros read with their zeros that
// are labels as they stand too.
std::string labels_too(const std::string& name, int labels)
{
    return "hdstamp: " + name + ": warning: " + std::to_string(labels) +
           (labels == 1 ? " of the codes read with its zeros is a label as it stands too"
                        : " of the codes read with their zeros are labels as they stand too") +
           " (1451 as it stands gives 2013-08-11); a table's notes name both dates\n";
}

TEST(Cli, ReportsEveryFormOfCode)
{
    const struct {
        std::vector<std::string> args;
        const char* fixture;
        std::string warning = "";
    } cases[] = {
        // The two printed forms, and longer codes with the day running to
        // the end.
        {{"05062"}, "report-05062.txt"},
        {{"9853"}, "report-9853.txt"},
        {{"050612"},
         "report-050612.txt",
         "hdstamp: warning: '050612' has 6 digits, which no label carries (4 or 5)\n"},
        // Lenient fields, each read up to its first non-digit, with a
        // warning that this is no code; a negative day reaching back whole
        // fiscal years.
        {{"abcde"}, "report-abcde.txt", not_all_digits("abcde", "a", 1)},
        {{"0506-99999"},
         "report-0506-99999.txt",
         not_all_digits("0506-99999", "-", 5) + before_1979("", "0506-99999", "1730-10-31")},
        // The code is data, never a format.
        {{"%n%s"}, "report-percent-n-percent-s.txt", not_all_digits("%n%s", "%", 1)},
        // White space around a code, as pasted, goes, in the echo too.
        {{" 9853"}, "report-9853.txt"},
        {{"9853\n"}, "report-9853.txt"},
        {{"\t05062 \r\n"}, "report-05062.txt"},
        // White space beyond ASCII too, and the quotes of a CSV cell.
        {{"\xc2\xa0"
          "9853\xe3\x80\x80"},
         "report-9853.txt"},
        {{" \"05062\xe2\x80\x8b\"\r\n"}, "report-05062.txt"},
        // Arguments after the code change nothing, options among them.
        {{"05062", "12345", "", "--help"}, "report-05062.txt"},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args);
        EXPECT_EQ(run.out, lines(fixture(c.fixture))) << "code [" << c.args[0] << "]";
        EXPECT_EQ(run.err, lines(c.warning)) << c.args[0] << "\n" << run.err;
        EXPECT_EQ(run.status, 0) << c.args[0] << "\n" << run.err;
    }
}

// What is no date code, given as the argument, still gets the report it
// always got, and one line on standard error that says so: the first byte
// that is not a digit, escaped, and its place.
TEST(Cli, WarnsOfAnArgumentThatIsNotAllDigits)
{
    const struct {
        std::string code;
        std::string shown; // the code as the warning escapes it
        std::string byte;
        int at;
    } cases[] = {
        {"ST3500418AS", "ST3500418AS", "S", 1}, {"Date Code", "Date Code", "D", 1},
        {"05 06x", "05 06x", " ", 3},           {"05062,9853", "05062,9853", ",", 6},
        {"05062a", "05062a", "a", 6},           {"-5062", "-5062", "-", 1},
        {"05\r062", "05\\x0d062", "\\x0d", 3},  {"0506\\2", "0506\\\\2", "\\\\", 5},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp({c.code});
        EXPECT_EQ(run.out.find(" is the Seagate disk manufacture date to convert"),
                  lines("\n").size() + c.code.size())
            << c.code;
        EXPECT_EQ(run.err, lines(not_all_digits(c.shown, c.byte, c.at))) << c.code;
        EXPECT_EQ(run.status, 0) << c.code;
    }
    // A character beyond ASCII is named by its code point.
    const std::string disk = "\xf0\x9f\x92\xbe"
                             "0506";
    const Outcome run = hdstamp({disk});
    EXPECT_EQ(run.err, lines(not_all_digits(disk, "U+1F4BE", 1)));
    EXPECT_EQ(run.status, 0);
}

// A typo of a label's code is named by what the label gives, as the
// argument and in a list, and never read so: the argument keeps its
// report, the list its refusal.
TEST(Cli, NamesWhatATypoOfALabelGives)
{
    const struct {
        std::string code;
        std::string byte;
        int at;
        std::string reading;
    } cases[] = {
        {"05 06 2", " ", 3, "without its spaces, 05062 gives 2004-08-16"},
        {"9 8 5 3", " ", 2, "without its spaces, 9853 gives 1997-08-12"},
        {"O5062", "O", 1, "with O read as 0, 05062 gives 2004-08-16"},
        {"05O62", "O", 3, "with O read as 0, 05062 gives 2004-08-16"},
        {"99l34", "l", 3, "with l read as 1, 99134 gives 1998-10-07"},
    };
    std::string list;
    std::string refusals;
    for (const auto& c : cases) {
        const Outcome run = hdstamp({c.code});
        std::string warning = not_all_digits(c.code, c.byte, c.at);
        warning.insert(warning.size() - 1, "; " + c.reading);
        EXPECT_EQ(run.err.substr(0, lines(warning).size()), lines(warning)) << c.code;
        EXPECT_EQ(run.status, 0) << c.code;
        list += c.code + "\n";
        refusals += "hdstamp: standard input:" + std::to_string(&c - cases + 1) + ": '" + c.code +
                    "': a date code is digits only; '" + c.byte + "' (byte " +
                    std::to_string(c.at) + ") is not a digit; " + c.reading + "\n";
    }
    const TempFile file(list);
    const Outcome listed = hdstamp({"--list"}, Stdout::file, file.path());
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err, lines(refusals));
    EXPECT_EQ(listed.status, 1);
}

// Bytes above ASCII are echoed as they are and read as 0.
TEST(Cli, EchoesBytesAboveAscii)
{
    if (crlf()) {
        GTEST_SKIP() << "Windows re-encodes arguments that are not valid text";
    }
    const Outcome run = hdstamp({"\xff\xfe"
                                 "062"});
    EXPECT_EQ(run.out, lines(fixture("report-bytes-above-ascii.txt")));
    EXPECT_EQ(run.err, not_all_digits("\xff\xfe"
                                      "062",
                                      "\\xff", 1));
    EXPECT_EQ(run.status, 0);
}

// An argument far longer than any code is echoed whole and read to its end.
TEST(Cli, ReadsAHugeArgument)
{
    const std::string code = "0506" + std::string(5000, '0') + "2";
    std::string expected = fixture("report-05062.txt");
    expected.replace(1, 5, code);
    const Outcome run = hdstamp({code});
    EXPECT_EQ(run.out, lines(expected));
    EXPECT_EQ(run.status, 0) << run.err;
}

// The help's worked examples give the dates the program itself gives.
TEST(Cli, HelpExamplesAgreeWithTheProgram)
{
    const Outcome help = hdstamp({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    std::size_t examples = 0;
    std::size_t at = 0;
    const std::string marker = lines("\n  hdstamp ");
    while ((at = help.out.find(marker, at)) != std::string::npos) {
        at += marker.size();
        const std::string rest = help.out.substr(at, help.out.find('\n', at) - at);
        const std::string code = rest.substr(0, rest.find(' '));
        const std::size_t date_at = rest.rfind(": ");
        if (code.rfind("--", 0) == 0 || date_at == std::string::npos) {
            continue;
        }
        std::string date = rest.substr(date_at + 2);
        if (!date.empty() && date.back() == '\r') {
            date.pop_back();
        }
        const Outcome run = hdstamp({code});
        EXPECT_NE(run.out.find(" is " + date + "  +-1 day"), std::string::npos)
            << code << " is said to give " << date << ", but the program prints\n"
            << run.out;
        ++examples;
    }
    EXPECT_GE(examples, 2U) << help.out;
    // Its list example too: 05062 and 2004-08-16.
    EXPECT_NE(help.out.find("as 05062 and 2004-08-16"), std::string::npos);
    TempFile list("05062\n");
    EXPECT_EQ(hdstamp({"--list", list.path()}).out, lines("05062\t2004-08-16\n"));
    // Lines of at most 80 columns.
    std::size_t start = 0;
    while (start < help.out.size()) {
        const std::size_t end = help.out.find('\n', start);
        std::string line = help.out.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        EXPECT_LE(line.size(), 80U) << line;
        start = end + 1;
    }
}

TEST(Cli, UsageHelpAndVersion)
{
    const std::string usage = fixture("usage.txt");
    const std::string help = hdstamp({"--help"}).out;
    const std::string version = std::string("hdstamp ") + HDSTAMP_VERSION +
                                "\nCopyright (c) 2026 the hdstamp developers; licensed under "
                                "the MIT licence, with no warranty.\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
        int status;
    } cases[] = {
        {{}, usage, 1},           {{"-h"}, help, 0},           {{"--help", "05062"}, help, 0},
        {{" --help\n"}, help, 0}, {{"--version"}, version, 0},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args);
        const std::string shown = c.args.empty() ? "no argument" : c.args[0];
        EXPECT_EQ(run.out, c.args.empty() || c.args[0] == "--version" ? lines(c.out) : c.out)
            << shown;
        EXPECT_EQ(run.err, "") << shown << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
    }
}

// Nothing on standard output, one line on standard error naming the code
// (control characters escaped, to keep one line), status 1.
TEST(Cli, RefusesWhatIsNoCode)
{
    const std::string too_short = "': a date code has at least four characters, YYWD or "
                                  "YYWWD; hdstamp --help explains it\n";
    const std::string unknown = "'; hdstamp --help lists the options\n";
    const std::string out_of_range = ": day field out of range\n";
    const auto short_of = [](const std::string& readings) {
        return "': a date code has at least four characters, YYWD or YYWWD; with its leading "
               "zeros lost, " +
               readings + "; hdstamp --help explains it\n";
    };
    const struct {
        std::string arg;
        std::string message;
    } cases[] = {
        // Fewer than four characters once the white space around is gone.
        {"", "hdstamp: '" + too_short},
        {"   ", "hdstamp: '" + too_short},
        // Of digits, with what the zeros a spreadsheet drops give.
        {"1", "hdstamp: '1" + short_of("0001 gives 1999-07-04")},
        {"12", "hdstamp: '12" + short_of("0012 gives 1999-07-12")},
        {"123", "hdstamp: '123" + short_of("0123 gives 2000-07-18, or 00123 gives 1999-09-28")},
        {"024", "hdstamp: '024" + too_short},
        {"/?", "hdstamp: '/?" + too_short},
        {"-1", "hdstamp: '-1" + too_short},
        // What begins with "--", or "-" and a letter, is an option, and
        // only four are known: a mistyped one is never read as a code.
        {"--verison", "hdstamp: unknown option '--verison" + unknown},
        {"--HELP", "hdstamp: unknown option '--HELP" + unknown},
        {"-help", "hdstamp: unknown option '-help" + unknown},
        {"-Z", "hdstamp: unknown option '-Z" + unknown},
        {" --list2\t", "hdstamp: unknown option '--list2" + unknown},
        {"--\x1b[31m", "hdstamp: unknown option '--\\x1b[31m" + unknown},
        {" 1\t2 \n", "hdstamp: '1\\x092" + too_short},
        // A day field beyond a 32-bit int.
        {"05069999999999", "hdstamp: 05069999999999" + out_of_range},
        {" 05062147483648\n", "hdstamp: 05062147483648" + out_of_range},
        {"0506-2147483649", "hdstamp: 0506-2147483649" + out_of_range},
        {"0506 +99999999999x", "hdstamp: 0506 +99999999999x" + out_of_range},
        {"0506\n99999999999", "hdstamp: 0506\\x0a99999999999" + out_of_range},
        {"\\506\t99999999999", "hdstamp: \\\\506\\x0999999999999" + out_of_range},
        // The bounds of what is escaped: 0x1f and 0x7f are, '~' is not.
        {"\x1f\x7f~ 99999999999", "hdstamp: \\x1f\\x7f~ 99999999999" + out_of_range},
        {"050699999999999\x1f~\x7f", "hdstamp: 050699999999999\\x1f~\\x7f" + out_of_range},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp({c.arg});
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, lines(c.message)) << run.err;
        EXPECT_EQ(run.status, 1) << c.message << run.err;
    }
}

// A refused code writes nothing to standard output, so an output that
// refuses writes loses nothing: the one line says why the code was refused.
TEST(Cli, RefusalWithoutAnOutputSaysOnlyWhy)
{
    std::vector<Stdout> wheres = {Stdout::read_only};
    if (!emulated()) {
        wheres.push_back(Stdout::closed); // see WriteErrorsFail
    }
    for (const Stdout where : wheres) {
        const Outcome run = hdstamp({"12"}, where);
        EXPECT_EQ(run.err, lines("hdstamp: '12': a date code has at least four characters, "
                                 "YYWD or YYWWD; with its leading zeros lost, 0012 gives "
                                 "1999-07-12; hdstamp --help explains it\n"))
            << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
    }
}

// Output that cannot be written is a failure, said in one line, for the
// report and for the usage text alike.
TEST(Cli, WriteErrorsFail)
{
    struct Case {
        Stdout where;
        std::string message;
    };
    std::vector<Case> cases = {
        {Stdout::read_only, "hdstamp: write error: Bad file descriptor\n"},
    };
    if (access("/dev/full", W_OK) == 0) {
        cases.push_back({Stdout::full_device, "hdstamp: write error: No space left on device\n"});
    }
    // Under an emulator a closed descriptor is not the program's to see:
    // the emulator's own files take its number as it starts, so what the
    // program would write to depends on the emulator. The read-only
    // descriptor above is the same refusal, made deterministic.
    if (!emulated()) {
        cases.push_back({Stdout::closed, "hdstamp: write error: Bad file descriptor\n"});
    }
    // More lines than any buffer holds, so that --list meets the error
    // while it reads and stops there.
    std::string codes;
    for (int i = 0; i < 20000; ++i) {
        codes += "05062\n";
    }
    const TempFile many_codes(codes);
    // One line, which waits in the buffer until the flush before the next
    // read finds the error.
    const TempFile one_code("05062\n");
    for (const Case& c : cases) {
        for (const auto& [args, input] :
             {std::pair{std::vector<std::string>{"05062"}, many_codes.path()},
              std::pair{std::vector<std::string>{"--version"}, many_codes.path()},
              std::pair{std::vector<std::string>{}, many_codes.path()},
              std::pair{std::vector<std::string>{"--list"}, many_codes.path()},
              std::pair{std::vector<std::string>{"--table"}, many_codes.path()},
              std::pair{std::vector<std::string>{"--list"}, one_code.path()},
              std::pair{std::vector<std::string>{"--table"}, one_code.path()}}) {
            const Outcome run = hdstamp(args, c.where, input);
            const std::string shown = c.message + (args.empty() ? "no argument" : args[0]) +
                                      "\nstandard error:\n" + run.err;
            EXPECT_EQ(run.status, 1) << shown;
            if (crlf()) {
                // The Windows C runtime sets errno for some failed writes
                // and not others, so the reason may be missing; the one
                // line saying what failed may not.
                EXPECT_EQ(run.err.rfind("hdstamp: write error", 0), 0U) << shown;
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown;
            } else {
                EXPECT_EQ(run.err, c.message) << shown;
            }
        }
    }
}

// A code that begins with "-" and a digit is a code (a negative year
// field), not an option; it is not all digits, so it comes with the
// warning.
TEST(Cli, DashAndDigitBeginsACode)
{
    const Outcome run = hdstamp({"-1062"});
    EXPECT_EQ(run.out.rfind(lines("\n-1062 is the Seagate disk manufacture date to convert\n"), 0),
              0U)
        << run.out;
    EXPECT_EQ(run.err, lines(not_all_digits("-1062", "-", 1)));
    EXPECT_EQ(run.status, 0);
}

// A list as people keep them: CRLF lines, blank lines, a refused line, a
// NUL byte, escapes in the code column and no final line end. Each code
// gives its line; each refused line gives one on standard error, and
// reading goes on.
TEST(Cli, ListGivesALineForEachCode)
{
    const std::string list = std::string(HDSTAMP_FIXTURES) + "/list-mixed.txt";
    const std::string dates = "05062\t2004-08-16\n"
                              "9853\t1997-08-12\n"
                              "68011\t2067-07-10\n";
    const auto refusals = [](const std::string& name) {
        const std::string at = "hdstamp: " + name + ":";
        return at +
               "5: '12': a date code has at least four characters, YYWD or YYWWD; "
               "with its leading zeros lost, 0012 gives 1999-07-12; hdstamp --help explains "
               "it\n" +
               at + "6: '--help': an option, not a date code\n" + at +
               "7: a NUL byte in the line, as in UTF-16 text without its byte-order mark\n" + at +
               "8: '0506-300': a date code is digits only; '-' (byte 5) is not a digit\n" + at +
               "9: 05069999999999: day field out of range\n" + at +
               "10: '\\\\506\\x01': a date code is digits only; '\\\\' (byte 1) is not a "
               "digit\n" +
               to_come(name + ":11: ", "68011", "2067-07-10") + lost_zeros(name, 1);
    };
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--list", list}, "/dev/null", dates, refusals(list)},
        {{"--list"}, list, dates, refusals("standard input")},
        {{"--list", "-"}, list, dates, refusals("standard input")},
        // Each file in turn; one that cannot be opened is named and the
        // next is read.
        {{"--list", list, "/nonexistent/codes.txt", list},
         "/dev/null",
         dates + dates,
         refusals(list) + "hdstamp: /nonexistent/codes.txt: No such file or directory\n" +
             refusals(list)},
        // A file that cannot be opened, as the only trouble, is a failure.
        {{"--list", "/nonexistent/codes.txt"},
         "/dev/null",
         "",
         "hdstamp: /nonexistent/codes.txt: No such file or directory\n"},
        // Nothing to read is no failure.
        {{"--list"}, "/dev/null", "", ""},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args, Stdout::file, c.input);
        EXPECT_EQ(run.out, lines(c.out)) << c.args.size();
        EXPECT_EQ(run.err, lines(c.err)) << c.args.size();
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1) << run.err;
    }
}

// A list stops at a write error however much input is still to come: on
// endless input it would otherwise read for ever.
TEST(Cli, ListStopsAtAWriteErrorOnEndlessInput)
{
    if (emulated() || access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "needs /dev/full and the program's own process";
    }
    // timeout bounds the wait: a list that goes on reading is killed, and
    // its status (124) fails the test.
    for (const char* option : {"--list", "--table"}) {
        const Outcome run = hdstamp({option}, Stdout::full_device, "/dev/null",
                                    {"/bin/sh", "-c", "yes 05062 | timeout 60 \"$@\"", "sh"});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, "hdstamp: write error: No space left on device\n") << option;
    }
}

// Codes longer than most, and a date beyond the year 9999, written as a
// list writes them: 400 years are 146097 days, so 20 such cycles after
// 05062's date is the same day 8000 years on.
TEST(Cli, ListWritesLongCodesAndFarYears)
{
    const std::string long_code = "0506" + std::string(29, '0') + "2";
    const TempFile list(long_code + "\n0506" + std::to_string(2 + 20 * 146097) + "\n");
    const Outcome run = hdstamp({"--list", list.path()});
    EXPECT_EQ(run.out, lines(long_code + "\t2004-08-16\n05062921942\t+10004-08-16\n"));
    const std::string beyond = " digits, which no label carries (4 or 5)";
    EXPECT_EQ(run.err,
              lines("hdstamp: " + list.path() + ":1: warning: '" + long_code + "' has 34" + beyond +
                    "\nhdstamp: " + list.path() + ":2: warning: '05062921942' has 11" + beyond +
                    "\n" + to_come(list.path() + ":2: ", "05062921942", "+10004-08-16")));
    const Outcome table = hdstamp({"--table", list.path()});
    EXPECT_EQ(table.out, lines(long_code + "\t2004-08-16\t34" + beyond +
                               "\n05062921942\t+10004-08-16\t11" + beyond + "; still to come\n"));
    // A code longer than a line of output holds at once goes out whole.
    const std::string longest = "0506" + std::string(6000, '0') + "2";
    const TempFile huge(longest + "\n");
    EXPECT_EQ(hdstamp({"--list", huge.path()}).out, lines(longest + "\t2004-08-16\n"));
    EXPECT_EQ(hdstamp({"--table", huge.path()}).out,
              lines(longest + "\t2004-08-16\t6005" + beyond + "\n"));
}

// A line longer than the longest argument is refused without being held,
// and the lines after it still read; a file of only good codes is status 0.
TEST(Cli, ListRefusesOverlongLinesAndGoesOn)
{
    const TempFile list("05062\n" + std::string(131073, '0') + "\n" + std::string(131072 - 5, ' ') +
                        "9853\n\n68011");
    const Outcome run = hdstamp({"--list", list.path()});
    EXPECT_EQ(run.out, lines("05062\t2004-08-16\n9853\t1997-08-12\n68011\t2067-07-10\n"));
    EXPECT_EQ(run.err, lines("hdstamp: " + list.path() + ":2: a line of more than 131072 bytes\n" +
                             to_come(list.path() + ":5: ", "68011", "2067-07-10")));
    EXPECT_EQ(run.status, 1);

    // A line of some 200 KB, read in four pieces: nothing of it past the
    // limit is kept (the sanitizers' builds see any byte written past it).
    const TempFile longer(std::string(200000, '0') + "\n05062\n");
    const Outcome after = hdstamp({"--list", longer.path()});
    EXPECT_EQ(after.out, lines("05062\t2004-08-16\n"));
    EXPECT_EQ(after.err,
              lines("hdstamp: " + longer.path() + ":1: a line of more than 131072 bytes\n"));

    const TempFile good("05062\r\n\n");
    const Outcome fine = hdstamp({"--list", good.path()});
    EXPECT_EQ(fine.out, lines("05062\t2004-08-16\n"));
    EXPECT_EQ(fine.err, "");
    EXPECT_EQ(fine.status, 0);
}

// In a list, a date code is digits: a line that holds any other byte is
// refused with the first such byte and its place, whether or not its
// fields would read, and nothing of it is lost in a date.
TEST(Cli, ListRefusesWhatIsNotDigits)
{
    const struct {
        std::string line;
        std::string refusal; // after "FILE:1: "
    } cases[] = {
        {"ST3500418AS", "'ST3500418AS': a date code is digits only; 'S' (byte 1) is not a digit"},
        {"Date Code", "'Date Code': a date code is digits only; 'D' (byte 1) is not a digit"},
        {"n/a.", "'n/a.': a date code is digits only; 'n' (byte 1) is not a digit"},
        {"05 06x", "'05 06x': a date code is digits only; ' ' (byte 3) is not a digit"},
        // A quoted cell is one cell, whatever it holds.
        {"\"05062,9853\"", "'05062,9853': a date code is digits only; ',' (byte 6) is not a digit"},
        // Cells of a sheet are said to be so.
        {"05062,9853", "'05062,9853': a date code is digits only; ',' (byte 6) is not a digit; "
                       "the line holds 2 cells separated by commas: --column chooses one; "
                       "hdstamp --help explains it"},
        {"05062;9853;x", "'05062;9853;x': a date code is digits only; ';' (byte 6) is not a "
                         "digit; the line holds 3 cells separated by semicolons: --column "
                         "chooses one; hdstamp --help explains it"},
        {"1,2", "'1,2': a date code has at least four characters, YYWD or YYWWD; the line "
                "holds 2 cells separated by commas: --column chooses one; hdstamp --help "
                "explains it"},
        {"05062a", "'05062a': a date code is digits only; 'a' (byte 6) is not a digit"},
        {"-5062", "'-5062': a date code is digits only; '-' (byte 1) is not a digit"},
        {"05\r062", "'05\\x0d062': a date code is digits only; '\\x0d' (byte 3) is not a digit"},
        {"\xf0\x9f\x92\xbe"
         "0506",
         "'\xf0\x9f\x92\xbe"
         "0506': a date code is digits only; U+1F4BE (byte 1) is not a digit"},
        {"0506\xc2\xa0"
         "x",
         "'0506\xc2\xa0"
         "x': a date code is digits only; U+00A0 (byte 5) is not a digit"},
        // A byte that is no UTF-8 is shown as it is.
        {"0506\xe9"
         "2",
         "'0506\xe9"
         "2': a date code is digits only; '\\xe9' (byte 5) is not a digit"},
        // Its day field would not fit either; what is not digits is said.
        {"0506a99999999999",
         "'0506a99999999999': a date code is digits only; 'a' (byte 5) is not a digit"},
        // Too short, or an option, is said as such.
        {"ab", "'ab': a date code has at least four characters, YYWD or YYWWD; hdstamp --help "
               "explains it"},
    };
    for (const auto& c : cases) {
        const TempFile list(c.line + "\r\n05062\n");
        const Outcome run = hdstamp({"--list", list.path()});
        EXPECT_EQ(run.out, lines("05062\t2004-08-16\n")) << c.line;
        EXPECT_EQ(run.err, lines("hdstamp: " + list.path() + ":1: " + c.refusal + "\n")) << c.line;
        EXPECT_EQ(run.status, 1) << c.line;
    }
}

// A UTF-8 byte-order mark at the very start of a file or of standard
// input, as Notepad and spreadsheets write, is not part of the first line;
// anywhere else it is white space around a code (U+FEFF).
TEST(Cli, ListSkipsAByteOrderMarkAtTheStart)
{
    const std::string mark = "\xef\xbb\xbf";
    const TempFile list(mark + "05062\r\n" + mark + "9853\n");
    const Outcome named = hdstamp({"--list", list.path()});
    EXPECT_EQ(named.out, lines("05062\t2004-08-16\n9853\t1997-08-12\n"));
    EXPECT_EQ(named.err, "");
    const Outcome piped = hdstamp({"--list"}, cli::Stdout::file, list.path());
    EXPECT_EQ(piped.out, named.out);
    // Only the first mark decides: UTF-16's after UTF-8's is text.
    const TempFile marks("\xef\xbb\xbf\xff\xfe"
                         "0\n");
    EXPECT_EQ(hdstamp({"--table", marks.path()}).out,
              lines("\\xff\\xfe0\t\ta date code has at least four characters, YYWD or YYWWD\n"));
    // Only a whole mark is skipped: the start of one is text.
    const TempFile partial("\xef\xbb"
                           "05062\n");
    EXPECT_EQ(hdstamp({"--list", partial.path()}).err,
              lines("hdstamp: " + partial.path() + ":1: '\xef\xbb" +
                    "05062': a date code is digits only; '\\xef' (byte 1) is not a digit\n"));
}

// The reader's edges: a code across the boundary of its read blocks, lines
// of exactly the longest length and of one byte more, and a file that can
// be opened but not read.
TEST(Cli, ListReadsAcrossItsBlocksAndUpToItsLimits)
{
    // 65,536-byte reads: the blank first line ends two bytes before the
    // first block does, so the code that follows straddles it.
    const TempFile straddling(std::string(65533, ' ') + "\n05062\n");
    const Outcome across = hdstamp({"--list", straddling.path()});
    EXPECT_EQ(across.out, lines("05062\t2004-08-16\n"));
    EXPECT_EQ(across.err, "");

    const TempFile limits(std::string(131072 - 5, ' ') + "05062\n" + std::string(131073 - 4, ' ') +
                          "9853\n");
    const Outcome edge = hdstamp({"--list", limits.path()});
    EXPECT_EQ(edge.out, lines("05062\t2004-08-16\n"));
    EXPECT_EQ(edge.err,
              lines("hdstamp: " + limits.path() + ":2: a line of more than 131072 bytes\n"));
    EXPECT_EQ(edge.status, 1);

    // A folder opens but does not read (where the system opens one).
    const cli::TempDir folder;
    const Outcome unread = hdstamp({"--list", folder.path(), limits.path()});
    EXPECT_EQ(unread.err.rfind("hdstamp: " + folder.path() + ": ", 0), 0U) << unread.err;
    EXPECT_EQ(unread.out, lines("05062\t2004-08-16\n"));
    EXPECT_EQ(unread.status, 1);
    // Alone, it fails the list, with the system's reason.
    const Outcome alone = hdstamp({"--list", folder.path()});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.out, "");
    if (!emulated()) {
        EXPECT_EQ(alone.err, "hdstamp: " + folder.path() + ": Is a directory\n");
    }
}

// Every file read is closed: more files than the descriptors a process
// may hold at once all read.
TEST(Cli, ListClosesEachFileItReads)
{
    if (emulated()) {
        GTEST_SKIP() << "an emulator needs descriptors of its own";
    }
    const TempFile list("05062\n");
    std::vector<std::string> args = {"--list"};
    std::string dates;
    for (int i = 0; i < 40; ++i) {
        args.push_back(list.path());
        dates += "05062\t2004-08-16\n";
    }
    const Outcome run = hdstamp(args, cli::Stdout::file, "/dev/null",
                                {"/bin/sh", "-c", "ulimit -n 16 && exec \"$@\"", "sh"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, dates);
    EXPECT_EQ(run.status, 0);
}

// A list from a pipe is answered line by line: a program that writes one
// code and waits for its date gets it before it writes more or closes the
// pipe. The bound is met only by a program that holds its answer back.
TEST(Cli, ListAnswersEachLineAsItArrives)
{
    cli::Conversation list({"--list"});
    constexpr int bound_ms = 60000;
    list.write_text("05062\n");
    EXPECT_EQ(list.read_line(bound_ms), lines("05062\t2004-08-16\n"));
    list.write_text("9853\r\n");
    EXPECT_EQ(list.read_line(bound_ms), lines("9853\t1997-08-12\n"));
    EXPECT_EQ(list.finish(), 0);
}

// A table lines up with its input: one line for every line read, in
// order, each of three columns: the code, its date or nothing, and a note
// or why it was refused.
TEST(Cli, TableGivesALineForEveryLine)
{
    const std::string long_line = std::string(63, '0') + "\xc3\xa9" + std::string(131073 - 65, '0');
    const TempFile mixed(std::string("05062\r\n\r\nST3500418AS\n12\n--help\n0506") + '\0' +
                         "2\n05069999999999\n\"9853\"\n" + long_line + "\n6162\n\xff" +
                         "9853\n68011");
    const std::string mixed_table =
        "05062\t2004-08-16\t\n"
        "\t\t\n"
        "ST3500418AS\t\ta date code is digits only; 'S' (byte 1) is not a digit\n"
        "12\t\ta date code has at least four characters, YYWD or YYWWD; with its leading zeros "
        "lost, 0012 gives 1999-07-12\n"
        "--help\t\tan option, not a date code\n"
        "0506\\x002\t\ta NUL byte in the line, as in UTF-16 text without its byte-order mark\n"
        "05069999999999\t\tday field out of range\n"
        "9853\t1997-08-12\t\n" +
        std::string(63, '0') +
        "...\t\ta line of more than 131072 bytes\n"
        "6162\t2060-08-16\tstill to come; with its leading 0 lost, 06162 gives 2005-10-24\n"
        "\\xff9853\t\ta date code is digits only; '\\xff' (byte 1) is not a digit\n"
        "68011\t2067-07-10\tstill to come\n";
    const TempFile good("05062\n\n9853\n");
    const std::string good_table = "05062\t2004-08-16\t\n\t\t\n9853\t1997-08-12\t\n";
    const std::string missing = "/nonexistent/codes.txt";
    const struct {
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
    } cases[] = {
        // Standard error counts what lost its zeros (12 and 6162).
        {{"--table", mixed.path()}, "/dev/null", mixed_table, lost_zeros(mixed.path(), 2), 1},
        {{"--table"}, mixed.path(), mixed_table, lost_zeros("standard input", 2), 1},
        {{"--table", good.path(), "-"},
         mixed.path(),
         good_table + mixed_table,
         lost_zeros("standard input", 2),
         1},
        {{"--table", good.path()}, "/dev/null", good_table, "", 0},
        // No line, no line of answer.
        {{"--table"}, "/dev/null", "", "", 0},
        // Only what is no line of input goes to standard error.
        {{"--table", good.path(), missing, good.path()},
         "/dev/null",
         good_table + good_table,
         "hdstamp: " + missing + ": No such file or directory\n",
         1},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args, Stdout::file, c.input);
        EXPECT_EQ(run.out, lines(c.out)) << c.args.size();
        EXPECT_EQ(run.err, lines(c.err)) << c.args.size();
        EXPECT_EQ(run.status, c.status) << c.args.size() << run.err;
    }
    // Three columns on every line, as many lines as the input has.
    const std::string table = hdstamp({"--table", mixed.path()}).out;
    std::size_t count = 0;
    for (std::size_t start = 0; start < table.size(); ++count) {
        const std::size_t end = table.find('\n', start);
        const std::string line = table.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        start = end + 1;
    }
    EXPECT_EQ(count, 12U);
    // One byte that might begin a byte-order mark, and no more: text.
    const TempFile lone_byte("\xff");
    EXPECT_EQ(hdstamp({"--table", lone_byte.path()}).out,
              lines("\\xff\t\ta date code has at least four characters, YYWD or YYWWD\n"));
}

// With standard output and standard error in one file, each refusal and
// warning stands after the lines before it, as the input has them; the
// argument's warning follows its report.
TEST(Cli, OneFileKeepsTheInputsOrder)
{
    if (crlf()) {
        GTEST_SKIP() << "Wine's messages are taken out of standard error through a pipe of its "
                        "own, so the two streams reach the file in no set order";
    }
    const TempFile list("05062\nST3500418AS\n9853\n6162\n9853\n");
    const Outcome run = hdstamp({"--list", list.path()}, Stdout::with_stderr);
    EXPECT_EQ(run.out,
              "05062\t2004-08-16\n"
              "hdstamp: " +
                  list.path() +
                  ":2: 'ST3500418AS': a date code is digits only; 'S' (byte 1) is not "
                  "a digit\n"
                  "9853\t1997-08-12\n"
                  "6162\t2060-08-16\n" +
                  to_come(list.path() + ":4: ", "6162", "2060-08-16", "06162 gives 2005-10-24") +
                  "9853\t1997-08-12\n" + lost_zeros(list.path(), 1));
    EXPECT_EQ(run.status, 1);
    const struct {
        std::string code, warnings;
    } codes[] = {
        {"61062x", not_all_digits("61062x", "x", 6) + to_come("", "61062x", "2060-08-16")},
        {"abcde", not_all_digits("abcde", "a", 1)},
        {"61062", to_come("", "61062", "2060-08-16")},
    };
    for (const auto& c : codes) {
        const Outcome code = hdstamp({c.code}, Stdout::with_stderr);
        ASSERT_GE(code.out.size(), c.warnings.size()) << c.code;
        EXPECT_EQ(code.out.substr(code.out.size() - c.warnings.size()), c.warnings) << c.code;
        EXPECT_EQ(code.out.find("hdstamp: "), code.out.size() - c.warnings.size()) << c.code;
    }
}

// What a spreadsheet writes: a UTF-8 file with its byte-order mark, CRLF,
// a header, quoted cells, white space beyond ASCII; and the same text as
// UTF-16 in either byte order (Excel's "Unicode Text"), which gives the
// same answers, line numbers and all.
TEST(Cli, Utf16ReadsAsItsUtf8Form)
{
    const std::string dir = std::string(HDSTAMP_FIXTURES) + "/";
    const std::string utf8 = dir + "list-spreadsheet.txt";
    const Outcome table = hdstamp({"--table", utf8});
    EXPECT_EQ(table.out, lines(fixture("table-spreadsheet.txt")));
    EXPECT_EQ(table.status, 1);
    const Outcome list = hdstamp({"--list"}, Stdout::file, utf8);
    for (const char* name : {"list-spreadsheet-utf16le.txt", "list-spreadsheet-utf16be.txt"}) {
        EXPECT_EQ(hdstamp({"--table", dir + name}).out, table.out) << name;
        const Outcome run = hdstamp({"--list"}, Stdout::file, dir + name);
        EXPECT_EQ(run.out, list.out) << name;
        EXPECT_EQ(run.err, list.err) << name;
        EXPECT_EQ(run.status, list.status) << name;
    }
    // What is no UTF-16 is refused for its line: half a surrogate pair
    // (a high one, then a low one alone) and a last byte without its pair.
    const TempFile flawed(std::string("\xff\xfe"
                                      "0\x00"
                                      "5\x00\x00\xd8\n\x00"
                                      "\x00\xdc"
                                      "5\x00\r\x00\n\x00"
                                      "9\x00"
                                      "8\x00"
                                      "5\x00"
                                      "3\x00"
                                      "\n\x00"
                                      "9",
                                      29));
    const std::string replacement = "\xef\xbf\xbd";
    // The edges of UTF-8's forms: U+0080, U+07FF, U+0800, U+FFFF and, as
    // surrogate pairs, U+10000 and U+10FFFF, each the first of its line.
    const TempFile edges(std::string("\xff\xfe"
                                     "\x80\x00\n\x00\xff\x07\n\x00\x00\x08\n\x00\xff\xff\n\x00"
                                     "\x00\xd8\x00\xdc\n\x00\xff\xdb\xff\xdf\n\x00",
                                     28));
    EXPECT_EQ(
        hdstamp({"--table", edges.path()}).out,
        lines("\xc2\x80\t\ta date code has at least four characters, YYWD or YYWWD\n"
              "\xdf\xbf\t\ta date code has at least four characters, YYWD or YYWWD\n"
              "\xe0\xa0\x80\t\ta date code has at least four characters, YYWD or YYWWD\n"
              "\xef\xbf\xbf\t\ta date code has at least four characters, YYWD or YYWWD\n"
              "\xf0\x90\x80\x80\t\ta date code is digits only; U+10000 (byte 1) is not a digit\n"
              "\xf4\x8f\xbf\xbf\t\ta date code is digits only; U+10FFFF (byte 1) is not a "
              "digit\n"));
    // More than one read's worth of UTF-16, with lines across the reads'
    // edges.
    std::string many = "\xff\xfe";
    std::string dates;
    for (int i = 0; i < 10000; ++i) {
        many += std::string("0\x00"
                            "5\x00"
                            "0\x00"
                            "6\x00"
                            "2\x00"
                            "\r\x00\n\x00",
                            14);
        dates += "05062\t2004-08-16\n";
    }
    const TempFile big(many);
    EXPECT_EQ(hdstamp({"--list", big.path()}).out, lines(dates));
    // A high surrogate that the input ends before pairing.
    const TempFile unpaired(std::string("\xff\xfe"
                                        "9\x00\x00\xd8",
                                        6));
    EXPECT_EQ(hdstamp({"--table", unpaired.path()}).out,
              lines("9" + replacement + "\t\tnot UTF-16 text: half of a surrogate pair\n"));
    EXPECT_EQ(hdstamp({"--table", flawed.path()}).out,
              lines("05" + replacement + "\t\tnot UTF-16 text: half of a surrogate pair\n" +
                    replacement + "5\t\tnot UTF-16 text: half of a surrogate pair\n" +
                    "9853\t1997-08-12\t\n" + replacement +
                    "\t\tnot UTF-16 text: its last byte has no pair\n"));
}

// A date after today is no manufacture date: it is given, and said to be
// still to come, with what the code gives with the 0 a spreadsheet drops
// where that date has been. Fiscal 61 begins in 2060.
TEST(Cli, SaysADateIsStillToCome)
{
    const struct {
        std::string code, warning;
    } cases[] = {
        {"6162", to_come("", "6162", "2060-08-16", "06162 gives 2005-10-24")},
        {"61062", to_come("", "61062", "2060-08-16")},
        {"06162", ""},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp({c.code});
        EXPECT_EQ(run.out.rfind(lines("\n" + c.code + " is the Seagate"), 0), 0U) << c.code;
        EXPECT_EQ(run.err, lines(c.warning)) << c.code;
        EXPECT_EQ(run.status, 0) << c.code;
    }
}

// "--" ends the options: where an option may stand, what follows it is a
// code or a file whatever it begins with.
TEST(Cli, DoubleDashEndsTheOptions)
{
    const TempFile list("05062\n");
    const std::string usage = lines(fixture("usage.txt"));
    const std::string date = lines("05062\t2004-08-16\n");
    const struct {
        std::vector<std::string> args;
        std::string out_begins, err;
        int status;
    } cases[] = {
        {{"--"}, usage, "", 1},
        {{"--", "05062"}, lines(fixture("report-05062.txt")), "", 0},
        {{"--", "--help"},
         lines("\n--help is the Seagate disk manufacture date to convert\n"),
         not_all_digits("--help", "-", 1),
         0},
        {{"--list", "--", list.path()}, date, "", 0},
        {{"--table", "--", "-"}, lines("05062\t2004-08-16\t\n"), "", 0},
        // "--" and no file: standard input.
        {{"--list", "--"}, date, "", 0},
        // Only the first counts: a second is a file's name.
        {{"--list", "--", "--", list.path()}, "", "hdstamp: --: No such file or directory\n", 1},
        {{"--list", list.path(), "--"}, date, "hdstamp: --: No such file or directory\n", 1},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args, Stdout::file, list.path());
        EXPECT_EQ(run.out.substr(0, c.out_begins.size()), c.out_begins) << c.args.back();
        EXPECT_EQ(run.err, lines(c.err)) << c.args.back();
        EXPECT_EQ(run.status, c.status) << c.args.back();
    }
}

// A list whose every line draws a message: refusals and warnings of each
// kind, and the count of codes that lost their zeros after it.
std::string noisy_list(int rounds)
{
    std::string list;
    for (int i = 0; i < rounds; ++i) {
        list += "12\n7253\nST3500418AS\n99999\n61062\n";
    }
    return list;
}

// Each message line leaves in one write of the system, whether standard
// error is a file of its own or standard output's: strace counts the
// writes to descriptor 2.
TEST(Cli, EachMessageIsOneWrite)
{
#ifndef HDSTAMP_STRACE
    GTEST_SKIP() << "needs strace";
#else
    if (emulated()) {
        GTEST_SKIP() << "strace follows this machine's programs";
    }
    const TempFile list(noisy_list(20));
    const cli::TempDir dir;
    const std::string trace = dir.path() + "/out.trace";
    for (const Stdout where : {Stdout::file, Stdout::with_stderr}) {
        // The sanitizers' leak check cannot run under a tracer; it is no
        // part of what is counted.
        const Outcome run = hdstamp({"--list", list.path()}, where, "/dev/null",
                                    {HDSTAMP_STRACE, "-f", "-qq", "-e", "trace=write", "-E",
                                     "ASAN_OPTIONS=detect_leaks=0", "-o", trace, "--"});
        const std::string messages = where == Stdout::file ? run.err : run.out;
        const auto message_lines = std::count(messages.begin(), messages.end(), '\n') -
                                   (where == Stdout::file ? 0 : 60); // the dates' lines
        std::istringstream traced(cli::slurp(trace));
        long writes = 0;
        for (std::string line; std::getline(traced, line);) {
            writes += line.find("write(2, ") != std::string::npos ? 1 : 0;
        }
        std::remove(trace.c_str());
        EXPECT_EQ(message_lines, 101) << messages; // 100 lines and the count
        EXPECT_EQ(writes, message_lines) << static_cast<int>(where);
    }
#endif
}

// Four programs writing their messages into one pipe at once: every line
// arrives whole.
TEST(Cli, MessagesOfProgramsSharingAPipeStayWhole)
{
    if (emulated()) {
        GTEST_SKIP() << "an emulator may relay standard error through a pipe of its own";
    }
    const TempFile list(noisy_list(200));
    const Outcome alone = hdstamp({"--list", list.path()});
    const std::set<std::string> known = [&] {
        std::set<std::string> lines_of_one;
        std::istringstream in(alone.err);
        for (std::string line; std::getline(in, line);) {
            lines_of_one.insert(line);
        }
        return lines_of_one;
    }();
    const Outcome four =
        hdstamp({"--list", list.path()}, Stdout::file, "/dev/null",
                {"/bin/sh", "-c",
                 "{ for i in 1 2 3 4; do \"$@\" & done; wait; } 2>&1 >/dev/null | cat", "sh"});
    std::istringstream in(four.out);
    long count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        EXPECT_EQ(known.count(line), 1U) << line;
    }
    EXPECT_EQ(count, 4 * std::count(alone.err.begin(), alone.err.end(), '\n'));
}

// Standard input from a pipe is read as the same bytes from a file: a
// byte 0x1A (which a text mode takes as the end) and UTF-16 whose U+041A
// holds that byte, with CR LF line ends, are read to their end.
TEST(Cli, PipedInputReadsAsAFile)
{
    const std::string utf16 = std::string("\xff\xfe"
                                          "\x1a\x04\r\0\n\0"
                                          "0\0005\0000\0006\0002\0\r\0\n\0"
                                          "9\0008\0005\0003\0\r\0\n\0",
                                          32);
    for (const std::string& text : {std::string("05062\n\x1a\n9853\r\n"), utf16}) {
        const TempFile list(text);
        const Outcome from_file = hdstamp({"--table", list.path()});
        const Outcome piped = hdstamp({"--table"}, Stdout::file, list.path(),
                                      {"/bin/sh", "-c", "cat | \"$@\"", "sh"});
        EXPECT_EQ(piped.out, from_file.out);
        EXPECT_NE(from_file.out.find("9853\t1997-08-12"), std::string::npos) << from_file.out;
        EXPECT_EQ(piped.status, from_file.status);
    }
}

// The help's words on a code a spreadsheet kept as a number are what the
// program says of it, with and without --lost-zeros.
TEST(Cli, HelpSaysWhatTheProgramSaysOfLostZeros)
{
    const std::string help = hdstamp({"--help"}).out;
    EXPECT_NE(help.find("'7253' gives 1971-08-10, but 07253 gives 2006-12-26"), std::string::npos);
    EXPECT_NE(help.find("7253 is read as 07253, 2006-12-26"), std::string::npos);
    const Outcome run = hdstamp({"7253"});
    EXPECT_EQ(run.err, lines(before_1979("", "7253", "1971-08-10",
                                         "with its leading 0 lost, 07253 gives 2006-12-26")));
    EXPECT_EQ(run.status, 0);
    const TempFile column("7253\n");
    EXPECT_EQ(hdstamp({"--table", "--lost-zeros", column.path()}).out,
              lines("7253\t2006-12-26\tread as 07253, its leading 0 lost\n"));
}

// --lost-zeros is an option of a list's mode: right after it, once, before
// "--" and the files; anywhere else it is refused. With it, a column's
// codes are read with their zeros and no count follows.
TEST(Cli, LostZerosIsAnOptionOfAListsMode)
{
    const TempFile column("1451\n224\n12\n9853\n");
    const std::string misplaced =
        "hdstamp: --lost-zeros goes after --list or --table; hdstamp --help lists the options\n";
    const struct {
        std::vector<std::string> args;
        std::string out, err;
        int status;
    } cases[] = {
        {{"--list", "--lost-zeros", column.path()},
         "1451\t2001-05-13\n12\t1999-07-12\n9853\t1997-08-12\n",
         "hdstamp: " + column.path() +
             ":2: '224': a date code has at least four characters, YYWD or YYWWD; with its "
             "leading zeros lost, 0224 gives 2001-07-25, or 00224 gives 1999-12-08; hdstamp "
             "--help explains it\n" +
             labels_too(column.path(), 1),
         1},
        {{"--list", column.path()},
         "1451\t2013-08-11\n9853\t1997-08-12\n",
         "hdstamp: " + column.path() +
             ":2: '224': a date code has at least four characters, YYWD or YYWWD; with its "
             "leading zeros lost, 0224 gives 2001-07-25, or 00224 gives 1999-12-08; hdstamp "
             "--help explains it\n"
             "hdstamp: " +
             column.path() +
             ":3: '12': a date code has at least four characters, YYWD or YYWWD; with its "
             "leading zeros lost, 0012 gives 1999-07-12; hdstamp --help explains it\n" +
             lost_zeros(column.path(), 2, 1),
         1},
        {{"--lost-zeros"}, "", misplaced, 1},
        {{"--list", "--lost-zeros", "--lost-zeros", column.path()}, "", misplaced, 1},
        {{"05062", "--lost-zeros"}, "", misplaced, 1},
        {{"--", "05062", "--lost-zeros"}, "", misplaced, 1},
        // After "--" or a file, it is a file's name.
        {{"--list", "--", "--lost-zeros"},
         "",
         "hdstamp: --lost-zeros: No such file or directory\n",
         1},
        {{"--list", "--lost-zeros", "--", "--lost-zeros"},
         "",
         "hdstamp: --lost-zeros: No such file or directory\n",
         1},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args);
        EXPECT_EQ(run.out, lines(c.out)) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(run.err, lines(c.err)) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.size();
    }
}

// The lines of a table, each split into its three fields.
std::vector<std::vector<std::string>> table_rows(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos;
             tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A column of labels saved by a real spreadsheet, which kept its codes as
// numbers (tests/fixtures/sheets/make.sh): no row is dated otherwise than
// its label without a word that names the label's date; with --lost-zeros
// each row that lost its zeros and has one reading gets its label's date;
// the UTF-16 export reads as the UTF-8 one; the count of codes that lost
// their zeros is what the table shows.
TEST(Cli, ASpreadsheetsColumnKeptAsNumbers)
{
    const std::string sheets = std::string(HDSTAMP_FIXTURES) + "/sheets/";
    const auto labels = table_rows(hdstamp({"--table", sheets + "date-codes.csv"}).out);
    const Outcome plain = hdstamp({"--table", sheets + "date-codes-export.csv"});
    const auto rows = table_rows(plain.out);
    const auto read =
        table_rows(hdstamp({"--table", "--lost-zeros", sheets + "date-codes-export.csv"}).out);
    ASSERT_EQ(labels.size(), 301U);
    ASSERT_EQ(rows.size(), labels.size());
    ASSERT_EQ(read.size(), labels.size());
    EXPECT_EQ(hdstamp({"--table", sheets + "date-codes-export.txt"}).out, plain.out);
    std::size_t lost = 0;
    std::size_t plainly = 0;
    std::size_t may = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& date = labels[i][1];
        const std::string& note = rows[i][2];
        const bool changed = rows[i][0] != labels[i][0];
        lost += changed ? 1U : 0U;
        may += note.rfind("if its leading 0 was lost, ", 0) == 0 ? 1U : 0U;
        plainly += note.find("with its leading") != std::string::npos ? 1U : 0U;
        if (date.empty()) {
            EXPECT_EQ(rows[i], labels[i]) << "row " << i + 1;
            continue;
        }
        EXPECT_TRUE(rows[i][1] == date || note.find(" gives " + date) != std::string::npos)
            << "row " << i + 1 << ": " << labels[i][0] << " as " << rows[i][0] << ": " << note;
        if (changed && count_of(note, " gives ") == 1) {
            EXPECT_EQ(read[i][1], date) << "row " << i + 1 << ": " << rows[i][0];
        } else {
            EXPECT_TRUE(read[i][1] == date ||
                        read[i][2].find(" gives " + date) != std::string::npos)
                << "row " << i + 1 << ": " << rows[i][0] << ": " << read[i][2];
        }
    }
    EXPECT_GT(lost, 100U); // most of a column of these years changes
    EXPECT_EQ(plain.err, lines(lost_zeros(sheets + "date-codes-export.csv",
                                          static_cast<int>(plainly), static_cast<int>(may))));
}

// A whole sheet, as a real spreadsheet saves it with commas, semicolons,
// tabs (a copied range) or as UTF-16: --column answers its date code
// column, one line per row, the same for every form, and the same as the
// column saved alone; --header names its cells.
TEST(Cli, AColumnOfAWholeSheet)
{
    const std::string sheets = std::string(HDSTAMP_FIXTURES) + "/sheets/";
    const Outcome column = hdstamp({"--table", sheets + "date-codes-export.csv"});
    const std::string header = "Date Code\t\tthe column's header\n";
    const std::string rest = column.out.substr(column.out.find('\n') + 1);
    // Under an emulator, whose every start takes seconds, the forms whose
    // reading differs most: commas, and UTF-16 with tabs.
    std::vector<std::string> forms = {"inventory-comma.csv", "inventory-utf16.txt"};
    if (!emulated()) {
        forms.insert(forms.end(), {"inventory-semicolon.csv", "inventory-tab.txt"});
    }
    for (const std::string& form : forms) {
        const Outcome run = hdstamp({"--table", "--column", "Date Code", sheets + form});
        EXPECT_EQ(run.out, lines(header) + rest) << form;
        EXPECT_EQ(run.status, 1) << form; // a few rows hold no code
        EXPECT_EQ(hdstamp({"--header", sheets + form}).out,
                  lines("1\tSerial\n2\tModel\n3\tDate Code\n4\tNote\n"))
            << form;
        // By number, the header is a row like any other; a name is found
        // without case or the white space around it.
        EXPECT_EQ(hdstamp({"--table", "--column", "3", sheets + form}).out, column.out) << form;
        EXPECT_EQ(hdstamp({"--table", "--column", " date CODE ", sheets + form}).out, run.out)
            << form;
        // With --lost-zeros, in either order.
        EXPECT_EQ(hdstamp({"--table", "--column", "Date Code", "--lost-zeros", sheets + form}).out,
                  hdstamp({"--table", "--lost-zeros", "--column", "Date Code", sheets + form}).out)
            << form;
    }
}

// The rows of a sheet as the CSV format defines them, each numbered as a
// spreadsheet numbers its rows (a row whose quoted cell holds a line break
// is one row); what no row can give is refused, and nothing is lost.
TEST(Cli, ColumnReadsRowsAndSaysWhatIsMissing)
{
    const TempFile sheet("Serial,Date Code,Note\r\n"
                         "5QM1,05062,\"ok, tested\"\r\n"
                         "5QM2,\"9853\",\"two\nlines\"\r\n"
                         "5QM3\r\n"
                         "\r\n"
                         "5QM4,7253,\"never closed\r\n"
                         "5QM5,05062,x\r\n");
    const TempFile other("Serial;Code\n5QM9;9853\n");
    const std::string at = "hdstamp: " + sheet.path() + ":";
    const Outcome list = hdstamp({"--list", "--column", "Date Code", sheet.path(), other.path()});
    EXPECT_EQ(list.out, lines("05062\t2004-08-16\n9853\t1997-08-12\n05062\t2004-08-16\n"));
    EXPECT_EQ(list.err,
              lines(at + "4: no cell 2 in this row (it has 1); hdstamp --help explains it\n" + at +
                    "6: a double quote opened on this line is never closed\n" + "hdstamp: " +
                    other.path() + ": no column 'Date Code' in its header: Serial, Code\n"));
    EXPECT_EQ(list.status, 1);
    const Outcome table = hdstamp({"--table", "--column", "2", sheet.path()});
    EXPECT_EQ(table.out,
              lines("Date Code\t\ta date code is digits only; 'D' (byte 1) is not a digit\n"
                    "05062\t2004-08-16\t\n9853\t1997-08-12\t\n"
                    "\t\tno cell 2 in this row (it has 1)\n\t\t\n"
                    "\t\ta double quote opened on this line is never closed\n"
                    "05062\t2004-08-16\t\n"));
    EXPECT_EQ(table.err, "");
    // An empty input gives nothing; --header of a file that cannot be read
    // fails.
    EXPECT_EQ(hdstamp({"--table", "--column", "Date Code"}).out, "");
    const Outcome missing = hdstamp({"--header", "/nonexistent/sheet.csv"});
    EXPECT_EQ(missing.err, lines("hdstamp: /nonexistent/sheet.csv: No such file or directory\n"));
    EXPECT_EQ(missing.status, 1);
    const cli::TempDir folder;
    const Outcome unread = hdstamp({"--header", folder.path()});
    EXPECT_EQ(unread.err.rfind("hdstamp: " + folder.path() + ": ", 0), 0U) << unread.err;
    EXPECT_EQ(unread.out, "");
    EXPECT_EQ(unread.status, 1);
    // Its file after "--", whatever its name; standard input as "-" or
    // none.
    const TempFile sheet_named_as_option("--x,y\n");
    EXPECT_EQ(hdstamp({"--header", "--", sheet_named_as_option.path()}).out,
              lines("1\t--x\n2\ty\n"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--header"}, std::vector<std::string>{"--header", "-"}}) {
        const Outcome run = hdstamp(args, Stdout::file, sheet_named_as_option.path());
        EXPECT_EQ(run.out, lines("1\t--x\n2\ty\n")) << args.size();
        EXPECT_EQ(run.status, 0) << args.size();
    }
}

// Without --column a line that holds a sheet's cells says so before the
// advice; --column goes after a mode, once, with a value.
TEST(Cli, ColumnIsAnOptionOfAListsMode)
{
    const TempFile range("5QM00000\tST3500418AS\t1203\tok\n");
    EXPECT_EQ(hdstamp({"--list", range.path()}).err,
              lines("hdstamp: " + range.path() +
                    ":1: '5QM00000\\x09ST3500418AS\\x091203\\x09ok': a date code is digits only; "
                    "'Q' (byte 2) is not a digit; the line holds 4 cells separated by tabs: "
                    "--column chooses one; hdstamp --help explains it\n"));
    EXPECT_EQ(hdstamp({"--table", range.path()}).out,
              lines("5QM00000\\x09ST3500418AS\\x091203\\x09ok\t\ta date code is digits only; "
                    "'Q' (byte 2) is not a digit; the line holds 4 cells separated by tabs: "
                    "--column chooses one\n"));
    EXPECT_EQ(hdstamp({"--table", "--column", "3", range.path()}).out,
              lines("1203\t2011-07-05\tif its leading 0 was lost, 01203 gives 2000-11-21\n"));
    const std::string misplaced =
        "hdstamp: --column goes after --list or --table; hdstamp --help lists the options\n";
    const std::vector<std::vector<std::string>> refused = {
        {"--column", "3"},
        {"05062", "--column", "3"},
        {"--list", "--column"},
        {"--list", "--column", "0", range.path()},
        {"--list", "--column", "00", range.path()},
        {"--list", "--column", "", range.path()},
        {"--table", "--column", "2", "--column", "3", range.path()},
    };
    for (const auto& args : refused) {
        const Outcome run = hdstamp(args);
        EXPECT_EQ(run.err, lines(misplaced)) << args.size();
        EXPECT_EQ(run.out, "") << args.size();
        EXPECT_EQ(run.status, 1) << args.size();
    }
}

// The help's, man page's and README's example of a whole sheet is what
// the program does with it.
TEST(Cli, WholeSheetExampleAgreesWithTheProgram)
{
    EXPECT_NE(hdstamp({"--help"}).out.find("hdstamp --table --column \"Date Code\" inventory.csv"),
              std::string::npos);
    const TempFile sheet("Serial,Model,Date Code,Note\n"
                         "5QM00001,ST31000528AS,05062,\"ok, tested\"\n"
                         "5QM00002,ST380011A,9853,\n");
    EXPECT_EQ(hdstamp({"--header", sheet.path()}).out,
              lines("1\tSerial\n2\tModel\n3\tDate Code\n4\tNote\n"));
    EXPECT_EQ(hdstamp({"--table", "--column", "Date Code", sheet.path()}).out,
              lines("Date Code\t\tthe column's header\n05062\t2004-08-16\t\n9853\t1997-08-12\t\n"));
}

// A header row is matched and shown in one form, the one --header prints:
// white space, Unicode's too, and one pair of quotes dropped; a row of
// white space alone is no header. Where the header row cannot be read,
// --header and --column NAME say so, in the words a list gives that row,
// and print nothing for it.
TEST(Cli, AHeaderRowIsReadInOneForm)
{
    const TempFile quoted("\xc2\xa0\r\n\"\"\"Date Code\"\"\",Note\r\n05062,ok\r\n");
    EXPECT_EQ(hdstamp({"--header", quoted.path()}).out, lines("1\tDate Code\n2\tNote\n"));
    EXPECT_EQ(hdstamp({"--table", "--column", "Date Code", quoted.path()}).out,
              lines("\t\t\nDate Code\t\tthe column's header\n05062\t2004-08-16\t\n"));
    EXPECT_EQ(hdstamp({"--table", "--column", "\"date code\"", quoted.path()}).status, 0);
    const TempFile long_row(std::string(131073, 'x') + "\n05062\n");
    const struct {
        std::string text;
        std::string name; // of the file, where it is not the text's own
        std::string said;
    } cases[] = {
        {"Serial,\"Date Code\n05062\n", "",
         "1: the header row: a double quote opened on this line is never closed"},
        {"\n\nDate Code,\"x\n", "",
         "3: the header row: a double quote opened on this line is never closed"},
        {"", long_row.path(), "1: the header row: a line of more than 131072 bytes"},
        {std::string("\xff\xfe"
                     "D\x00\x00\xd8,\x00x\x00",
                     10),
         "", "1: the header row: not UTF-16 text: half of a surrogate pair"},
    };
    for (const auto& c : cases) {
        const TempFile sheet(c.text);
        const std::string& path = c.name.empty() ? sheet.path() : c.name;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--header", path},
              std::vector<std::string>{"--table", "--column", "Date Code", path}}) {
            const Outcome run = hdstamp(args);
            EXPECT_EQ(run.out, "") << c.said;
            EXPECT_EQ(run.err, lines("hdstamp: " + path + ":" + c.said + "\n")) << c.said;
            EXPECT_EQ(run.status, 1) << c.said;
        }
    }
    // Nothing to read, or blank rows alone: nothing, and no failure.
    const TempFile blank(" \r\n\t\n");
    for (const std::string& args : {std::string("/dev/null"), blank.path()}) {
        const Outcome run = hdstamp({"--header", args});
        EXPECT_EQ(run.out + run.err, "") << args;
        EXPECT_EQ(run.status, 0) << args;
    }
}

// A spreadsheet program's own file is no text: it is named and refused
// whole, and the next file is read.
TEST(Cli, ASpreadsheetProgramsOwnFileIsNamed)
{
    const std::string sheets = std::string(HDSTAMP_FIXTURES) + "/sheets/";
    const std::string zip =
        ": a zip archive, as a spreadsheet program's own file (xlsx, ods) is, not "
        "text: save the sheet as CSV, or copy the column; hdstamp --help "
        "explains it\n";
    const std::string ole2 = ": an OLE2 file, as a spreadsheet program's own file (xls) is, not "
                             "text: save the sheet as CSV, or copy the column; hdstamp --help "
                             "explains it\n";
    const std::string csv = sheets + "one-row.csv";
    for (const auto& [file, said] :
         {std::pair{std::string("one-row.xlsx"), zip}, std::pair{std::string("one-row.ods"), zip},
          std::pair{std::string("one-row.xls"), ole2}}) {
        const std::string path = sheets + file;
        const Outcome table = hdstamp({"--table", "--column", "Date Code", path, csv});
        EXPECT_EQ(table.out, lines("Date Code\t\tthe column's header\n05062\t2004-08-16\t\n"))
            << file;
        EXPECT_EQ(table.err, lines("hdstamp: " + path + said)) << file;
        EXPECT_EQ(table.status, 1) << file;
        const Outcome header = hdstamp({"--header", path});
        EXPECT_EQ(header.out, "") << file;
        EXPECT_EQ(header.err, lines("hdstamp: " + path + said)) << file;
        EXPECT_EQ(header.status, 1) << file;
        // Standard input is named as the program names it.
        EXPECT_EQ(hdstamp({"--list"}, Stdout::file, path).err,
                  lines("hdstamp: standard input" + said))
            << file;
    }
}

// A batch of drives of years whose labels begin with 0, kept as numbers by
// a real spreadsheet (tests/fixtures/sheets/make.sh): every code is a
// label of another year as it stands, so none plainly lost its zeros, yet
// the column is warned of; with --lost-zeros each code gets its label's
// date, and what was chosen is said. A hand-typed label alone is warned
// the same way ("may"), and keeps its date; a column that keeps a leading
// 0 somewhere was typed as text, and is left alone.
TEST(Cli, ABatchKeptAsNumbersIsWarned)
{
    const std::string sheets = std::string(HDSTAMP_FIXTURES) + "/sheets/";
    const std::string exported = sheets + "zero-years-export.csv";
    const auto labels =
        table_rows(hdstamp({"--table", "--column", "Date Code", sheets + "zero-years.csv"}).out);
    const Outcome list = hdstamp({"--list", "--column", "Date Code", exported});
    EXPECT_EQ(list.err, lines(may_have_lost(exported, 38)));
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(hdstamp({"--table", "--column", "Date Code", exported}).err,
              lines(may_have_lost(exported, 38)));
    const Outcome read = hdstamp({"--table", "--lost-zeros", "--column", "Date Code", exported});
    EXPECT_EQ(read.err, lines(labels_too(exported, 38)));
    const auto rows = table_rows(read.out);
    ASSERT_EQ(rows.size(), 39U);
    ASSERT_EQ(labels.size(), rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][1], labels[i][1]) << rows[i][0];
        EXPECT_EQ(rows[i][2].rfind("read as " + labels[i][0] +
                                       ", its leading 0 lost; as it stands, " + rows[i][0] +
                                       " gives ",
                                   0),
                  0U)
            << rows[i][2];
    }
    const TempFile typed("1451\n");
    const Outcome alone = hdstamp({"--list", typed.path()});
    EXPECT_EQ(alone.out, lines("1451\t2013-08-11\n"));
    EXPECT_EQ(alone.err, lines(may_have_lost(typed.path(), 1)));
    const TempFile text("1451\n05062\n");
    EXPECT_EQ(hdstamp({"--list", text.path()}).err, "");
}

// With --column, a message names a sheet's row as a spreadsheet numbers
// it (LibreOffice's rows of the committed inventory, whose notes hold line
// breaks, are pinned by tests/fixtures/sheets/make.sh); without it, a line.
TEST(Cli, ASheetsRowsAreNumberedAsASpreadsheetNumbersThem)
{
    const std::string sheets = std::string(HDSTAMP_FIXTURES) + "/sheets/";
    const std::string inventory = sheets + "inventory.csv";
    std::istringstream pinned(cli::slurp(sheets + "inventory-rows.tsv"));
    std::string expected;
    std::size_t differ = 0;
    for (std::string line; std::getline(pinned, line);) {
        const std::size_t tab = line.find('\t');
        const std::size_t second = line.find('\t', tab + 1);
        const std::string row = line.substr(0, tab);
        const std::string cell = line.substr(second + 1);
        differ += row != line.substr(tab + 1, second - tab - 1) ? 1U : 0U;
        if (row == "1" || cell.empty()) {
            continue; // the header, and blank cells, draw no message
        }
        expected += "hdstamp: " + inventory + ":" + row + ": '" + cell +
                    "': a date code has at least four characters, YYWD or YYWWD; hdstamp --help "
                    "explains it\n";
    }
    EXPECT_GT(differ, 3U);
    const Outcome run = hdstamp({"--list", "--column", "Date Code", inventory});
    std::string refusals;
    std::istringstream said(run.err);
    for (std::string line; std::getline(said, line);) {
        refusals += line.find(": warning: ") == std::string::npos ? line + "\n" : "";
    }
    EXPECT_EQ(refusals, lines(expected));
    // A table's line for each row, in order: the row numbers of the page.
    const auto rows = table_rows(hdstamp({"--table", "--column", "Date Code", inventory}).out);
    std::istringstream again(cli::slurp(sheets + "inventory-rows.tsv"));
    for (std::string line; std::getline(again, line);) {
        const std::size_t row = std::stoul(line.substr(0, line.find('\t')));
        ASSERT_LE(row, rows.size());
        const std::string cell = line.substr(line.rfind('\t') + 1);
        EXPECT_EQ(rows[row - 1][0], cell) << row;
    }
}

} // namespace
