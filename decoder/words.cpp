// The words a message and a table's note share, each put together in one
// place: reasons, notes, readings and ISO dates.
#include "hdstamp/words.h"

#include "hdstamp/escape.h"

#include <iterator>
#include <string_view>

namespace hdstamp {

namespace {

// The two digits of each number from 0 to 99: a date is four pairs.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233"
    "34353637383940414243444546474849505152535455565758596061626364656667"
    "6869707172737475767778798081828384858687888990919293949596979899";

// Puts value (0 to 99) as two digits at text.
void put_pair(char* text, unsigned value) noexcept
{
    // Each value takes two characters of the table, so 26 starts at index 52, where "26" stands. A
    // value over 99 would read past the digits, so callers split larger numbers first.
    const std::size_t at = std::size_t{2} * value;
    text[0] = digit_pairs[at];
    text[1] = digit_pairs[at + 1];
}

} // namespace

// Returns the count of characters put and adds no terminating NUL. A four-digit year makes 10 in
// all; the longest date is a sign, ten digits and the six of month and day, 17, and text must have
// room for it.
std::size_t put_date(char* text, const exact_date& date) noexcept
{
    std::size_t used = 0;
    if (date.year >= 0 && date.year <= 9999) {
        // Four digits, the year of nearly every line of a list.
        const auto year = static_cast<unsigned>(date.year);
        // 2006 becomes the pairs 20 and 06, which keeps a year such as 987 at four digits, 0987.
        put_pair(text, year / 100);
        put_pair(text + 2, year % 100);
        used = 4;
    } else {
        // A sign and at least four digits; |INT_MIN| fits unsigned.
        text[used++] = date.year < 0 ? '-' : '+';
        // The year is made unsigned before it is negated, since negating INT_MIN as an int would
        // overflow.
        unsigned magnitude = date.year < 0 ? 0U - static_cast<unsigned>(date.year)
                                           : static_cast<unsigned>(date.year);
        char digits[10];
        std::size_t count = 0;
        // Digits come out lowest first and are turned round by the last loop. Year -5 gives 5, is
        // padded to 5000 and is put as -0005; 12345 needs no padding and is put as +12345.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count < 4) {
            digits[count++] = '0';
        }
        while (count > 0) {
            text[used++] = digits[--count];
        }
    }
    // A month and a day of two digits each.
    text[used] = '-';
    put_pair(text + used + 1, static_cast<unsigned>(date.month));
    text[used + 3] = '-';
    put_pair(text + used + 4, static_cast<unsigned>(date.day));
    return used + 6;
}

void add_date(text_line& line, const exact_date& date) noexcept
{
    // The length is known only once the date is put, so room is asked for the longest date and
    // grow is given the count really used.
    line.grow(put_date(line.room(most_date_size), date));
}

namespace {

// "with its leading 0 lost, 07253 gives 2006-12-26", or with its leading
// zeros and each reading.
void add_zero_readings(text_line& line, const verdict& v) noexcept
{
    // The singular holds only for a lone reading one character longer than the code, as 7253 read
    // as 07253. A code of three digits may have readings of four and of five characters, and then
    // the plural covers both.
    const bool one_zero = v.zero_count == 1 && v.zeros[0].size == v.code.size() + 1;
    line.add(one_zero ? "with its leading 0 lost, " : "with its leading zeros lost, ");
    for (std::size_t i = 0; i < v.zero_count; ++i) {
        const zero_reading& z = v.zeros[i];
        line.add(i == 0 ? "" : ", or ");
        line.add({z.code, z.size});
        line.add(" gives ");
        add_date(line, date_from_day_count(z.days));
    }
}

void add_zero_suffix(text_line& line, const verdict& v) noexcept
{
    if (v.zero_count != 0) {
        line.add("; ");
        add_zero_readings(line, v);
    }
}

// "with O read as 0, l read as 1" and the like.
void add_letters(text_line& line, const typo_reading& t) noexcept
{
    line.add("with ");
    for (std::size_t i = 0; i < t.letter_count; ++i) {
        line.add(i == 0 ? "" : ", ");
        line.add(t.letters[i]);
        // digit_for takes only O, o, l and I, so what is no O here is read as 1. A letter added
        // there for another digit needs its own words here.
        line.add(t.letters[i] == 'O' || t.letters[i] == 'o' ? " read as 0" : " read as 1");
    }
}

} // namespace

void add_typo_words(text_line& line, const verdict& v) noexcept
{
    if (!has_typo(v)) {
        return;
    }
    const typo_reading& t = v.typo;
    line.add("; ");
    // The joining words depend on whether letters follow: "0 7253" gives "without its spaces,
    // 07253 gives 2006-12-26", while "O 7253" gives "without its spaces and with O read as 0,
    // 07253 gives 2006-12-26".
    if (t.spaces) {
        line.add(t.letter_count != 0 ? "without its spaces and " : "without its spaces, ");
    }
    if (t.letter_count != 0) {
        add_letters(line, t);
        line.add(", ");
    }
    line.add({t.code, t.size});
    line.add(" gives ");
    add_date(line, date_from_day_count(t.days));
}

namespace {

// The words of each reason that names nothing of its code, in the order of
// refusal's reasons; those that do are put together below.
constexpr std::string_view fixed_reasons[] = {
    "",
    "",
    "day field out of range",
    "an option, not a date code",
    "a NUL byte in the line, as in UTF-16 text without its byte-order mark",
    "",
    "",
    "not UTF-16 text: half of a surrogate pair",
    "not UTF-16 text: its last byte has no pair",
    "a double quote opened on this line is never closed",
    "",
};
// The table is indexed by the refusal's value. This catches a reason added without its words, but
// not two reasons swapped, so the order must be kept by hand.
static_assert(std::size(fixed_reasons) == static_cast<std::size_t>(refusal::no_cell) + 1);

} // namespace

// column is used only where the row lacks the chosen cell.
void add_reason(text_line& line, const verdict& v, std::size_t column) noexcept
{
    if (v.why == refusal::too_short) {
        line.add("a date code has at least four characters, YYWD or YYWWD");
        // Zero readings exist only for a code of digits alone, so a short code holding anything
        // else gets no suffix.
        add_zero_suffix(line, v);
    } else if (v.why == refusal::too_long) {
        line.add("a line of more than ");
        line.add_number(static_cast<long long>(max_line_length));
        line.add(" bytes");
    } else if (v.why == refusal::not_digits) {
        line.add("a date code is digits only; ");
        // This call adds to the line as well as returning the position, so it has to stand between
        // the words before and after it.
        const std::size_t at = add_first_non_digit(line, v.code);
        line.add(" (byte ");
        line.add_number(static_cast<long long>(at));
        line.add(") is not a digit");
        add_typo_words(line, v);
    } else if (v.why == refusal::no_cell) {
        line.add("no cell ");
        line.add_number(static_cast<long long>(column));
        line.add(" in this row (it has ");
        line.add_number(static_cast<long long>(v.cells.count));
        line.add(")");
    } else {
        line.add(fixed_reasons[static_cast<std::size_t>(v.why)]);
    }
    // decide_field clears the typo reading when it finds cells, so these words never follow a typo
    // reading of the whole row.
    if (has_cells(v)) {
        line.add("; the line holds ");
        line.add_number(static_cast<long long>(v.cells.count));
        line.add(v.cells.separator == '\t'  ? " cells separated by tabs"
                 : v.cells.separator == ';' ? " cells separated by semicolons"
                                            : " cells separated by commas");
        line.add(": --column chooses one");
    }
}

// At least one of the three findings must be set, or the text would begin with a comma.
// judge_label returns once it sets digits_beyond, so that one never comes with a week or day.
void add_label_words(text_line& line, const verdict& v) noexcept
{
    if (v.digits_beyond != 0) {
        line.add_number(static_cast<long long>(v.digits_beyond));
        line.add(" digits, which no label carries (4 or 5)");
        return;
    }
    if (v.week_beyond) {
        line.add("week ");
        line.add_number(v.fields.week_field);
        line.add(v.day_beyond ? " and " : "");
    }
    if (v.day_beyond) {
        line.add("day ");
        line.add_number(v.fields.day_field);
    }
    line.add(", which no label carries (weeks 0-53, days 0-7)");
}

// For a date outside the window only: one inside it would be called before 1979.
void add_window_words(text_line& line, const verdict& v) noexcept
{
    line.add(v.place == window_place::to_come
                 ? "still to come"
                 : "before 1979, when no drive of this maker had been made");
    add_zero_suffix(line, v);
}

void add_note(text_line& line, const verdict& v) noexcept
{
    // read_with_zeros has replaced the date by the padded code's, so this note comes first and
    // alone. The date of the code as typed survives in code_date, and is named only if it too lies
    // inside the window.
    if (v.read_with_zeros) {
        const zero_reading& z = v.zeros[0];
        line.add("read as ");
        line.add({z.code, z.size});
        line.add(z.size == v.code.size() + 1 ? ", its leading 0 lost" : ", its leading zeros lost");
        if (v.code_inside) {
            line.add("; as it stands, ");
            line.add(v.code); // digits alone
            line.add(" gives ");
            add_date(line, v.code_date);
        }
        return;
    }
    const bool label = has_label_words(v);
    if (label) {
        add_label_words(line, v);
    }
    // The window words already end with the zero readings, so the lost zero is named separately
    // only when they are not given.
    if (has_window_words(v)) {
        line.add(label ? "; " : "");
        add_window_words(line, v);
    } else if (may_have_lost_zeros(v)) {
        // One 0 is right here for a four-digit code: read_zeros pads it to five characters and no
        // other length.
        line.add(label ? "; if its leading 0 was lost, " : "if its leading 0 was lost, ");
        line.add({v.zeros[0].code, v.zeros[0].size});
        line.add(" gives ");
        add_date(line, date_from_day_count(v.zeros[0].days));
    }
}

} // namespace hdstamp
