// The memory reading an input takes, for one input at a time, in static
// storage: nothing is allocated, so nothing can fail to be, and memory
// stays bounded whatever an input holds.
#ifndef HDSTAMP_ROOMS_H
#define HDSTAMP_ROOMS_H

#include "hdstamp/read_code.h"
#include "hdstamp/rows.h"
#include "hdstamp/text.h"

#include <cstddef>

namespace hdstamp {

// The most of an input read at once.
inline constexpr std::size_t chunk_size = 65536;

struct reading_rooms {
    char chunk[chunk_size];                          // bytes as read
    char wide[text_room(chunk_size)];                // their text, from UTF-16
    char record[max_line_length + 1];                // a line or a row put together
    char replay[max_line_length + 1];                // what follows an unclosed quote
    char cell[max_line_length + 1];                  // a quoted cell put together
    unsigned char flaws[flaw_room(max_line_length)]; // where a row's flaws stand
};

// The rooms, ready for a new input (no flaw marked). Not to be taken again
// while an input is read.
[[nodiscard]] reading_rooms& rooms_for_an_input() noexcept;

} // namespace hdstamp

#endif // HDSTAMP_ROOMS_H
