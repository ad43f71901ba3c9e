// The program's entry and its output ends, without starting a process.
#include "capture.h"
#include "failing_stream.h"
#include "hdstamp/lines.h"
#include "hdstamp/month_calendar.h"
#include "hdstamp/report.h"
#include "hdstamp/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(Run, MissingArgumentVectorGivesTheUsage)
{
    const char* const only_name[] = {"hdstamp", nullptr};
    const char* const empty[] = {nullptr};
    const char* const code_not_counted[] = {"hdstamp", "05062", nullptr};
    const char* const code_missing[] = {"hdstamp", nullptr, nullptr};
    const std::string usage = capture([](std::FILE* out) { hdstamp::print_usage(out); });
    ASSERT_FALSE(usage.empty());

    const struct {
        int argc;
        const char* const* argv;
    } cases[] = {
        {1, only_name},        {0, empty},        {0, nullptr}, {-1, only_name},
        {1, code_not_counted}, {2, code_missing}, {2, nullptr},
    };
    for (const auto& c : cases) {
        int status = -1;
        std::string err;
        const std::string out = capture([&](std::FILE* o) {
            err = capture([&](std::FILE* e) { status = hdstamp::run(c.argc, c.argv, o, e, 0); });
        });
        EXPECT_EQ(out, usage) << c.argc;
        EXPECT_EQ(err, "") << c.argc;
        EXPECT_EQ(status, 1) << c.argc;
    }
}

TEST(Run, ReportGoesToOutAndNothingToErr)
{
    const char* const argv[] = {"hdstamp", "05062", nullptr};
    int status = -1;
    std::string err;
    const std::string out = capture([&](std::FILE* o) {
        err = capture([&](std::FILE* e) { status = hdstamp::run(2, argv, o, e, 20802); });
    });
    EXPECT_EQ(out.rfind("\n05062 is the Seagate disk manufacture date to convert\n", 0), 0U);
    EXPECT_NE(out.find(" is 08/16/2004  +-1 day for leap years\n"), std::string::npos);
    EXPECT_EQ(err, "");
    EXPECT_EQ(status, 0);
}

TEST(EntryPoints, StandardOutputFormsPrintWhatTheOthersPrint)
{
    const std::string usage = capture([](std::FILE* out) { hdstamp::print_usage(out); });
    EXPECT_EQ(capture_stdout([] { hdstamp::print_usage(); }), usage);

    for (const int column : {1, 3, 7}) {
        int result = 0;
        const std::string block = capture(
            [&](std::FILE* out) { result = hdstamp::print_month_calendar(out, column, 6, 2004); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(capture_stdout([&] { result = hdstamp::print_month_calendar(column, 6, 2004); }),
                  block);
        EXPECT_EQ(result, 0);
    }
    int result = 0;
    EXPECT_EQ(capture_stdout([&] { result = hdstamp::print_month_calendar(0, 6, 2004); }), "");
    EXPECT_EQ(result, -1);
}

// A list's date outside the years 0000-9999 is written signed, with at
// least four digits.
TEST(ListLine, YearsOutsideFourDigitsAreSigned)
{
    const struct {
        hdstamp::exact_date date;
        const char* line;
    } cases[] = {
        {{1, 2, -1}, "x\t-0001-01-02\n"},      {{12, 31, -12345}, "x\t-12345-12-31\n"},
        {{8, 16, 10004}, "x\t+10004-08-16\n"}, {{2, 29, 0}, "x\t0000-02-29\n"},
        {{7, 4, 9999}, "x\t9999-07-04\n"},
    };
    for (const auto& c : cases) {
        hdstamp::verdict v{};
        v.code = "x";
        v.date = c.date;
        EXPECT_EQ(capture([&](std::FILE* out) {
                      hdstamp::text_line line(out);
                      hdstamp::add_list_line(line, v);
                      line.write();
                  }),
                  c.line);
    }
}

// The tests of a failing output need a failing stream, which not every C
// library can make.
#define HDSTAMP_NEEDS_FAILING_STREAM()                                                             \
    do {                                                                                           \
        Failure probe{0, 0};                                                                       \
        std::FILE* stream = failing_stream(&probe);                                                \
        if (stream == nullptr) {                                                                   \
            GTEST_SKIP() << "the C library makes no custom streams";                               \
        }                                                                                          \
        std::fclose(stream);                                                                       \
    } while (false)

// The reason is the close's own: a stale errno from before it never shows.
TEST(CloseOutput, OutputLostAtTheCloseFailsWithItsReason)
{
    HDSTAMP_NEEDS_FAILING_STREAM();
    const struct {
        int cause;
        const char* message;
    } cases[] = {
        {ENOSPC, "hdstamp: write error: No space left on device\n"},
        {EIO, "hdstamp: write error: Input/output error\n"},
        {EPERM, "hdstamp: write error: Operation not permitted\n"}, // errno 1
        {0, "hdstamp: write error\n"},
    };
    for (const auto& c : cases) {
        Failure failure{c.cause, 0};
        std::FILE* out = failing_stream(&failure);
        ASSERT_NE(out, nullptr);
        std::fputs("report\n", out); // buffered: the write fails at the close
        int status = -1;
        const std::string err = capture([&](std::FILE* e) {
            errno = EDOM;
            status = hdstamp::close_output(out, e);
        });
        EXPECT_EQ(status, 1) << c.cause;
        EXPECT_EQ(err, c.message);
    }
}

// As gnulib's close_stream: a write that failed before the close still
// fails the program, but its errno is gone by then, so the line gives no
// reason rather than a wrong one.
TEST(CloseOutput, OutputLostBeforeTheCloseFailsWithoutAReason)
{
    HDSTAMP_NEEDS_FAILING_STREAM();
    Failure failure{ENOSPC, EIO};
    std::FILE* out = failing_stream(&failure);
    ASSERT_NE(out, nullptr);
    std::setvbuf(out, nullptr, _IONBF, 0);
    std::fputs("report\n", out); // fails now, and the close has nothing left to write,
                                 // succeeding with a stray errno
    int status = -1;
    const std::string err = capture([&](std::FILE* e) {
        errno = ENOSPC;
        status = hdstamp::close_output(out, e);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "hdstamp: write error\n");
}

// Nothing written and a close that fails: EBADF means the descriptor was
// closed all along (`>&-` with a refused code), which loses nothing; any
// other failure of the close is a failure.
TEST(CloseOutput, NothingWrittenLosesNothingOnlyToAClosedDescriptor)
{
    HDSTAMP_NEEDS_FAILING_STREAM();
    const struct {
        int close_errno;
        int status;
        const char* message;
    } cases[] = {
        {EBADF, 0, ""},
        {EIO, 1, "hdstamp: write error: Input/output error\n"},
    };
    for (const auto& c : cases) {
        Failure failure{0, c.close_errno, true};
        std::FILE* out = failing_stream(&failure);
        ASSERT_NE(out, nullptr);
        int status = -1;
        const std::string err =
            capture([&](std::FILE* e) { status = hdstamp::close_output(out, e); });
        EXPECT_EQ(status, c.status) << c.close_errno;
        EXPECT_EQ(err, c.message);
    }
}

TEST(CloseOutput, WrittenOutputSucceedsSilently)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    std::fputs("report\n", out);
    int status = -1;
    const std::string err = capture([&](std::FILE* e) { status = hdstamp::close_output(out, e); });
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(text, "report\n");
}

} // namespace
