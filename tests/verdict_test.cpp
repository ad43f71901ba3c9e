// What is decided of a code once and then written: its table line and its
// messages for a given today, so that none of these depends on the year
// the tests run in.
#include "capture.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        hdstamp::add_table_line(line, v, 0);
        line.write();
    });
}

// The table line of a list's line, as its field is decided.
std::string line_of(const char* line)
{
    hdstamp::code_field field{};
    field.typed = line;
    field.line = line;
    const hdstamp::verdict v = hdstamp::decide_field(field, {dec_15_2026, false});
    return capture([&](std::FILE* out) {
        hdstamp::text_line text(out);
        hdstamp::add_table_line(text, v, 0);
        text.write();
    });
}

std::string argument_messages(const char* code, long long today)
{
    const hdstamp::verdict v = hdstamp::decide_code(hdstamp::read_code(code), {today, false});
    const hdstamp::origin argument{{}, 0, 0};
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
        // 09853 has week 85, and 0008 and 00008 day 8: no label carries
        // them.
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

// A code that holds more than digits is named by what it gives typed
// again: without the spaces inside it, O and o read as 0, l and I as 1,
// where that is a label's code dated in the window. It is never read so.
TEST(Verdict, ATyposReadingIsNamed)
{
    const struct {
        const char* code;
        const char* words; // after the reason, or "" for none
    } cases[] = {
        {"05 06 2", "; without its spaces, 05062 gives 2004-08-16"},
        {"9 8 5 3", "; without its spaces, 9853 gives 1997-08-12"},
        {"O5062", "; with O read as 0, 05062 gives 2004-08-16"},
        {"05O62", "; with O read as 0, 05062 gives 2004-08-16"},
        {"99l34", "; with l read as 1, 99134 gives 1998-10-07"},
        {"l2 O45",
         "; without its spaces and with l read as 1, O read as 0, 12045 gives 2011-08-04"},
        // Each letter once, in the order it first appears.
        {"Oo5I2", "; with O read as 0, o read as 0, I read as 1, 00512 gives 2000-06-26"},
        {"O5O62", "; with O read as 0, 05062 gives 2004-08-16"},
        // Unicode's spaces and a form feed are spaces typed; a tab or a
        // line end inside is no typo of a label.
        {"05\xc2\xa0"
         "062",
         "; without its spaces, 05062 gives 2004-08-16"},
        {"05\f062", "; without its spaces, 05062 gives 2004-08-16"},
        {"05\t062", "; the line holds 2 cells separated by tabs: --column chooses one"},
        {"05\r062", ""},
        {"05\xe2\x80\xa8"
         "062",
         ""},
        // What no label carries, what is outside the window, too few or
        // too many digits, another letter: none.
        {"05 990", ""},
        {"61 062", ""},
        {"70 01", ""},
        {"1 2 3", ""},
        {"12 34 56", ""},
        {"05O6x", ""},
        {"S5062", ""},
        {"-5062", ""},
    };
    for (const auto& c : cases) {
        const std::string line = line_of(c.code);
        const std::size_t reason = line.find("is not a digit");
        ASSERT_NE(reason, std::string::npos) << c.code << ": " << line;
        EXPECT_EQ(line.substr(reason + 14), std::string(c.words) + "\n") << c.code;
    }
    // As the argument, it follows the warning; the report is the design's.
    EXPECT_EQ(argument_messages("05 06 2", dec_15_2026),
              "hdstamp: warning: '05 06 2' is not all digits (' ', byte 3); each field was read up "
              "to its first non-digit; without its spaces, 05062 gives 2004-08-16\n");
}

// The cells a refused line holds are counted from the line as it was read,
// outside its quotes and with the white space around it aside; a line
// that holds them has no typo reading, since its code is one of them.
TEST(Verdict, ARefusedLineNamesTheCellsItHolds)
{
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"\"05062,9853\"",
         "05062,9853\t\ta date code is digits only; ',' (byte 6) is not a digit\n"},
        {"5QM1\tST1\t1203", "5QM1\\x09ST1\\x091203\t\ta date code is digits only; 'Q' (byte 2) is "
                            "not a digit; the line holds 3 cells separated by tabs: --column "
                            "chooses one\n"},
        {"\t0506x\t", "0506x\t\ta date code is digits only; 'x' (byte 5) is not a digit\n"},
        {"05 06 2;x", "05 06 2;x\t\ta date code is digits only; ' ' (byte 3) is not a digit; the "
                      "line holds 2 cells separated by semicolons: --column chooses one\n"},
        {"1,2", "1,2\t\ta date code has at least four characters, YYWD or YYWWD; the line holds 2 "
                "cells separated by commas: --column chooses one\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(line_of(c.line), c.reason) << c.line;
    }
}

// After a list, what its codes say of its column: that codes plainly lost
// their zeros; else that codes of four digits may have, where no code
// keeps a leading 0; with --lost-zeros, how many read with their zeros are
// labels as they stand too.
TEST(Verdict, TheColumnsSummary)
{
    using hdstamp::column_summary;
    const struct {
        std::vector<const char*> codes;
        bool lost_zeros;
        column_summary said;
        unsigned long long count;
    } cases[] = {
        {{"1451", "224", "05062"}, false, column_summary::lost, 1},
        {{"1451", "8474", "9853"}, false, column_summary::may_have_lost, 2},
        {{"1451", "05062"}, false, column_summary::none, 0},
        {{"1451", "00"}, false, column_summary::none, 0},
        {{"9853", "abcd"}, false, column_summary::none, 0},
        {{"1451", "7253", "9853"}, true, column_summary::labels_too, 1},
        {{"7253", "224"}, true, column_summary::none, 0},
    };
    for (const auto& c : cases) {
        hdstamp::column_counts counts(c.lost_zeros);
        for (const char* code : c.codes) {
            hdstamp::code_field field{};
            field.typed = code;
            field.line = code;
            counts.count(hdstamp::decide_field(field, {dec_15_2026, c.lost_zeros}));
        }
        EXPECT_EQ(counts.summary(), c.said) << c.codes[0];
        const unsigned long long count = c.said == column_summary::lost         ? counts.plain()
                                         : c.said == column_summary::labels_too ? counts.labels()
                                                                                : counts.may();
        if (c.said != column_summary::none) {
            EXPECT_EQ(count, c.count) << c.codes[0];
        }
    }
}

} // namespace
