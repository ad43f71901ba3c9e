// Bytes to text, the first stage a list passes through: its encoding told
// from its first bytes, UTF-16 read into UTF-8, and a spreadsheet program's
// own file refused before any of it is taken as text.
#include "hdstamp/text.h"

#include <string_view>

namespace hdstamp {

namespace {

// The byte-order marks that Notepad and spreadsheets write at the start of
// a text file: UTF-8's, and UTF-16's in either byte order (Excel's
// "Unicode Text").
constexpr std::string_view utf8_mark = "\xef\xbb\xbf";
constexpr std::string_view utf16le_mark = "\xff\xfe";
constexpr std::string_view utf16be_mark = "\xfe\xff";
// The first bytes of a zip archive's local file header, and of an OLE2
// compound file. Neither can begin a list: 0x03 and 0x11 are control
// characters, 0xD0 0xCF no UTF-8.
constexpr std::string_view zip_signature = "PK\x03\x04";
constexpr std::string_view ole2_signature = "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1";

} // namespace

void text_decoder::decide(bool at_end) noexcept
{
    const std::string_view head(head_, head_size_);
    const auto begins = [head](std::string_view mark) {
        return mark.starts_with(head) || head.starts_with(mark);
    };
    const struct {
        std::string_view mark;
        input_form form;
    } marks[] = {
        {utf8_mark, input_form::utf8},       {utf16le_mark, input_form::utf16le},
        {utf16be_mark, input_form::utf16be}, {zip_signature, input_form::zip},
        {ole2_signature, input_form::ole2},
    };
    bool may_be_one = false;
    for (const auto& m : marks) {
        if (head == m.mark) {
            form_ = m.form;
            head_size_ = 0; // a mark is no part of the text
            return;
        }
        may_be_one = may_be_one || begins(m.mark);
    }
    if (at_end || !may_be_one) {
        form_ = input_form::utf8; // head_ is text
    }
}

void text_decoder::give_head() noexcept
{
    const std::size_t size = head_size_;
    head_size_ = 0;
    if (size != 0) {
        sink_.text(head_, size);
    }
}

void text_decoder::feed(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (form_ == input_form::undecided && at < end) {
        head_[head_size_++] = *at++;
        decide(false);
    }
    switch (form_) {
    case input_form::utf8:
        give_head();
        if (at < end) {
            sink_.text(at, static_cast<std::size_t>(end - at));
        }
        break;
    case input_form::utf16le:
    case input_form::utf16be:
        feed_utf16(at, end);
        break;
    default:
        break; // still undecided, or no text: nothing is given
    }
}

void text_decoder::finish() noexcept
{
    if (form_ == input_form::undecided) {
        decide(true);
        give_head();
    }
    if (form_ != input_form::utf16le && form_ != input_form::utf16be) {
        return;
    }
    if (high_ != 0) {
        high_ = 0;
        put_flaw(text_flaw::lone_surrogate);
    }
    if (odd_) {
        odd_ = false;
        put_flaw(text_flaw::odd_last_byte);
    }
    give_wide();
}

void text_decoder::feed_utf16(const char* at, const char* end) noexcept
{
    for (; at < end; ++at) {
        if (!odd_) {
            odd_ = true;
            first_ = static_cast<unsigned char>(*at);
            continue;
        }
        odd_ = false;
        const unsigned second = static_cast<unsigned char>(*at);
        put_unit(form_ == input_form::utf16le ? first_ | (second << 8U) : (first_ << 8U) | second);
    }
    give_wide();
}

void text_decoder::put_unit(unsigned unit) noexcept
{
    const bool is_high = unit >= 0xd800 && unit <= 0xdbff;
    const bool is_low = unit >= 0xdc00 && unit <= 0xdfff;
    if (high_ != 0) {
        const unsigned high = high_;
        high_ = 0;
        if (is_low) {
            put_point(0x10000 + ((high - 0xd800) << 10U) + (unit - 0xdc00));
            return;
        }
        put_flaw(text_flaw::lone_surrogate);
    }
    if (is_high) {
        high_ = unit;
    } else if (is_low) {
        put_flaw(text_flaw::lone_surrogate);
    } else {
        put_point(unit);
    }
}

// The text before a flaw goes first, so that the flaw marks where it
// stands; U+FFFD, the replacement character, stands for it.
void text_decoder::put_flaw(text_flaw flaw) noexcept
{
    give_wide();
    sink_.flaw(flaw);
    put_point(0xfffd);
}

void text_decoder::put_point(unsigned point) noexcept
{
    char* const out = wide_ + size_;
    if (point < 0x80) {
        out[0] = static_cast<char>(point);
        size_ += 1;
    } else if (point < 0x800) {
        out[0] = static_cast<char>(0xc0U | (point >> 6U));
        out[1] = static_cast<char>(0x80U | (point & 0x3fU));
        size_ += 2;
    } else if (point < 0x10000) {
        out[0] = static_cast<char>(0xe0U | (point >> 12U));
        out[1] = static_cast<char>(0x80U | ((point >> 6U) & 0x3fU));
        out[2] = static_cast<char>(0x80U | (point & 0x3fU));
        size_ += 3;
    } else {
        out[0] = static_cast<char>(0xf0U | (point >> 18U));
        out[1] = static_cast<char>(0x80U | ((point >> 12U) & 0x3fU));
        out[2] = static_cast<char>(0x80U | ((point >> 6U) & 0x3fU));
        out[3] = static_cast<char>(0x80U | (point & 0x3fU));
        size_ += 4;
    }
}

void text_decoder::give_wide() noexcept
{
    const std::size_t size = size_;
    size_ = 0;
    if (size != 0) {
        sink_.text(wide_, size);
    }
}

} // namespace hdstamp
