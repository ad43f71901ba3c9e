// --header, a short way through the first stages: bytes to text, text to a
// sheet's rows, up to its header row, whose cells are printed.
#include "hdstamp/header.h"

#include "hdstamp/field.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/rooms.h"
#include "hdstamp/rows.h"
#include "hdstamp/system.h"
#include "hdstamp/text.h"
#include "hdstamp/verdict.h"

#include <cerrno>

namespace hdstamp {

namespace {

// Keeps the first row that is not blank, or says why it cannot be read.
class header_sink final : public record_sink {
public:
    header_sink(std::string_view name, std::FILE* out, std::FILE* err, char* room) noexcept
        : name_(name), out_(out), err_(err), room_(room)
    {
    }

    void take(const record& r) noexcept override
    {
        code_field field{};
        if (found_ || read_header_row(r, field) == field_kind::before_header) {
            return; // read already, or a blank row before it
        }
        found_ = true;
        if (field.unclosed || field.overlong || field.flaw != text_flaw::none) {
            refused_ = true;
            const verdict v = decide_field(field, {0, false});
            print_header_refusal(err_, {name_, r.number, 0}, v);
            return;
        }
        text_line line(out_);
        add_header_cells(line, r.text, r.separator, room_);
        line.write();
    }

    [[nodiscard]] bool found() const noexcept { return found_; }
    [[nodiscard]] bool refused() const noexcept { return refused_; }

private:
    std::string_view name_;
    std::FILE* out_;
    std::FILE* err_;
    char* room_;
    bool found_ = false;
    bool refused_ = false;
};

} // namespace

int print_header(std::FILE* in, std::string_view name, std::FILE* out, std::FILE* err) noexcept
{
    reading_rooms& room = rooms_for_an_input();
    header_sink header(name, out, err, room.cell);
    row_reader rows(header, room.record, room.replay, room.flaws, max_line_length);
    text_decoder decoder(rows, room.wide);
    while (!header.found() && !decoder.not_text()) {
        errno = 0;
        const long got = read_some(in, room.chunk, chunk_size);
        if (got < 0) {
            print_file_error(err, name, errno);
            return 1;
        }
        if (got == 0) {
            decoder.finish();
            rows.finish();
            break;
        }
        decoder.feed(room.chunk, static_cast<std::size_t>(got));
    }
    if (decoder.not_text()) {
        print_not_text(err, name, decoder.form());
        return 1;
    }
    return header.refused() ? 1 : 0;
}

} // namespace hdstamp
