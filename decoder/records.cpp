// Text to records, for a list of codes: each line is a record. A line that
// lies whole in the text given is handed on where it stands; only one
// that spans two pieces of text is put together.
#include "hdstamp/records.h"

#include <cstring>

namespace hdstamp {

void line_reader::text(const char* at, std::size_t size) noexcept
{
    const char* const end = at + size;
    while (at < end) {
        const auto* newline =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* const stop = newline != nullptr ? newline : end;
        const auto piece = static_cast<std::size_t>(stop - at);
        if (newline != nullptr && !begun_ && piece <= most_) {
            // The whole line is here: nothing to keep.
            ++number_;
            sink_.take({{at, piece}, number_, text_flaw::none, false, false, no_separator, {}});
        } else {
            keep(at, piece);
            if (newline == nullptr) {
                break;
            }
            end_line();
        }
        at = stop + 1;
    }
}

void line_reader::keep(const char* piece, std::size_t size) noexcept
{
    if (length_ <= most_) {
        // One byte past the most is kept, to know the line is overlong.
        const std::size_t room = most_ + 1 - length_;
        std::memcpy(line_ + length_, piece, size < room ? size : room);
    }
    length_ += size; // never near SIZE_MAX: it counts bytes read
    begun_ = true;
}

void line_reader::flaw(text_flaw flaw) noexcept
{
    flaw_ = flaw_ == text_flaw::none ? flaw : flaw_;
    begun_ = true;
}

void line_reader::end_line() noexcept
{
    ++number_;
    const bool overlong = length_ > most_;
    const std::size_t kept = overlong ? most_ + 1 : length_;
    const text_flaw flaw = flaw_;
    length_ = 0;
    begun_ = false;
    flaw_ = text_flaw::none;
    sink_.take({{line_, kept}, number_, flaw, overlong, false, no_separator, {}});
}

void line_reader::finish() noexcept
{
    if (begun_) {
        end_line(); // the last line, without its line end
    }
}

} // namespace hdstamp
