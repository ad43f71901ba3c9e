// --header, a short way through the first stages: bytes to text, text to a
// sheet's rows, up to its header row, whose cells are printed.
#include "hdstamp/header.h"

#include "hdstamp/field.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/rows.h"
#include "hdstamp/system.h"
#include "hdstamp/text.h"
#include "hdstamp/verdict.h"

#include <cerrno>
#include <memory>
#include <new>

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

constexpr std::size_t chunk_size = 65536;

} // namespace

int print_header(std::FILE* in, std::string_view name, std::FILE* out, std::FILE* err) noexcept
{
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunk_size]);
    const std::unique_ptr<char[]> wide(new (std::nothrow) char[text_room(chunk_size)]);
    const std::unique_ptr<char[]> row(new (std::nothrow) char[max_line_length + 1]);
    const std::unique_ptr<char[]> replay(new (std::nothrow) char[max_line_length + 1]);
    const std::unique_ptr<char[]> cell(new (std::nothrow) char[max_line_length + 1]);
    const std::unique_ptr<unsigned char[]> flaws(
        new (std::nothrow) unsigned char[flaw_room(max_line_length)]());
    if (!chunk || !wide || !row || !replay || !cell || !flaws) {
        print_file_error(err, name, ENOMEM);
        return 1;
    }
    header_sink header(name, out, err, cell.get());
    row_reader rows(header, row.get(), replay.get(), flaws.get(), max_line_length);
    text_decoder decoder(rows, wide.get());
    while (!header.found() && !decoder.not_text()) {
        errno = 0;
        const long got = read_some(in, chunk.get(), chunk_size);
        if (got < 0) {
            print_file_error(err, name, errno);
            return 1;
        }
        if (got == 0) {
            decoder.finish();
            rows.finish();
            break;
        }
        decoder.feed(chunk.get(), static_cast<std::size_t>(got));
    }
    if (decoder.not_text()) {
        print_not_text(err, name, decoder.form());
        return 1;
    }
    return header.refused() ? 1 : 0;
}

} // namespace hdstamp
