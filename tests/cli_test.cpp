// The built program as a user runs it: standard output byte for byte,
// standard error and the exit status.
//
// HDSTAMP_TEST_EXE names another build of the program to test, and
// HDSTAMP_TEST_RUNNER a program to start it with (an emulator such as
// wine), whose own lines on standard error are then left out.
// HDSTAMP_TEST_CRLF=1 expects every line to end in "\r\n", as text mode
// writes them on Windows.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string env_or(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

bool crlf()
{
    return env_or("HDSTAMP_TEST_CRLF", "0") == "1";
}

bool emulated()
{
    return !env_or("HDSTAMP_TEST_RUNNER", "").empty();
}

// The text as the program writes it on this platform.
std::string lines(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n' && crlf()) {
            result += '\r';
        }
        result += c;
    }
    return result;
}

enum class Stdout { file, full_device, closed };

struct Outcome {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when killed by a signal
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = env_or("TMPDIR", "/tmp") + "/hdstamp-cli-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir()
    {
        std::remove((path_ + "/out").c_str());
        std::remove((path_ + "/err").c_str());
        rmdir(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Whether line (without its end) is one Wine writes about itself rather
// than one of the program's: "wine: ...", "wineserver: ..." or a debug
// channel's "0024:err:module:..." and "fixme:...". The program's own lines
// all begin "hdstamp: ".
bool wine_line(std::string_view line)
{
    for (std::string_view prefix : {"wine: ", "wineserver: ", "wine client error"}) {
        if (line.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    std::size_t at = 0;
    while (at < line.size() && at < 4 && std::isxdigit(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    if (at == 4 && at < line.size() && line[at] == ':') {
        ++at; // a thread id: "0024:"
    } else {
        at = 0;
    }
    for (std::string_view channel : {"err:", "fixme:", "warn:", "trace:"}) {
        if (line.substr(at, channel.size()) == channel) {
            return true;
        }
    }
    return false;
}

// Standard error without Wine's own lines, which Wine may add under load
// whatever the program does. The program's status and standard output are
// never filtered, so a crash of the program still fails.
std::string without_wine_lines(const std::string& err)
{
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string_view line(err.data() + start, end - start);
        if (!wine_line(line)) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// Runs the program with args after its name.
Outcome hdstamp(const std::vector<std::string>& args, Stdout where = Stdout::file)
{
    const TempDir dir;
    const std::string out_path = dir.path() + "/out";
    const std::string err_path = dir.path() + "/err";

    std::vector<std::string> words;
    const std::string runner = env_or("HDSTAMP_TEST_RUNNER", "");
    if (!runner.empty()) {
        words.push_back(runner);
    }
    words.push_back(env_or("HDSTAMP_TEST_EXE", HDSTAMP_EXE));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    switch (where) {
    case Stdout::file:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case Stdout::full_device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Stdout::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + words[0]);
    }
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    Outcome run;
    run.out = slurp(out_path);
    run.err = emulated() ? without_wine_lines(slurp(err_path)) : slurp(err_path);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

const std::string usage =
    "\ncommand line:   hdstamp   YYWWD\n\n"
    "This program: hdstamp.exe is designed to decode the manufacture date code\n"
    "that is found on some Seagate hard drives. \n"
    "The code us usually in a form of a single digit like:  06212, or 0051\n"
    "To decode this value you need to do the following\n\n"
    "Split the value up to 3 parts. \n"
    "The value is of the form: YYWDD or YYWWD\n"
    "YY == fiscal year beginning the first saturday of july of the YY-1\n"
    "WW == the number of weeks after that saturday.\n"
    "D == the number of days into the next week.\n"
    "\nSo 05062 would be 2004, the 6th week after 1st saturday in July, + 2 days.\n"
    "By my calculations, 05062 is 8 / 15 / 2004.\n"
    "I have made no effort to adjust for leap years so the final day may be 1 off\n";

// The closing block: June of the result's year, June 1 under its true
// weekday. Weekdays repeat every 400 years, which brings any year into
// std::chrono's range.
std::string june_block(const std::string& year_text)
{
    using namespace std::chrono;
    const long long y = std::stoll(year_text);
    const int in_range = static_cast<int>(((y % 400) + 400) % 400) + 2000;
    const unsigned column = weekday{sys_days{year{in_range} / June / 1}}.c_encoding(); // [0, 6]

    std::string block(1, '\n');
    block.append(32, ' ').append("JUN ").append(year_text).append(" \n\n");
    block.append(25, ' ').append("Su Mo Tu We Th Fr Sa\n");
    std::string row = std::string(25, ' ') + std::string(3 * column, ' ');
    for (unsigned d = 1; d <= 30; ++d) {
        row += d < 10 ? " " : "";
        row += std::to_string(d);
        row += ' ';
        if ((column + d) % 7 == 0) {
            block += row + "\n";
            row = std::string(25, ' ');
        }
    }
    return block + row + "\n";
}

struct Decoded {
    std::string code;
    int weeks, days, saturday, year;
    std::string date; // MM/DD/YYYY
};

std::string report(const Decoded& d)
{
    const std::string year = std::to_string(d.year);
    std::string text = "\n" + d.code + " is the Seagate disk manufacture date to convert\n";
    text += "\nWhich is " + std::to_string(d.weeks) + " weeks and " + std::to_string(d.days) +
            " days after\n";
    text += "7/" + std::to_string(d.saturday) + "/" + year + " the first saturday of July " + year +
            "\n";
    text += "\nThe manufacture date of the drive is " + d.date + "  +-1 day for leap years\n";
    return text + june_block(d.date.substr(6));
}

// The filter drops only Wine's lines: the line of the flaky run that
// prompted it goes, the program's own messages stay.
TEST(CliHarness, LeavesOutOnlyWinesOwnLines)
{
    const std::string program = "hdstamp: 0506\\x0a99999999999: day field out of range\r\n";
    const std::string wine =
        "wine: Unhandled page fault on read access to 0000000000000008 at address "
        "000000031CAA2391 (thread 0084), starting debugger...\n"
        "0084:err:module:import_dll Library foo.dll not found\n"
        "fixme:ntdll:NtQuerySystemInformation info_class 0\n";
    EXPECT_EQ(without_wine_lines(wine + program), program);
    EXPECT_EQ(without_wine_lines(program + wine), program);
    EXPECT_EQ(without_wine_lines("hdstamp: write error\n"), "hdstamp: write error\n");
    EXPECT_EQ(without_wine_lines("winery\nerr\n"), "winery\nerr\n");
}

// June 1, 2004 was a Tuesday: the block's first week starts in that column.
TEST(Cli, ReportForTheUsageTextsExample)
{
    const std::string expected =
        "\n"
        "05062 is the Seagate disk manufacture date to convert\n"
        "\n"
        "Which is 6 weeks and 2 days after\n"
        "7/3/2004 the first saturday of July 2004\n"
        "\n"
        "The manufacture date of the drive is 08/16/2004  +-1 day for leap years\n"
        "\n"
        "                                JUN 2004 \n"
        "\n"
        "                         Su Mo Tu We Th Fr Sa\n"
        "                                1  2  3  4  5 \n"
        "                          6  7  8  9 10 11 12 \n"
        "                         13 14 15 16 17 18 19 \n"
        "                         20 21 22 23 24 25 26 \n"
        "                         27 28 29 30 \n";
    const Outcome run = hdstamp({"05062"});
    EXPECT_EQ(run.out, lines(expected));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Cli, NoArgumentPrintsTheUsageAndFails)
{
    const Outcome run = hdstamp({});
    EXPECT_EQ(run.out, lines(usage));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

TEST(Cli, DecodesEveryFormOfCode)
{
    const Decoded cases[] = {
        // The two printed forms, roll-overs at the fiscal year's end.
        {"02010", 1, 0, 7, 2001, "07/14/2001"},
        {"12345", 34, 5, 2, 2011, "03/01/2012"},
        {"06260", 26, 0, 2, 2005, "12/31/2005"},
        {"06261", 26, 1, 2, 2005, "01/01/2006"},
        {"05256", 25, 6, 3, 2004, "01/01/2005"},
        {"00000", 0, 0, 3, 1999, "07/03/1999"},
        // Year fields 69 to 99 are the 1990s (and late 1960s); 68 and below
        // count from 2000.
        {"98053", 5, 3, 5, 1997, "08/12/1997"},
        {"99999", 99, 9, 4, 1998, "06/05/2000"},
        {"68011", 1, 1, 2, 2067, "07/10/2067"},
        {"69011", 1, 1, 6, 1968, "07/14/1968"},
        // Four characters are YYWD, a week below 10 without its leading
        // zero: one code of every first digit.
        {"0051", 5, 1, 3, 1999, "08/08/1999"},
        {"1234", 3, 4, 2, 2011, "07/27/2011"},
        {"2345", 4, 5, 2, 2022, "08/04/2022"},
        {"3456", 5, 6, 2, 2033, "08/12/2033"},
        {"4567", 6, 7, 2, 2044, "08/20/2044"},
        {"5678", 7, 8, 3, 2055, "08/29/2055"},
        {"6789", 8, 9, 3, 2066, "09/06/2066"},
        {"7890", 9, 0, 2, 1977, "09/03/1977"},
        {"8901", 0, 1, 2, 1988, "07/03/1988"},
        {"9853", 5, 3, 5, 1997, "08/12/1997"},
        {"0271", 7, 1, 7, 2001, "08/26/2001"},
        {"6801", 0, 1, 2, 2067, "07/03/2067"},
        {"6901", 0, 1, 6, 1968, "07/07/1968"},
        // The day field runs to the end of the code.
        {"050612", 6, 12, 3, 2004, "08/26/2004"},
        // Lenient fields: letters read as 0, reading stops at a non-digit,
        // spaces and a sign are taken.
        {"abcde", 0, 0, 3, 1999, "07/03/1999"},
        {"05062abc", 6, 2, 3, 2004, "08/16/2004"},
        {"05 62", 6, 2, 3, 2004, "08/16/2004"},
        {"+5062", 6, 2, 3, 2004, "08/16/2004"},
        {"-9990", 99, 0, 7, 1990, "05/30/1992"},
        {"0000-1", 0, -1, 3, 1999, "07/02/1999"},
        {"0506 -3", 6, -3, 3, 2004, "08/11/2004"},
        // Short codes: missing positions are empty fields.
        {"1", 0, 0, 1, 2000, "07/01/2000"},
        {"", 0, 0, 3, 1999, "07/03/1999"},
        {"9", 0, 0, 5, 2008, "07/05/2008"},
        {"123", 3, 0, 2, 2011, "07/23/2011"},
        // Totals beyond one fiscal year move as many years as they need.
        {"05999", 99, 9, 3, 2004, "06/06/2006"},
        {"0506-300", 6, -300, 3, 2004, "10/19/2003"},
        {"0506-99999", 6, -99999, 3, 2004, "08/26/1730"},
        // Exact fiscal-year boundaries below day 1 move whole years back.
        {"0000-183", 0, -183, 3, 1999, "01/01/1999"},
        {"0000-184", 0, -184, 3, 1999, "12/31/1998"},
        {"0000-548", 0, -548, 3, 1999, "01/01/1998"},
        {"0000-549", 0, -549, 3, 1999, "12/31/1997"},
        {"05062147483647", 6, 2147483647, 3, 2004, "06/18/5885521"},
        {"0506-2147483648", 6, -2147483647 - 1, 3, 2004, "10/11/-5881513"},
        {"0506" + std::string(5000, '0') + "2", 6, 2, 3, 2004, "08/16/2004"},
        // A padding run is only a run while it lasts: a digit after a
        // different first byte is not read.
        {"0506@       7", 6, 0, 3, 2004, "08/14/2004"},
        {"0506`00000007", 6, 0, 3, 2004, "08/14/2004"},
        // The code is data, never a format.
        {"%n%s", 0, 0, 3, 1999, "07/03/1999"},
        {"05%d2", 0, 2, 3, 2004, "07/05/2004"},
    };
    for (const Decoded& d : cases) {
        const Outcome run = hdstamp({d.code});
        EXPECT_EQ(run.out, lines(report(d))) << "code [" << d.code << "]";
        EXPECT_EQ(run.err, "") << d.code;
        EXPECT_EQ(run.status, 0) << d.code;
    }
}

TEST(Cli, BytesAboveAsciiAreEchoedAndReadAsZero)
{
    if (emulated()) {
        GTEST_SKIP() << "the emulator re-encodes arguments that are not valid text";
    }
    const Decoded d{std::string("\xff\xfe") + "062", 6, 2, 3, 1999, "08/16/1999"};
    const Outcome run = hdstamp({d.code});
    EXPECT_EQ(run.out, lines(report(d)));
    EXPECT_EQ(run.status, 0);
}

TEST(Cli, ArgumentsAfterTheCodeChangeNothing)
{
    const Outcome alone = hdstamp({"05062"});
    const Outcome more = hdstamp({"05062", "12345", "", "--help"});
    EXPECT_EQ(more.out, alone.out);
    EXPECT_EQ(more.err, "");
    EXPECT_EQ(more.status, 0);
}

TEST(Cli, RejectsADayFieldBeyondInt)
{
    const struct {
        std::string code;
        std::string shown; // control characters escaped, to keep one line
    } cases[] = {
        {"05069999999999", "05069999999999"},
        {"05062147483648", "05062147483648"},
        {"0506-2147483649", "0506-2147483649"},
        {"0506 +99999999999x", "0506 +99999999999x"},
        {"0506\n99999999999", "0506\\x0a99999999999"},
        {"\\506\t99999999999", "\\\\506\\x0999999999999"},
        // The bounds of what is escaped: 0x1f and 0x7f are, '~' and ' ' are not.
        {"\x1f\x7f~ 99999999999", "\\x1f\\x7f~ 99999999999"},
        {"050699999999999\x1f~\x7f", "050699999999999\\x1f~\\x7f"},
    };
    for (const auto& c : cases) {
        const Outcome run = hdstamp({c.code});
        EXPECT_EQ(run.out, "") << c.shown;
        EXPECT_EQ(run.err, lines("hdstamp: " + c.shown + ": day field out of range\n"));
        EXPECT_EQ(run.status, 1) << c.shown;
    }
}

TEST(Cli, WriteErrorsFail)
{
    const struct {
        Stdout where;
        std::string message;
    } cases[] = {
        {Stdout::full_device, "hdstamp: write error: No space left on device\n"},
        {Stdout::closed, "hdstamp: write error: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"05062"}, std::vector<std::string>{}}) {
            const Outcome run = hdstamp(args, c.where);
            EXPECT_EQ(run.status, 1) << c.message;
            if (crlf()) {
                // The Windows C runtime sets errno for some failed writes
                // and not others, so the reason may be missing; the one
                // line saying what failed may not.
                EXPECT_EQ(run.err.rfind("hdstamp: write error", 0), 0U) << run.err;
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            } else {
                EXPECT_EQ(run.err, c.message);
            }
        }
    }
}

} // namespace
