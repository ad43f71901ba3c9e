// An input's bytes into text: its form told by its first bytes, UTF-16
// read into UTF-8 with its flaws marked where they stand, and a
// spreadsheet program's own file given as no text at all; the same however
// the bytes arrive.
#include "hdstamp/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The text given, each flaw written as "<flaw>" where it came.
class Collector final : public hdstamp::text_sink {
public:
    void text(const char* at, std::size_t size) noexcept override { said.append(at, size); }
    void flaw(hdstamp::text_flaw flaw) noexcept override
    {
        said += flaw == hdstamp::text_flaw::lone_surrogate ? "<half>" : "<odd>";
    }
    std::string said;
};

struct Decoded {
    std::string text;
    hdstamp::input_form form;
};

// Decodes bytes in pieces of piece bytes (0: whole).
Decoded decode(const std::string& bytes, std::size_t piece)
{
    Collector sink;
    const std::size_t most = piece == 0 ? bytes.size() : piece;
    std::string wide(hdstamp::text_room(most), '\0');
    hdstamp::text_decoder decoder(sink, wide.data());
    for (std::size_t at = 0; at < bytes.size(); at += most) {
        decoder.feed(bytes.data() + at, std::min(most, bytes.size() - at));
    }
    decoder.finish();
    return {sink.said, decoder.form()};
}

// UTF-16 of each byte pair given, little-endian.
std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xffU);
        bytes += static_cast<char>(unit >> 8U);
    }
    return bytes;
}

TEST(Text, ItsFormIsToldByItsFirstBytes)
{
    using form = hdstamp::input_form;
    const std::string le = "\xff\xfe";
    const std::string be = "\xfe\xff";
    const struct {
        std::string bytes;
        std::string text;
        form as;
    } cases[] = {
        {"", "", form::utf8},
        {"05062\n", "05062\n", form::utf8},
        // A mark at the very start is no part of the text; one later is.
        {"\xef\xbb\xbf"
         "05062",
         "05062", form::utf8},
        {"\xef\xbb\xbf", "", form::utf8},
        {"\xef\xbb", "\xef\xbb", form::utf8},
        {"x\xef\xbb\xbf", "x\xef\xbb\xbf", form::utf8},
        {le + utf16le(u"05062\r\n\u00e9"), "05062\r\n\xc3\xa9", form::utf16le},
        {be + std::string("\x00"
                          "0\x00"
                          "5\xd8\x3d\xdc\xbe",
                          8),
         "05\xf0\x9f\x92\xbe", form::utf16be},
        {le, "", form::utf16le},
        // Half a surrogate pair, and a last byte alone, are U+FFFD after
        // their flaw.
        {le + utf16le(u"1\xd800"
                      "2"),
         "1<half>\xef\xbf\xbd"
         "2",
         form::utf16le},
        {le + utf16le(u"1\xdc00"), "1<half>\xef\xbf\xbd", form::utf16le},
        {le + utf16le(u"1\xd800"), "1<half>\xef\xbf\xbd", form::utf16le},
        {le + utf16le(u"1\xd800\xd800\xdc00"), "1<half>\xef\xbf\xbd\xf0\x90\x80\x80",
         form::utf16le},
        {le + std::string("1\x00"
                          "2",
                          3),
         "1<odd>\xef\xbf\xbd", form::utf16le},
        // A spreadsheet program's own file gives no text; the start of its
        // signature alone is text.
        {"PK\x03\x04\x14\x00", "", form::zip},
        {"PK\x03\x04", "", form::zip},
        {"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00", "", form::ole2},
        {"PK\x03", "PK\x03", form::utf8},
        {"PK\x03\x05", "PK\x03\x05", form::utf8},
        {"PKZIP\n", "PKZIP\n", form::utf8},
        {"\xd0\xcf\x11\xe0\xa1\xb1\x1a", "\xd0\xcf\x11\xe0\xa1\xb1\x1a", form::utf8},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            const Decoded got = decode(c.bytes, piece);
            EXPECT_EQ(got.text, c.text) << c.bytes << " in pieces of " << piece;
            EXPECT_EQ(got.form, c.as) << c.bytes << " in pieces of " << piece;
        }
    }
}

// Text is given as soon as no mark or signature can begin it: a list
// still streams.
TEST(Text, IsGivenAtTheFirstByteThatTellsItsForm)
{
    Collector sink;
    std::string wide(hdstamp::text_room(8), '\0');
    hdstamp::text_decoder decoder(sink, wide.data());
    decoder.feed("P", 1);
    EXPECT_EQ(sink.said, "");
    EXPECT_EQ(decoder.form(), hdstamp::input_form::undecided);
    decoder.feed("Q", 1);
    EXPECT_EQ(sink.said, "PQ");
    decoder.feed("\n", 1);
    EXPECT_EQ(sink.said, "PQ\n");
    EXPECT_FALSE(decoder.not_text());
}

} // namespace
