// Reading the fields of a code.
#include "hdstamp/read_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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
        // Padding runs end at the first byte that differs, even one that
        // starts them.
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
        int value = 4242;
        EXPECT_EQ(hdstamp::read_field(c.field, &value), 0) << c.field;
        EXPECT_EQ(value, c.value) << c.field;
    }
}

TEST(ReadField, RejectsValuesBeyondInt)
{
    for (std::string_view field :
         {"2147483648"sv, "-2147483649"sv, "+2147483648"sv, "99999999999999999999"sv,
          "   -9999999999x"sv, "00000000002147483648"sv}) {
        int value = 4242;
        EXPECT_EQ(hdstamp::read_field(field, &value), -1) << field;
        EXPECT_EQ(value, 4242) << field;
    }
}

TEST(ReadField, PaddingOfAnyLength)
{
    // Runs are read in blocks; lengths around the block size and a long
    // argument check every way a run can end.
    for (const std::size_t n :
         {0UL, 1UL, 7UL, 8UL, 9UL, 15UL, 16UL, 17UL, 64UL, 1001UL, 131066UL}) {
        const std::string spaces(n, ' ');
        const std::string zeros(n, '0');
        const struct {
            std::string field;
            int result;
            int value;
        } cases[] = {
            {spaces + "-" + zeros + "7", 0, -7},
            {zeros, 0, 0},
            {zeros + "x9", 0, 0},
            {spaces, 0, 0},
            {spaces + "\t" + spaces + "+" + zeros + "5", 0, 5},
            {spaces + "0" + zeros + " 5", 0, 0},
            {zeros + "2147483647", 0, 2147483647},
            {spaces + "-" + zeros + "2147483648", 0, -2147483647 - 1},
            {zeros + "2147483648", -1, 4242},
        };
        for (const auto& c : cases) {
            int value = 4242;
            EXPECT_EQ(hdstamp::read_field(c.field, &value), c.result) << n;
            EXPECT_EQ(value, c.value) << "padding " << n << ": " << c.field.substr(n);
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
            int value = 4242;
            EXPECT_EQ(hdstamp::read_field({field.get(), size}, &value),
                      size >= 10 && fill == '7' ? -1 : 0)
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
        {"05062"sv, 5, 6, 2},       {"0051"sv, 0, 5, 1},
        {"050612"sv, 5, 6, 12},     {"12345"sv, 12, 34, 5},
        {"abcde"sv, 0, 0, 0},       {""sv, 0, 0, 0},
        {"1"sv, 1, 0, 0},           {"12"sv, 12, 0, 0},
        {"123"sv, 12, 3, 0},        {"9999"sv, 99, 9, 9},
        {"9853"sv, 98, 5, 3},       {"-9-1"sv, -9, 0, 1},
        {"12-4"sv, 12, 0, 4},       {"0 71"sv, 0, 7, 1},
        {"0506-300"sv, 5, 6, -300}, {"05 62"sv, 5, 6, 2},
        {"-9990"sv, -9, 99, 0},     {"0506 -3"sv, 5, 6, -3},
        {"1234\xff"sv, 12, 34, 0},  {"05062147483647"sv, 5, 6, 2147483647},
    };
    for (const auto& c : cases) {
        int year = -1;
        int week = -1;
        int day = -1;
        EXPECT_EQ(hdstamp::cut_code(c.code, &year, &week, &day), 0) << c.code;
        EXPECT_EQ(year, c.year) << c.code;
        EXPECT_EQ(week, c.week) << c.code;
        EXPECT_EQ(day, c.day) << c.code;
    }
}

TEST(CutCode, RejectsAnOversizedDayFieldWithoutStoring)
{
    int year = 77;
    int week = 77;
    int day = 77;
    EXPECT_EQ(hdstamp::cut_code("05069999999999", &year, &week, &day), -1);
    EXPECT_EQ(year, 77);
    EXPECT_EQ(week, 77);
    EXPECT_EQ(day, 77);
}

} // namespace
