// From a list's bytes to its text: UTF-8 as it comes, or UTF-16 after its
// byte-order mark read into UTF-8, with what is no text of its encoding
// marked where it stands; and a spreadsheet program's own file, which is
// no text, told by its first bytes.
#ifndef HDSTAMP_TEXT_H
#define HDSTAMP_TEXT_H

#include <cstddef>

namespace hdstamp {

// What in an input cannot be text of its encoding.
enum class text_flaw {
    none,
    lone_surrogate, // UTF-16 with half of a surrogate pair
    odd_last_byte,  // UTF-16 that ends with half of a code unit
};

// What an input is, as far as its first bytes have told.
enum class input_form {
    undecided, // too few bytes yet
    utf8,      // text (with its byte-order mark, or none)
    utf16le,   // text after UTF-16's byte-order mark
    utf16be,
    zip,  // a zip archive, as xlsx, xlsm and ods files are
    ole2, // an OLE2 compound file, as xls files are
};

// Where the text goes as it is decoded.
class text_sink {
public:
    // The next piece of text, UTF-8 where the input is UTF-16, the input's
    // own bytes otherwise.
    virtual void text(const char* at, std::size_t size) noexcept = 0;
    // The text that comes next stands where the input was no text of its
    // encoding: what was given before ends before it.
    virtual void flaw(text_flaw flaw) noexcept = 0;

protected:
    text_sink() = default;
    text_sink(const text_sink&) = default;
    text_sink& operator=(const text_sink&) = default;
    ~text_sink() = default;
};

// The room a text_decoder needs for the UTF-8 of a piece of up to size
// bytes: a UTF-16 code unit takes three bytes at most, a pair four.
constexpr std::size_t text_room(std::size_t size) noexcept
{
    return size / 2 * 3 + 8;
}

// Decodes an input's bytes as they come, in pieces of any size. A UTF-8
// byte-order mark at its start is dropped; after a UTF-16 one, each code
// unit is read into UTF-8, half of a surrogate pair, or a last byte without
// its pair, becoming U+FFFD after a flaw. An input that begins as a zip
// archive or an OLE2 file gives no text at all. The form is known at the
// first byte that no byte-order mark or signature begins with, so text
// still streams.
class text_decoder {
public:
    // wide: text_room bytes for the largest piece fed.
    text_decoder(text_sink& sink, char* wide) noexcept : sink_(sink), wide_(wide) {}

    void feed(const char* at, std::size_t size) noexcept;
    // The end of the input.
    void finish() noexcept;

    [[nodiscard]] input_form form() const noexcept { return form_; }
    // A spreadsheet program's own file: none of it is text.
    [[nodiscard]] bool not_text() const noexcept
    {
        return form_ == input_form::zip || form_ == input_form::ole2;
    }

private:
    void decide(bool at_end) noexcept;
    void give_head() noexcept;
    void feed_utf16(const char* at, const char* end) noexcept;
    void put_unit(unsigned unit) noexcept;
    void put_flaw(text_flaw flaw) noexcept;
    void put_point(unsigned point) noexcept;
    void give_wide() noexcept;

    text_sink& sink_;
    char* wide_;
    std::size_t size_ = 0; // of the UTF-8 text in wide_
    input_form form_ = input_form::undecided;
    char head_[8] = {};
    std::size_t head_size_ = 0; // [0, 8]: the bytes that decide the form
    bool odd_ = false;          // first_ holds a code unit's first byte
    unsigned first_ = 0;
    unsigned high_ = 0; // a high surrogate waiting for its pair, or 0
};

} // namespace hdstamp

#endif // HDSTAMP_TEXT_H
