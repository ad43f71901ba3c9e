// A record's code field: a list's line as it is; a sheet's cell by its
// number or by its header's name, in the one form in which header cells
// are matched and shown.
#include "hdstamp/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hdstamp::field_kind;

// A record as a reader gives it: text read whole, its separator known.
hdstamp::record row(std::string_view text, char separator = ',', unsigned long long number = 1)
{
    return {text, number, hdstamp::text_flaw::none, false, false, separator, {false, 0, 0, 0}};
}

// What the reader makes of each record in turn: "code [TYPED]", "header
// [CELL]", "blank", "lacks N", "refused", "no column".
std::vector<std::string> read_all(hdstamp::field_reader& reader,
                                  const std::vector<hdstamp::record>& records)
{
    std::vector<std::string> said;
    for (const hdstamp::record& r : records) {
        hdstamp::code_field field{};
        switch (reader.read(r, field)) {
        case field_kind::code:
            said.push_back(field.lacks_cell      ? "lacks " + std::to_string(field.cells)
                           : field.typed.empty() ? std::string("blank")
                                                 : "code [" + std::string(field.typed) + "]");
            break;
        case field_kind::header:
            said.push_back("header [" + std::string(field.typed) + "]");
            break;
        case field_kind::before_header:
            said.emplace_back("before");
            break;
        case field_kind::header_refused:
            said.emplace_back("refused");
            break;
        case field_kind::no_column:
            said.emplace_back("no column");
            break;
        }
    }
    return said;
}

TEST(Field, OfALineIsTheLine)
{
    std::string room(64, '\0');
    hdstamp::field_reader reader(0, "", room.data());
    hdstamp::code_field field{};
    const hdstamp::record line = row(" \"05062,9853\" ", hdstamp::no_separator);
    EXPECT_EQ(reader.read(line, field), field_kind::code);
    EXPECT_EQ(field.typed, line.text);
    EXPECT_EQ(field.line, line.text); // its cells are counted from it, where it is refused
    EXPECT_EQ(reader.column(), 0U);
}

TEST(Field, OfASheetIsTheCellOfItsNumber)
{
    std::string room(64, '\0');
    hdstamp::field_reader reader(2, "", room.data());
    hdstamp::record overlong = row("x,05062");
    overlong.overlong = true;
    hdstamp::record unclosed = row("");
    unclosed.unclosed = true;
    const std::vector<hdstamp::record> records = {
        row("Serial,Date Code"),
        row("5QM1,05062"),
        row("5QM2,\"9853\""),
        row("5QM3"),
        // A blank row, of Unicode's white space too, is blank, not short.
        row(""),
        row(" \xc2\xa0 "),
        // A quoted cell's separators and quotes are its own.
        row("\"a,b\",\"\"\"1451\"\"\",c"),
        overlong,
        unclosed,
        // Where the reader found the cell, it is read from there.
        {"5QM4,\"0524\",x", 1, hdstamp::text_flaw::none, false, false, ',', {true, 2, 5, 11}},
        {"5QM5", 1, hdstamp::text_flaw::none, false, false, ',', {true, 1, 0, 0}},
    };
    EXPECT_EQ(read_all(reader, records),
              (std::vector<std::string>{"code [Date Code]", "code [05062]", "code [9853]",
                                        "lacks 1", "blank", "blank", "code [\"1451\"]",
                                        "code [x,05062]", "blank", "code [0524]", "lacks 1"}));
}

// The header row is the first row that is not blank; its cells and the
// name asked for are matched in one form, the one --header shows.
TEST(Field, OfASheetIsTheCellOfItsHeadersName)
{
    const struct {
        std::string name;
        std::vector<std::string> rows;
        std::vector<std::string> said;
        std::size_t column;
    } cases[] = {
        {"Date Code", {"Serial,Date Code", "1,05062"}, {"header [Date Code]", "code [05062]"}, 2},
        {" date CODE ", {"Serial,Date Code", "1,05062"}, {"header [Date Code]", "code [05062]"}, 2},
        // A cell written """Date Code""" is "Date Code" with its quotes.
        {"Date Code",
         {"\"\"\"Date Code\"\"\",x", "05062,1"},
         {"header [Date Code]", "code [05062]"},
         1},
        {"\"Date Code\"", {"Date Code,x", "05062,1"}, {"header [Date Code]", "code [05062]"}, 1},
        // Blank rows before it, Unicode's white space too, are no header.
        {"Date Code",
         {"", "\xc2\xa0", "Date Code", "05062"},
         {"before", "before", "header [Date Code]", "code [05062]"},
         1},
        // The first cell of the name.
        {"Code", {"code,Code", "1,2"}, {"header [code]", "code [1]"}, 1},
        {"Date", {"Serial,Date Code", "1,05062"}, {"no column"}, 0},
        // Only ASCII letters are matched without case; Z is one of them.
        {"ZONE", {"x,zone", "1,2"}, {"header [zone]", "code [2]"}, 2},
        {"\xc3\x89", {"\xc3\xa9,x", "1,2"}, {"no column"}, 0},
        {"[", {"{,x", "1,2"}, {"no column"}, 0},
    };
    for (const auto& c : cases) {
        std::string room(64, '\0');
        hdstamp::field_reader reader(0, c.name, room.data());
        std::vector<hdstamp::record> records;
        for (const std::string& text : c.rows) {
            records.push_back(row(text));
        }
        std::vector<std::string> said = read_all(reader, records);
        said.resize(std::min(said.size(), c.said.size()));
        EXPECT_EQ(said, c.said) << c.name;
        EXPECT_EQ(reader.column(), c.column) << c.name;
    }
}

// A header row that cannot be read names no column: it is refused, for
// what its record says.
TEST(Field, AHeaderRowThatCannotBeReadIsRefused)
{
    for (const auto& flag : {&hdstamp::record::overlong, &hdstamp::record::unclosed}) {
        std::string room(64, '\0');
        hdstamp::field_reader reader(0, "Date Code", room.data());
        hdstamp::record r = row("Date Code,x");
        r.*flag = true;
        hdstamp::code_field field{};
        EXPECT_EQ(reader.read(r, field), field_kind::header_refused);
        EXPECT_EQ(field.overlong, r.overlong);
        EXPECT_EQ(field.unclosed, r.unclosed);
    }
    std::string room(64, '\0');
    hdstamp::field_reader reader(0, "Date Code", room.data());
    hdstamp::record flawed = row("Date Code,\xef\xbf\xbd");
    flawed.flaw = hdstamp::text_flaw::lone_surrogate;
    hdstamp::code_field field{};
    EXPECT_EQ(reader.read(flawed, field), field_kind::header_refused);
    EXPECT_EQ(field.flaw, hdstamp::text_flaw::lone_surrogate);
}

TEST(Field, HeaderNamesLoseTheirWhiteSpaceAndOnePairOfQuotes)
{
    EXPECT_EQ(hdstamp::header_name(" Date Code\xc2\xa0"), "Date Code");
    EXPECT_EQ(hdstamp::header_name("\"Date Code\""), "Date Code");
    EXPECT_EQ(hdstamp::header_name("\"\"Date Code\"\""), "\"Date Code\"");
}

} // namespace
