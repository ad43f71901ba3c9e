// The built program as a user runs it, compared with whole expected
// outputs kept as fixtures: standard output byte for byte, standard error
// and the exit status. What the program reads and decides is tested where
// it is computed; here each path through the program is run once.
#include "cli_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::crlf;
using cli::emulated;
using cli::hdstamp;
using cli::lines;
using cli::Outcome;
using cli::Stdout;

// The expected standard output kept in tests/fixtures.
std::string fixture(const std::string& name)
{
    const std::string text = cli::slurp(std::string(HDSTAMP_FIXTURES) + "/" + name);
    if (text.empty()) {
        throw std::runtime_error("no fixture " + name);
    }
    return text;
}

TEST(Cli, ReportsEveryFormOfCode)
{
    const struct {
        std::vector<std::string> args;
        const char* fixture;
    } cases[] = {
        // The two printed forms, and longer codes with the day running to
        // the end.
        {{"05062"}, "report-05062.txt"},
        {{"9853"}, "report-9853.txt"},
        {{"050612"}, "report-050612.txt"},
        // Lenient fields; a negative day reaching back whole fiscal years.
        {{"abcde"}, "report-abcde.txt"},
        {{"0506-99999"}, "report-0506-99999.txt"},
        // The code is data, never a format.
        {{"%n%s"}, "report-percent-n-percent-s.txt"},
        // White space around a code, as pasted, goes, in the echo too.
        {{" 9853"}, "report-9853.txt"},
        {{"9853\n"}, "report-9853.txt"},
        {{"\t05062 \r\n"}, "report-05062.txt"},
        // Arguments after the code change nothing, options among them.
        {{"05062", "12345", "", "--help"}, "report-05062.txt"},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args);
        EXPECT_EQ(run.out, lines(fixture(c.fixture))) << "code [" << c.args[0] << "]";
        EXPECT_EQ(run.err, "") << c.args[0] << "\n" << run.err;
        EXPECT_EQ(run.status, 0) << c.args[0] << "\n" << run.err;
    }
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

TEST(Cli, UsageHelpAndVersion)
{
    const std::string usage = fixture("usage.txt");
    const std::string version = std::string("hdstamp ") + HDSTAMP_VERSION +
                                "\nCopyright (c) 2026 the hdstamp developers; licensed under "
                                "the MIT licence, with no warranty.\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
        int status;
    } cases[] = {
        {{}, usage, 1},
        {{"--help"}, usage, 0},
        {{"--help", "05062"}, usage, 0},
        {{"--version"}, version, 0},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp(c.args);
        const std::string shown = c.args.empty() ? "no argument" : c.args[0];
        EXPECT_EQ(run.out, lines(c.out)) << shown;
        EXPECT_EQ(run.err, "") << shown << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
    }
}

// Nothing on standard output, one line on standard error naming the code
// (control characters escaped, to keep one line), status 1.
TEST(Cli, RefusesWhatIsNoCode)
{
    const std::string too_short = "': a date code has four or five characters; "
                                  "hdstamp --help explains it\n";
    const std::string out_of_range = ": day field out of range\n";
    const struct {
        std::string arg;
        std::string message;
    } cases[] = {
        // Fewer than four characters once the white space around is gone.
        {"", "hdstamp: '" + too_short},
        {"   ", "hdstamp: '" + too_short},
        {"1", "hdstamp: '1" + too_short},
        {"12", "hdstamp: '12" + too_short},
        {"123", "hdstamp: '123" + too_short},
        {"-h", "hdstamp: '-h" + too_short},
        {"/?", "hdstamp: '/?" + too_short},
        {"--", "hdstamp: '--" + too_short},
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
        EXPECT_EQ(run.err, lines("hdstamp: '12': a date code has four or five characters; "
                                 "hdstamp --help explains it\n"))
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
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"05062"}, std::vector<std::string>{"--version"},
              std::vector<std::string>{}}) {
            const Outcome run = hdstamp(args, c.where);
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

} // namespace
