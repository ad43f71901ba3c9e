// Reading a sheet's rows and cells as delimited text.
#include "hdstamp/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> cells_of(const std::string& row, char separator)
{
    std::vector<std::string> cells;
    std::string room(row.size(), '\0');
    const std::size_t count = hdstamp::split_cells(
        row, separator, room.data(), [&](std::string_view cell) { cells.emplace_back(cell); });
    EXPECT_EQ(count, cells.size()) << row;
    // Counting alone gives the same count.
    EXPECT_EQ(hdstamp::split_cells(row, separator, nullptr, [](std::string_view) {}), count);
    return cells;
}

using Cells = std::vector<std::string>;

TEST(Cells, SplitAsTheCsvFormatDefinesThem)
{
    const struct {
        std::string row;
        char separator;
        Cells cells;
    } cases[] = {
        {"5QM1,ST3500418AS,05062,ok", ',', {"5QM1", "ST3500418AS", "05062", "ok"}},
        {"a;b;c", ';', {"a", "b", "c"}},
        {"a\tb", '\t', {"a", "b"}},
        // Empty cells, at either end too.
        {",,", ',', {"", "", ""}},
        {"", ',', {""}},
        {"a,", ',', {"a", ""}},
        // A quoted cell holds separators, line breaks and "" for one quote.
        {"\"ok, tested\",05062", ',', {"ok, tested", "05062"}},
        {"\"two\nlines\",x", ',', {"two\nlines", "x"}},
        {"\"\"\"as new\"\", boxed\",1", ',', {"\"as new\", boxed", "1"}},
        {"\"\",x", ',', {"", "x"}},
        // A quote elsewhere is a plain character; what follows a closing
        // quote up to the separator is part of the cell.
        {"5\"25,x", ',', {"5\"25", "x"}},
        {" \"a,b\"", ',', {" \"a", "b\""}},
        {"\"a\"b,c", ',', {"ab", "c"}},
        // Quoted cells side by side keep their own text.
        {"\"x\",\"y\",\"05062\"", ',', {"x", "y", "05062"}},
        // Without a separator the row is one cell, quotes dropped.
        {"\"05062\"", hdstamp::no_separator, {"05062"}},
        {"a,b", hdstamp::no_separator, {"a,b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cells_of(c.row, c.separator), c.cells) << c.row;
    }
}

TEST(Cells, TheSeparatorIsATabThenASemicolonThenAComma)
{
    const struct {
        const char* row;
        char separator;
    } cases[] = {
        {"a\tb;c,d", '\t'},
        {"a;b,c", ';'},
        {"a,b", ','},
        {"05062", hdstamp::no_separator},
        // Inside quotes they separate nothing.
        {"\"a\tb\";c", ';'},
        {"\"a;b,c\"", hdstamp::no_separator},
        {"\"a\"\"\t\",b", ','},
        // A quote that opens no cell does not hide what follows it.
        {"5\"a\tb", '\t'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hdstamp::choose_separator(c.row), c.separator) << c.row;
    }
}

// What a row_reader gave, one string each: "LINE: ROW" or "LINE: refused
// (unclosed|too long) SHOWN".
class Recorder final : public hdstamp::row_sink {
public:
    void row(std::string_view row, unsigned long long line, int flaw,
             const hdstamp::wanted_cell& /*cell*/) noexcept override
    {
        said.push_back(std::to_string(line) + ": " + std::string(row) +
                       (flaw != 0 ? " (flawed)" : ""));
    }
    void refused_row(bool unclosed, std::string_view shown,
                     unsigned long long line) noexcept override
    {
        said.push_back(std::to_string(line) + ": refused " +
                       (unclosed ? "unclosed" : "too long " + std::string(shown)));
    }
    std::vector<std::string> said;
};

// Reads text whole and byte by byte: the rows are the same however the
// bytes arrive.
std::vector<std::string> rows_of(const std::string& text, std::size_t most = 64)
{
    std::vector<std::string> whole;
    for (const bool by_byte : {false, true}) {
        Recorder recorder;
        std::string row(most + 1, '\0');
        std::string replay(most + 1, '\0');
        hdstamp::row_reader reader(recorder, row.data(), replay.data(), most);
        if (by_byte) {
            for (const char c : text) {
                reader.feed(&c, 1);
            }
        } else {
            reader.feed(text.data(), text.size());
        }
        reader.finish();
        if (!by_byte) {
            whole = recorder.said;
        } else {
            EXPECT_EQ(recorder.said, whole) << text;
        }
    }
    return whole;
}

TEST(Rows, EndAtLineEndsOutsideQuotes)
{
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"a,b\r\nc,d\n", {"1: a,b", "2: c,d"}},
        {"a,b\nc,d", {"1: a,b", "2: c,d"}},
        {"\n\na,b\n", {"1: ", "2: ", "3: a,b"}},
        // A quoted line break stays in its row, which is named by the line
        // it begins on.
        {"x,\"two\nlines\",y\nz,1,2\n", {"1: x,\"two\nlines\",y", "3: z,1,2"}},
        {"x,\"a\"\"\nb\"\nnext\n", {"1: x,\"a\"\"\nb\"", "3: next"}},
        // The first row that is not blank chose commas: a quote after a
        // tab then opens nothing.
        {"a,b\nx\t\"y\nz\n", {"1: a,b", "2: x\t\"y", "3: z"}},
        // Before that, a quote after any of them opens a cell.
        {"x;\"a\nb\";c\n", {"1: x;\"a\nb\";c"}},
        // A quote closed by the end of the input closes its cell.
        {"a,\"b\"", {"1: a,\"b\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows_of(c.text), c.rows) << c.text;
    }
}

// A quoted cell never closed refuses its row, and reading starts again at
// the line after the one that opened the quote: nothing is lost.
TEST(Rows, AQuoteNeverClosedLosesNothing)
{
    const struct {
        std::string text;
        std::size_t most;
        std::vector<std::string> rows;
    } cases[] = {
        {"a,b\n\"05062\n9853\n", 64, {"1: a,b", "2: refused unclosed", "3: 9853"}},
        // (A quote that begins a line may close the cell before it.)
        {"a,\"x\n\"y\n1,2\n", 64, {"1: a,\"x\n\"y", "3: 1,2"}},
        {"a,\"x\n1,2\n", 64, {"1: refused unclosed", "2: 1,2"}},
        // Opened on the second line of a row whose first quoted cell
        // closed: reading starts after that second line.
        {"a,\"b\nc\",\"d\ne,f\n", 64, {"1: refused unclosed", "3: e,f"}},
        // Past the most a row may be, the same, with what came after.
        {"a,b\n\"" + std::string(20, 'x') + "\n05062\n9853\n",
         16,
         {"1: a,b", "2: refused unclosed", "3: 05062", "4: 9853"}},
        // Too long without a quote: refused, then the next line.
        {std::string(20, '0') + "\n9853\n",
         16,
         {"1: refused too long " + std::string(17, '0'), "2: 9853"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows_of(c.text, c.most), c.rows) << c.text;
    }
}

} // namespace
