// What is decided of a code once and then written: its table line and its
// messages for a given today, so that none of these depends on the year
// the tests run in.
#include "capture.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/verdict.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr long long dec_15_2026 = 20802;
constexpr long long aug_15_2049 = 29081; // the day before 5062's date
constexpr long long aug_16_2049 = 29082; // 5062's date
constexpr long long aug_15_2004 = 12645; // the day before 05062's date

std::string table_line(const char* code, long long today, bool lost_zeros = false)
{
    const hdstamp::verdict v = hdstamp::decide_code(hdstamp::read_code(code), {today, lost_zeros});
    return capture([&](std::FILE* out) {
        hdstamp::text_line line(out);
        hdstamp::add_table_line(line, v);
        line.write();
    });
}

std::string argument_messages(const char* code, long long today)
{
    const hdstamp::verdict v = hdstamp::decide_code(hdstamp::read_code(code), {today, false});
    const hdstamp::origin argument{{}, 0};
    return capture([&](std::FILE* err) {
        if (v.why != hdstamp::refusal::none) {
            hdstamp::print_refusal(err, argument, v);
        } else {
            hdstamp::print_warnings(err, argument, v);
        }
    });
}

// The window is 1979-01-01 up to today; a number that lost its zeros is
// named by what its zeros give where a label carries that and it lies in
// the window.
TEST(Verdict, TableLinesAgainstTheWindowAndTheZerosLost)
{
    const struct {
        const char* code;
        long long today;
        const char* line;
    } cases[] = {
        {"05062", dec_15_2026, "05062\t2004-08-16\t\n"},
        {"1451", dec_15_2026,
         "1451\t2013-08-11\tif its leading 0 was lost, 01451 gives 2001-05-13\n"},
        {"8492", dec_15_2026,
         "8492\t1983-09-05\tif its leading 0 was lost, 08492 gives 2008-06-16\n"},
        {"7253", dec_15_2026,
         "7253\t1971-08-10\tbefore 1979, when no drive of this maker had been made; with its "
         "leading 0 lost, 07253 gives 2006-12-26\n"},
        {"224", dec_15_2026,
         "224\t\ta date code has at least four characters, YYWD or YYWWD; with its leading zeros "
         "lost, 0224 gives 2001-07-25, or 00224 gives 1999-12-08\n"},
        // 0012 and 00012 give one date: the shorter is named.
        {"12", dec_15_2026,
         "12\t\ta date code has at least four characters, YYWD or YYWWD; with its leading zeros "
         "lost, 0012 gives 1999-07-12\n"},
        // Week 85 and day 8: no label carries them.
        {"9853", dec_15_2026, "9853\t1997-08-12\t\n"},
        {"8", dec_15_2026, "8\t\ta date code has at least four characters, YYWD or YYWWD\n"},
        {"0", dec_15_2026,
         "0\t\ta date code has at least four characters, YYWD or YYWWD; with its leading zeros "
         "lost, 0000 gives 1999-07-03\n"},
        {"024", dec_15_2026, "024\t\ta date code has at least four characters, YYWD or YYWWD\n"},
        {"5062", dec_15_2026,
         "5062\t2049-08-16\tstill to come; with its leading 0 lost, 05062 gives 2004-08-16\n"},
        {"5062", aug_15_2049,
         "5062\t2049-08-16\tstill to come; with its leading 0 lost, 05062 gives 2004-08-16\n"},
        {"5062", aug_16_2049,
         "5062\t2049-08-16\tif its leading 0 was lost, 05062 gives 2004-08-16\n"},
        {"5062", aug_15_2004, "5062\t2049-08-16\tstill to come\n"},
        {"05062", aug_15_2004, "05062\t2004-08-16\tstill to come\n"},
        // 02800 has week 80.
        {"2800", dec_15_2026, "2800\t2027-07-03\tstill to come\n"},
        {"99999", dec_15_2026,
         "99999\t2000-06-05\tweek 99 and day 9, which no label carries (weeks 0-53, days 0-7)\n"},
        {"05990", dec_15_2026,
         "05990\t2006-05-27\tweek 99, which no label carries (weeks 0-53, days 0-7)\n"},
        {"05068", dec_15_2026,
         "05068\t2004-08-22\tday 8, which no label carries (weeks 0-53, days 0-7)\n"},
        {"050612", dec_15_2026, "050612\t2004-08-26\t6 digits, which no label carries (4 or 5)\n"},
        // Both, in their order.
        {"61999", dec_15_2026,
         "61999\t2062-06-05\tweek 99 and day 9, which no label carries (weeks 0-53, days 0-7); "
         "still to come\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_line(c.code, c.today), c.line) << c.code << " " << c.today;
    }
}

// With --lost-zeros a code with one zero reading is read as it; one with
// none as it stands or refused; one with two refused, naming both.
TEST(Verdict, LostZerosReadsTheOneReading)
{
    const struct {
        const char* code;
        const char* line;
    } cases[] = {
        {"1451", "1451\t2001-05-13\tread as 01451, its leading 0 lost; as it stands, 1451 gives "
                 "2013-08-11\n"},
        {"7253", "7253\t2006-12-26\tread as 07253, its leading 0 lost\n"},
        {"12", "12\t1999-07-12\tread as 0012, its leading zeros lost\n"},
        {"9853", "9853\t1997-08-12\t\n"},
        {"8", "8\t\ta date code has at least four characters, YYWD or YYWWD\n"},
        {"224", "224\t\ta date code has at least four characters, YYWD or YYWWD; with its leading "
                "zeros lost, 0224 gives 2001-07-25, or 00224 gives 1999-12-08\n"},
        {"05062", "05062\t2004-08-16\t\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_line(c.code, dec_15_2026, true), c.line) << c.code;
    }
}

// The argument's messages: each warning its own line, in order; a code too
// short with its readings before the advice.
TEST(Verdict, ArgumentMessages)
{
    const struct {
        const char* code;
        const char* err;
    } cases[] = {
        {"7253", "hdstamp: warning: '7253' gives 1971-08-10, which is before 1979, when no drive "
                 "of this maker had been made; with its leading 0 lost, 07253 gives 2006-12-26\n"},
        {"99999", "hdstamp: warning: '99999' has week 99 and day 9, which no label carries "
                  "(weeks 0-53, days 0-7)\n"},
        {"050612", "hdstamp: warning: '050612' has 6 digits, which no label carries (4 or 5)\n"},
        {"224", "hdstamp: '224': a date code has at least four characters, YYWD or YYWWD; with "
                "its leading zeros lost, 0224 gives 2001-07-25, or 00224 gives 1999-12-08; "
                "hdstamp --help explains it\n"},
        {"1451", ""},
        {"70 01", "hdstamp: warning: '70 01' is not all digits (' ', byte 3); each field was "
                  "read up to its first non-digit\n"
                  "hdstamp: warning: '70 01' gives 1969-07-06, which is before 1979, when no "
                  "drive of this maker had been made\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(argument_messages(c.code, dec_15_2026), c.err) << c.code;
    }
}

} // namespace
