// Reading the fields of a code.
#include "hdstamp/read_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(ReadField, LenientDecimalReading)
{
    const struct {
        std::string_view field;
        int value;
    } cases[] = {
        {""sv, 0},
        {"12"sv, 12},
        {"007"sv, 7},
        {"  7"sv, 7},
        {"\t-3"sv, -3},
        {" \n\v\f\r5"sv, 5},
        {"+4"sv, 4},
        {"-"sv, 0},
        {"+-1"sv, 0},
        {"- 1"sv, 0},
        {"1x2"sv, 1},
        {"x12"sv, 0},
        {"2 3"sv, 2},
        {"\xff"
         "9"sv,
         0},
        {"9\xff"sv, 9},
        {"1\0"
         "2"sv,
         1},
        {"2147483647"sv, 2147483647},
        {"-2147483648"sv, -2147483647 - 1},
        {"0000000000000000000002147483647"sv, 2147483647},
        {"2147483647999x"sv.substr(0, 10), 2147483647},
        // Reading stops at the first byte that is not white space (before
        // the sign) or a digit, however much padding surrounds it.
        {"@       7"sv, 0},
        {"`00000007"sv, 0},
        {"\0       7"sv, 0},
        {"\0"
         "7"sv,
         0},
        {" \0"
         "7"sv,
         0},
        {"-\0"
         "7"sv,
         0},
        {"       @7"sv, 0},
        {"-0000000@7"sv, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::read_field(c.field), c.value) << c.field;
    }
}

TEST(ReadField, RejectsValuesBeyondInt)
{
    for (std::string_view field :
         {"2147483648"sv, "-2147483649"sv, "+2147483648"sv, "99999999999999999999"sv,
          "   -9999999999x"sv, "00000000002147483648"sv}) {
        EXPECT_EQ(hdstamp::read_field(field), std::nullopt) << field;
    }
}

TEST(ReadField, PaddingOfAnyLength)
{
    // Padding up to the longest argument Linux passes (128 KiB) still reads.
    for (const std::size_t n :
         {0UL, 1UL, 7UL, 8UL, 9UL, 15UL, 16UL, 17UL, 64UL, 1001UL, 131066UL}) {
        const std::string spaces(n, ' ');
        const std::string zeros(n, '0');
        const struct {
            std::string field;
            std::optional<int> value;
        } cases[] = {
            {spaces + "-" + zeros + "7", -7},
            {zeros, 0},
            {zeros + "x9", 0},
            {spaces, 0},
            {spaces + "\t" + spaces + "+" + zeros + "5", 5},
            {spaces + "0" + zeros + " 5", 0},
            {zeros + "2147483647", 2147483647},
            {spaces + "-" + zeros + "2147483648", -2147483647 - 1},
            {zeros + "2147483648", std::nullopt},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(hdstamp::read_field(c.field), c.value)
                << "padding " << n << ": " << c.field.substr(n);
        }
    }
}

// Every read stays inside the field: fields of exactly their own size on
// the heap, with nothing after them, let AddressSanitizer see a read past
// the end that a view into a longer string would hide.
TEST(ReadField, ReadsOnlyTheBytesOfItsField)
{
    for (std::size_t size = 0; size <= 17; ++size) {
        for (const char fill : {' ', '0', '7', '-'}) {
            const auto field = std::make_unique<char[]>(size);
            std::memset(field.get(), fill, size);
            EXPECT_EQ(hdstamp::read_field({field.get(), size}).has_value(),
                      size < 10 || fill != '7')
                << size << " x '" << fill << "'";
        }
    }
}

TEST(CutCode, FieldsByLength)
{
    const struct {
        std::string_view code;
        int year, week, day;
    } cases[] = {
        // The two printed forms; four characters are YYWD, a week below 10
        // without its leading zero.
        {"05062"sv, 5, 6, 2},
        {"12345"sv, 12, 34, 5},
        {"0051"sv, 0, 5, 1},
        {"9853"sv, 98, 5, 3},
        {"0271"sv, 2, 7, 1},
        {"9999"sv, 99, 9, 9},
        {"1234"sv, 12, 3, 4},
        {"2345"sv, 23, 4, 5},
        {"3456"sv, 34, 5, 6},
        {"4567"sv, 45, 6, 7},
        {"5678"sv, 56, 7, 8},
        {"6789"sv, 67, 8, 9},
        {"7890"sv, 78, 9, 0},
        {"8901"sv, 89, 0, 1},
        // Every other length is YYWWD with the day running to the end.
        {"050612"sv, 5, 6, 12},
        {"05062147483647"sv, 5, 6, 2147483647},
        {"0506"sv
         "000000000000000000002"sv,
         5, 6, 2},
        // Lenient fields: letters read as 0, reading stops at the first
        // other character, spaces and a sign are taken.
        {"abcde"sv, 0, 0, 0},
        {"05062abc"sv, 5, 6, 2},
        {"05%d2"sv, 5, 0, 2},
        {"%n%s"sv, 0, 0, 0},
        {"-9-1"sv, -9, 0, 1},
        {"12-4"sv, 12, 0, 4},
        {"0 71"sv, 0, 7, 1},
        {"+5062"sv, 5, 6, 2},
        {"0506-300"sv, 5, 6, -300},
        {"05 62"sv, 5, 6, 2},
        {"-9990"sv, -9, 99, 0},
        {"0506 -3"sv, 5, 6, -3},
        {"0000-1"sv, 0, 0, -1},
        {"1234\xff"sv, 12, 34, 0},
        {"\xff\xfe"
         "062"sv,
         0, 6, 2},
        // A day field that starts with a byte no number starts with reads
        // as 0, whatever digits follow it.
        {"0506@       7"sv, 5, 6, 0},
        {"0506`00000007"sv, 5, 6, 0},
        // Shorter codes never reach the cut (the program refuses them), but
        // positions past their end read as empty fields.
        {""sv, 0, 0, 0},
        {"1"sv, 1, 0, 0},
        {"12"sv, 12, 0, 0},
        {"123"sv, 12, 3, 0},
    };
    for (const auto& c : cases) {
        const std::optional<hdstamp::code_fields> fields = hdstamp::cut_code(c.code);
        ASSERT_TRUE(fields.has_value()) << c.code;
        EXPECT_EQ(fields->year_field, c.year) << c.code;
        EXPECT_EQ(fields->week_field, c.week) << c.code;
        EXPECT_EQ(fields->day_field, c.day) << c.code;
    }
}

TEST(CutCode, RefusesADayFieldBeyondInt)
{
    for (std::string_view code :
         {"05069999999999"sv, "05062147483648"sv, "0506-2147483649"sv, "0506 +99999999999x"sv}) {
        EXPECT_EQ(hdstamp::cut_code(code), std::nullopt) << code;
    }
}

// What a copy from a list or a file brings along around a code goes;
// white space inside stays.
TEST(StripWhiteSpace, DropsOnlyTheWhiteSpaceAround)
{
    const struct {
        std::string_view typed, code;
    } cases[] = {
        {" 9853"sv, "9853"sv},
        {"9853 "sv, "9853"sv},
        {"9853\n"sv, "9853"sv},
        {"\t05062 \r\n"sv, "05062"sv},
        {"\v\f05062\f\v"sv, "05062"sv},
        {"05 06 2"sv, "05 06 2"sv},
        {" 05\t062 "sv, "05\t062"sv},
        {""sv, ""sv},
        {"   "sv, ""sv},
        {" \t\r\n\v\f"sv, ""sv},
        {"1"sv, "1"sv},
        // Only those six bytes are white space.
        {"\x1c"
         "0506\xa0"sv,
         "\x1c"
         "0506\xa0"sv},
        {"\0"
         "05062"sv,
         "\0"
         "05062"sv},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::strip_white_space(c.typed), c.code) << c.typed;
    }
    // A run of 128 KiB on either side.
    const std::string padding(131066, ' ');
    EXPECT_EQ(hdstamp::strip_white_space(padding + "05062" + padding), "05062"sv);
}

// White space beyond ASCII, as web pages and spreadsheets leave it around
// a cell's text, goes as ASCII's does; the characters next to it in
// Unicode, and any of it inside a code, stay.
TEST(StripWhiteSpace, DropsUnicodeWhiteSpaceAround)
{
    const struct {
        std::string_view name, utf8;
        bool space;
    } cases[] = {
        {"U+0085"sv, "\xc2\x85"sv, true},
        {"U+00A0"sv, "\xc2\xa0"sv, true},
        {"U+1680"sv, "\xe1\x9a\x80"sv, true},
        {"U+2000"sv, "\xe2\x80\x80"sv, true},
        {"U+2005"sv, "\xe2\x80\x85"sv, true},
        {"U+200A"sv, "\xe2\x80\x8a"sv, true},
        {"U+200B"sv, "\xe2\x80\x8b"sv, true},
        {"U+2028"sv, "\xe2\x80\xa8"sv, true},
        {"U+2029"sv, "\xe2\x80\xa9"sv, true},
        {"U+202F"sv, "\xe2\x80\xaf"sv, true},
        {"U+205F"sv, "\xe2\x81\x9f"sv, true},
        {"U+3000"sv, "\xe3\x80\x80"sv, true},
        {"U+FEFF"sv, "\xef\xbb\xbf"sv, true},
        // Their neighbours are no white space.
        {"U+0084"sv, "\xc2\x84"sv, false},
        {"U+00A1"sv, "\xc2\xa1"sv, false},
        {"U+1681"sv, "\xe1\x9a\x81"sv, false},
        {"U+200C"sv, "\xe2\x80\x8c"sv, false},
        {"U+2027"sv, "\xe2\x80\xa7"sv, false},
        {"U+202A"sv, "\xe2\x80\xaa"sv, false},
        {"U+2030"sv, "\xe2\x80\xb0"sv, false},
        {"U+205E"sv, "\xe2\x81\x9e"sv, false},
        {"U+3001"sv, "\xe3\x80\x81"sv, false},
        {"U+FEFE"sv, "\xef\xbb\xbe"sv, false},
    };
    for (const auto& c : cases) {
        const std::string c2 = std::string(c.utf8) + std::string(c.utf8);
        const std::string typed = c2 + " 05062\t" + std::string(c.utf8);
        EXPECT_EQ(hdstamp::strip_white_space(typed), c.space ? "05062"sv : std::string_view(typed))
            << c.name;
        const std::string inside = "0506" + std::string(c.utf8) + "2";
        EXPECT_EQ(hdstamp::strip_white_space(inside), std::string_view(inside)) << c.name;
    }
    // Half of one is no white space.
    EXPECT_EQ(hdstamp::strip_white_space("05062\xe2\x80"sv), "05062\xe2\x80"sv);
    EXPECT_EQ(hdstamp::strip_white_space("\x80\x80"
                                         "05062"sv),
              "\x80\x80"
              "05062"sv);
}

// A code in double quotes, as CSV writes a spreadsheet's text cell: one
// pair around the whole text goes, with the white space inside it.
TEST(StripCode, DropsOnePairOfQuotesAround)
{
    const struct {
        std::string_view typed, code;
    } cases[] = {
        {"\"05062\""sv, "05062"sv},
        {" \"05062\"\r\n"sv, "05062"sv},
        {"\" 05062\xc2\xa0\""sv, "05062"sv},
        {"\"\"05062\"\""sv, "\"05062\""sv},
        {"\"05062"sv, "\"05062"sv},
        {"05062\""sv, "05062\""sv},
        {"\"05\"062\""sv, "05\"062"sv},
        {"\"\""sv, ""sv},
        {"\""sv, "\""sv},
        {"'05062'"sv, "'05062'"sv},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::strip_code(c.typed), c.code) << c.typed;
    }
}

// What begins with "--", or "-" and a letter, is an option; "-" and a digit
// begins a code.
TEST(ReadCode, OptionsCodesAndRefusals)
{
    using hdstamp::refusal;
    const struct {
        std::string_view typed;
        std::string_view code;
        refusal why;
        int year, week, day;
    } cases[] = {
        {"05062"sv, "05062"sv, refusal::none, 5, 6, 2},
        {" 9853\r\n"sv, "9853"sv, refusal::none, 98, 5, 3},
        {"-1062"sv, "-1062"sv, refusal::none, -1, 6, 2},
        {"--help"sv, "--help"sv, refusal::option, 0, 0, 0},
        {"\t-h "sv, "-h"sv, refusal::option, 0, 0, 0},
        {"--"sv, "--"sv, refusal::option, 0, 0, 0},
        {"-Z123"sv, "-Z123"sv, refusal::option, 0, 0, 0},
        {"\"--help\""sv, "--help"sv, refusal::option, 0, 0, 0},
        {"\"9853\""sv, "9853"sv, refusal::none, 98, 5, 3},
        {"-z"sv, "-z"sv, refusal::option, 0, 0, 0},
        {"-a123"sv, "-a123"sv, refusal::option, 0, 0, 0},
        {"-A"sv, "-A"sv, refusal::option, 0, 0, 0},
        // Bytes next to the letters in ASCII are no letters.
        {"-@123"sv, "-@123"sv, refusal::none, 0, 12, 3},
        {"-[123"sv, "-[123"sv, refusal::none, 0, 12, 3},
        {"-`123"sv, "-`123"sv, refusal::none, 0, 12, 3},
        {"-{123"sv, "-{123"sv, refusal::none, 0, 12, 3},
        {"-"sv, "-"sv, refusal::too_short, 0, 0, 0},
        {"-1"sv, "-1"sv, refusal::too_short, 0, 0, 0},
        {"  12 "sv, "12"sv, refusal::too_short, 0, 0, 0},
        {""sv, ""sv, refusal::too_short, 0, 0, 0},
        {"05069999999999"sv, "05069999999999"sv, refusal::day_out_of_range, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const hdstamp::code_reading reading = hdstamp::read_code(c.typed);
        // After "--" nothing is an option: the same text is read as a code.
        const hdstamp::code_reading operand = hdstamp::read_operand(c.typed);
        EXPECT_EQ(operand.code, c.code) << c.typed;
        if (c.why != refusal::option) {
            EXPECT_EQ(operand.why, c.why) << c.typed;
        } else {
            EXPECT_NE(operand.why, refusal::option) << c.typed;
        }
        EXPECT_EQ(reading.code, c.code) << c.typed;
        EXPECT_EQ(reading.why, c.why) << c.typed;
        if (c.why == refusal::none) {
            EXPECT_EQ(reading.fields.year_field, c.year) << c.typed;
            EXPECT_EQ(reading.fields.week_field, c.week) << c.typed;
            EXPECT_EQ(reading.fields.day_field, c.day) << c.typed;
        }
    }
}

// A date code is the digits 0-9 alone: the first other byte is found
// wherever it is, bytes above ASCII and the NUL among them.
TEST(FirstNonDigit, FindsTheFirstByteThatIsNoDigit)
{
    const struct {
        std::string_view code;
        std::size_t at;
    } cases[] = {
        {"05062"sv, 5},
        {"0123456789"sv, 10},
        {""sv, 0},
        {"abcde"sv, 0},
        {"0506a"sv, 4},
        {"05 062"sv, 2},
        {"-5062"sv, 0},
        {"+5062"sv, 0},
        {"05062,9853"sv, 5},
        {"05\r062"sv, 2},
        // The bytes next to the digits in ASCII, and above it.
        {"05/62"sv, 2},
        {"05:62"sv, 2},
        {"0506\xd9"sv, 4},
        {"\xef\xbb\xbf"
         "05062"sv,
         0},
        {"0506\0"
         "2"sv,
         4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::first_non_digit(c.code), c.at) << c.code;
    }
}

} // namespace
