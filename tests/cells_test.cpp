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

} // namespace
