#include "hdstamp/verdict.h"

namespace hdstamp {

namespace {

// The weeks and days a label carries: counted from 0 here and from 1 by
// public calculators, so a week lies in 0-53 and a day in 0-7 either way.
constexpr int last_label_week = 53;
constexpr int last_label_day = 7;
constexpr std::size_t longest_label = 5;

// Whether code, of digits alone, may be a number that lost its leading
// zeros: one to four digits, not beginning with 0 unless it is 0 alone
// (what 00000 becomes).
constexpr bool may_lack_zeros(std::string_view code, std::size_t non_digit) noexcept
{
    return non_digit == code.size() && !code.empty() && code.size() < longest_label &&
           (code[0] != '0' || code.size() == 1);
}

window_place place_of(long long days, long long today) noexcept
{
    if (days < window_begins) {
        return window_place::before;
    }
    return days > today ? window_place::to_come : window_place::inside;
}

constexpr bool label_carries(const code_fields& f) noexcept
{
    return f.week_field >= 0 && f.week_field <= last_label_week && f.day_field >= 0 &&
           f.day_field <= last_label_day;
}

// The zero readings of code (may_lack_zeros holds): padded to four
// characters and to five, each kept where a label carries it and its date
// lies inside the window.
void read_zeros(verdict& v, long long today) noexcept
{
    long long kept_days = 0;
    for (std::size_t size = v.code.size() < 4 ? 4 : 5; size <= longest_label; ++size) {
        zero_reading z{};
        z.size = size;
        z.zeros = size - v.code.size();
        for (std::size_t i = 0; i < z.zeros; ++i) {
            z.code[i] = '0';
        }
        for (std::size_t i = 0; i < v.code.size(); ++i) {
            z.code[z.zeros + i] = v.code[i];
        }
        const std::optional<code_fields> f = cut_code({z.code, z.size});
        if (!f || !label_carries(*f)) {
            continue;
        }
        const long long days = decide_day_count(f->year_field, f->week_field, f->day_field);
        if (place_of(days, today) != window_place::inside ||
            (v.zero_count == 1 && days == kept_days)) {
            continue;
        }
        z.fields = *f;
        z.days = days;
        kept_days = days;
        v.zeros[v.zero_count++] = z;
    }
}

// A code of digits alone against what labels carry.
void judge_label(verdict& v) noexcept
{
    if (v.non_digit != v.code.size()) {
        return;
    }
    if (v.code.size() > longest_label) {
        v.digits_beyond = v.code.size();
        return;
    }
    v.week_beyond = v.fields.week_field > last_label_week;
    v.day_beyond = v.fields.day_field > last_label_day;
}

void date_code(verdict& v, long long today) noexcept
{
    const code_fields& f = v.fields;
    const long long days = decide_day_count(f.year_field, f.week_field, f.day_field);
    v.date = date_from_day_count(days);
    v.place = place_of(days, today);
}

} // namespace

verdict decide_code(const code_reading& reading, const decide_options& options) noexcept
{
    verdict v{};
    v.code = reading.code;
    v.why = reading.why;
    v.fields = reading.fields;
    v.non_digit = reading.non_digit;
    if (may_lack_zeros(v.code, v.non_digit)) {
        read_zeros(v, options.today);
    }
    if (options.lost_zeros && v.zero_count == 1 &&
        (v.why == refusal::none || v.why == refusal::too_short)) {
        if (v.why == refusal::none) {
            // What the code gives as it stands is named where it may be
            // a label's date.
            const code_fields& f = v.fields;
            const long long days = decide_day_count(f.year_field, f.week_field, f.day_field);
            v.code_dated = true;
            v.code_inside = place_of(days, options.today) == window_place::inside;
            v.code_date = v.code_inside ? date_from_day_count(days) : exact_date{};
        }
        const zero_reading& z = v.zeros[0];
        v.why = refusal::none;
        v.fields = z.fields;
        v.date = date_from_day_count(z.days);
        v.place = window_place::inside;
        v.read_with_zeros = true;
        return v;
    }
    if (v.why == refusal::none) {
        date_code(v, options.today);
        judge_label(v);
    }
    return v;
}

bool plainly_lost_zeros(const verdict& v) noexcept
{
    if (v.zero_count == 0 || v.read_with_zeros) {
        return false;
    }
    return v.code.size() < 4 || (v.why == refusal::none && v.place != window_place::inside);
}

bool may_have_lost_zeros(const verdict& v) noexcept
{
    return v.zero_count != 0 && !v.read_with_zeros && v.code.size() == 4 &&
           v.why == refusal::none && v.place == window_place::inside;
}

} // namespace hdstamp
