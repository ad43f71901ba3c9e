// The number forms the program writes without printf, against what printf
// itself writes for the same values.
#include "hdstamp/write_text.h"

#include "capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string printed(long long value, int width)
{
    char text[64];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}

TEST(WriteText, NumbersAsPrintfWritesThem)
{
    const long long values[] = {
        0,         1,        7, 9, 10, 99, 2004, -1, -7, -10, -12345, 2147483647, -2147483647LL - 1,
        LLONG_MAX, LLONG_MIN};
    for (const long long value : values) {
        for (const int width : {0, 1, 2, 4, 20}) {
            EXPECT_EQ(capture([&](std::FILE* out) { hdstamp::write_number(out, value, width); }),
                      printed(value, width))
                << value << " " << width;
        }
    }
    const unsigned long long hex_values[] = {0,    0x0d,    0x7f,     0xa0,
                                             0xff, 0x1f4be, 0x10ffff, ULLONG_MAX};
    for (const unsigned long long value : hex_values) {
        for (const int width : {0, 2, 4, 16}) {
            char lower[32];
            char upper[32];
            std::snprintf(lower, sizeof lower, "%0*llx", width, value);
            std::snprintf(upper, sizeof upper, "%0*llX", width, value);
            EXPECT_EQ(
                capture([&](std::FILE* out) { hdstamp::write_hex(out, value, width, false); }),
                lower);
            EXPECT_EQ(capture([&](std::FILE* out) { hdstamp::write_hex(out, value, width, true); }),
                      upper);
        }
    }
}

TEST(WriteText, TextWithItsNulBytes)
{
    const std::string text("a\0b\n", 4);
    EXPECT_EQ(capture([&](std::FILE* out) { hdstamp::write_text(out, text); }), text);
}

} // namespace

namespace {

// A line of more than a text_line holds goes out in pieces as it is put
// together, whatever adds its bytes, and loses none of them.
TEST(WriteText, ALineLongerThanItsRoomLosesNothing)
{
    constexpr std::size_t capacity = hdstamp::text_line::capacity;
    const std::string full(capacity, 'x');
    EXPECT_EQ(capture([&](std::FILE* out) {
                  hdstamp::text_line line(out);
                  line.add(full);
                  line.add('y'); // the room is full: what is held goes first
                  line.add(full.substr(0, capacity - 3));
                  std::memcpy(line.room(5), "12345", 5); // more than is left
                  line.grow(5);
                  line.write();
              }),
              full + "y" + full.substr(0, capacity - 3) + "12345");
}

} // namespace
