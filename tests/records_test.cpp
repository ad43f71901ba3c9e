// Text into records: a list's lines, and a sheet's rows numbered as a
// spreadsheet numbers them; the same however the text arrives.
#include "hdstamp/records.h"
#include "hdstamp/rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a reader gave, one string each: "NUMBER: TEXT", with what was found
// wrong with it: " (flawed)", " (overlong)", " (unclosed)".
class Recorder final : public hdstamp::record_sink {
public:
    void take(const hdstamp::record& r) noexcept override
    {
        said.push_back(std::to_string(r.number) + ": " + std::string(r.text) +
                       (r.flaw == hdstamp::text_flaw::lone_surrogate  ? " (flawed)"
                        : r.flaw == hdstamp::text_flaw::odd_last_byte ? " (odd)"
                                                                      : "") +
                       (r.overlong ? " (overlong)" : "") + (r.unclosed ? " (unclosed)" : ""));
    }
    std::vector<std::string> said;
};

// Gives text to a reader whole and byte by byte, a flaw before each '\x01'
// (half a surrogate pair) or '\x02' (a last byte without its pair), which
// stand for their U+FFFD, and returns what it gave, the same both ways.
template <typename Make> std::vector<std::string> records_of(const std::string& text, Make&& make)
{
    std::vector<std::string> whole;
    for (const bool by_byte : {false, true}) {
        Recorder recorder;
        auto reader = make(recorder);
        for (std::size_t at = 0; at < text.size();) {
            if (text[at] == '\x01' || text[at] == '\x02') {
                reader->flaw(text[at] == '\x01' ? hdstamp::text_flaw::lone_surrogate
                                                : hdstamp::text_flaw::odd_last_byte);
                ++at;
                continue;
            }
            const std::size_t next = std::min(text.find_first_of("\x01\x02", at), text.size());
            const std::size_t size = by_byte ? 1 : next - at;
            reader->text(text.data() + at, size);
            at += size;
        }
        reader->finish();
        if (!by_byte) {
            whole = recorder.said;
        } else {
            EXPECT_EQ(recorder.said, whole) << text;
        }
    }
    return whole;
}

struct Rooms {
    explicit Rooms(std::size_t most)
        : row(most + 1, '\0'), replay(most + 1, '\0'), flaws(hdstamp::flaw_room(most), 0)
    {
    }
    std::string row;
    std::string replay;
    std::vector<unsigned char> flaws;
};

std::vector<std::string> lines_of(const std::string& text, std::size_t most = 16)
{
    Rooms rooms(most);
    return records_of(text, [&](hdstamp::record_sink& sink) {
        return std::make_unique<hdstamp::line_reader>(sink, rooms.row.data(), most);
    });
}

std::vector<std::string> rows_of(const std::string& text, std::size_t most = 64)
{
    Rooms rooms(most);
    return records_of(text, [&](hdstamp::record_sink& sink) {
        return std::make_unique<hdstamp::row_reader>(sink, rooms.row.data(), rooms.replay.data(),
                                                     rooms.flaws.data(), most);
    });
}

TEST(Lines, EndAtEachLineFeed)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"05062\n", {"1: 05062"}},
        {"05062", {"1: 05062"}},
        {"a\r\n\nb", {"1: a\r", "2: ", "3: b"}},
        // A flaw marks the line it stands in, and only that one.
        {"a\n\x01"
         "b\nc\n",
         {"1: a", "2: b (flawed)", "3: c"}},
        {"a\n\x01", {"1: a", "2:  (flawed)"}},
        // Overlong: the first most + 1 bytes, and the next line as ever.
        {std::string(17, '1') + "\n2\n", {"1: " + std::string(17, '1') + " (overlong)", "2: 2"}},
        {std::string(40, '1') + "\n2\n", {"1: " + std::string(17, '1') + " (overlong)", "2: 2"}},
        {std::string(16, '1') + "\n", {"1: " + std::string(16, '1')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines_of(c.text), c.lines) << c.text;
    }
}

TEST(Rows, EndAtLineEndsOutsideQuotesAndAreNumberedAsRows)
{
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"a,b\r\nc,d\n", {"1: a,b", "2: c,d"}},
        {"a,b\nc,d", {"1: a,b", "2: c,d"}},
        {"\n\na,b\n", {"1: ", "2: ", "3: a,b"}},
        // A quoted line break stays in its row: one row, one number.
        {"x,\"two\nlines\",y\nz,1,2\n", {"1: x,\"two\nlines\",y", "2: z,1,2"}},
        {"x,\"a\"\"\nb\"\nnext\n", {"1: x,\"a\"\"\nb\"", "2: next"}},
        // The first row that is not blank chose commas: a quote after a
        // tab then opens nothing.
        {"a,b\nx\t\"y\nz\n", {"1: a,b", "2: x\t\"y", "3: z"}},
        // Before that, a quote after any of them opens a cell; a row of
        // white space alone, Unicode's too, chooses nothing.
        {"x;\"a\nb\";c\n", {"1: x;\"a\nb\";c"}},
        {"\xc2\xa0\n\"a\tb\",c\nx\t\"y\n", {"1: \xc2\xa0", "2: \"a\tb\",c", "3: x\t\"y"}},
        // A quote closed by the end of the text closes its cell.
        {"a,\"b\"", {"1: a,\"b\""}},
        // A flaw marks its row.
        {"a,b\n\x01,c\nd,e\n", {"1: a,b", "2: ,c (flawed)", "3: d,e"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows_of(c.text), c.rows) << c.text;
    }
}

// A quoted cell never closed refuses its row, and reading starts again at
// the line after the one that opened the quote: nothing is lost, and each
// row keeps its number.
TEST(Rows, AQuoteNeverClosedLosesNothing)
{
    const struct {
        std::string text;
        std::size_t most;
        std::vector<std::string> rows;
    } cases[] = {
        {"a,b\n\"05062\n9853\n", 64, {"1: a,b", "2:  (unclosed)", "3: 9853"}},
        // (A quote that begins a line may close the cell before it.)
        {"a,\"x\n\"y\n1,2\n", 64, {"1: a,\"x\n\"y", "2: 1,2"}},
        {"a,\"x\n1,2\n", 64, {"1:  (unclosed)", "2: 1,2"}},
        // Opened on the second line of a row whose first quoted cell
        // closed: reading starts after that second line.
        {"a,\"b\nc\",\"d\ne,f\n", 64, {"1:  (unclosed)", "2: e,f"}},
        // Past the most a row may be, the same, with what came after.
        {std::string("a,b\n\"").append(20, 'x') + "\n05062\n9853\n",
         16,
         {"1: a,b", "2:  (unclosed)", "3: 05062", "4: 9853"}},
        // ... the line that opened it read past where it is longer still.
        {std::string("\"").append(40, 'x') + "\n05062\n", 16, {"1:  (unclosed)", "2: 05062"}},
        // What is read again keeps its flaws where they stood.
        {"a,\"x\n\x01"
         "1,2\nb\x01"
         "c\n",
         64,
         {"1:  (flawed) (unclosed)", "2: 1,2 (flawed)", "3: bc (flawed)"}},
        {"\x01"
         "a,\"x\n1,2\n",
         64,
         {"1:  (flawed) (unclosed)", "2: 1,2"}},
        // ... each of its kind, however long the rows.
        {"a,\"x\n1,2345678901\x01"
         "2\n3,4\x02",
         64,
         {"1:  (flawed) (unclosed)", "2: 1,23456789012 (flawed)", "3: 3,4 (odd)"}},
        // Overlong without a quote: its start, then the next line; a flaw
        // in what is read past marks nothing more.
        {std::string(20, '0') + "\n9853\n",
         16,
         {"1: " + std::string(17, '0') + " (overlong)", "2: 9853"}},
        {std::string(20, '0') + "\x01" + "x\n9853\n",
         16,
         {"1: " + std::string(17, '0') + " (overlong)", "2: 9853"}},
        {std::string(20, '0'), 16, {"1: " + std::string(17, '0') + " (overlong)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows_of(c.text, c.most), c.rows) << c.text;
    }
}

// Where each row's wanted cell stands, found as it is read.
class Wanted final : public hdstamp::record_sink {
public:
    void take(const hdstamp::record& r) noexcept override
    {
        const hdstamp::wanted_cell& c = r.cell;
        said.push_back(std::string(c.known ? "known " : "unknown ") + std::to_string(c.count) +
                       (c.known && c.count == 3
                            ? " [" + std::string(r.text.substr(c.begin, c.end - c.begin)) + "]"
                            : ""));
    }
    std::vector<std::string> said;
};

TEST(Rows, FindTheWantedCellAsTheyAreRead)
{
    const std::string text = "a,b,c,d\n1,\"x,y\",05062,\"z\nw\"\n1,2\n,,\"\"\"9853\"\"\"\n";
    // Read whole, rows where they stand; read a byte at a time, each put
    // together: the same.
    for (const bool by_byte : {false, true}) {
        Wanted sink;
        Rooms rooms(64);
        hdstamp::row_reader reader(sink, rooms.row.data(), rooms.replay.data(), rooms.flaws.data(),
                                   64);
        reader.want(3);
        for (std::size_t at = 0; at < text.size(); at += by_byte ? 1 : text.size()) {
            reader.text(text.data() + at, by_byte ? 1 : text.size());
        }
        reader.finish();
        // The first row chose the separator as it ended, so its cells were
        // counted before it was known.
        EXPECT_EQ(sink.said, (std::vector<std::string>{"unknown 3", "known 3 [05062]", "known 2",
                                                       "known 3 [\"\"\"9853\"\"\"]"}))
            << by_byte;
    }
}

} // namespace
