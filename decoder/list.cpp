// A list's way through its stages: bytes to text, text to records, each
// record to its code field and its verdict, the verdict to its lines, and
// after the input what its codes say of the column.
#include "hdstamp/list.h"

#include "hdstamp/field.h"
#include "hdstamp/lines.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/records.h"
#include "hdstamp/rooms.h"
#include "hdstamp/rows.h"
#include "hdstamp/system.h"
#include "hdstamp/text.h"
#include "hdstamp/verdict.h"

#include <cerrno>
#include <cstring>

namespace hdstamp {

namespace {

// Each record of one input, decided and written as it ends.
class list_reader final : public record_sink {
public:
    list_reader(std::string_view name, std::FILE* out, std::FILE* err, const list_options& options,
                reading_rooms& room) noexcept
        : name_(name), out_(out), err_(err), options_(options),
          fields_(options.column_number, options.column_name, room.cell),
          counts_(options.lost_zeros), lines_(out),
          line_reader_(*this, room.record, max_line_length),
          row_reader_(*this, room.record, room.replay, room.flaws, max_line_length),
          cell_(room.cell), sheet_(options.column_number != 0 || !options.column_name.empty())
    {
        row_reader_.want(options.column_number);
    }

    // The reader of this input's records, chosen once: its lines, or a
    // sheet's rows.
    [[nodiscard]] record_reader& records() noexcept
    {
        return sheet_ ? static_cast<record_reader&>(row_reader_) : line_reader_;
    }

    void take(const record& r) noexcept override
    {
        if (done()) {
            return;
        }
        code_field field{};
        const field_kind kind = fields_.read(r, field);
        const origin from{name_, r.number, fields_.column()};
        switch (kind) {
        case field_kind::code:
            tell(decide_field(field, {options_.today, options_.lost_zeros}), from);
            break;
        case field_kind::before_header:
            ++blank_before_header_; // said with the header, where it names the column
            break;
        case field_kind::header:
            row_reader_.want(fields_.column());
            if (options_.table) {
                for (; blank_before_header_ != 0; --blank_before_header_) {
                    add_blank_line(lines_);
                }
                add_header_line(lines_, field.typed);
                hold();
            }
            break;
        case field_kind::header_refused:
            stop_with([&] {
                print_header_refusal(err_, from, decide_field(field, {options_.today, false}));
            });
            break;
        case field_kind::no_column:
            stop_with([&] {
                print_no_column(err_, name_, options_.column_name, r.text, r.separator, cell_);
            });
            break;
        }
    }

    // Nothing more of the input is wanted: its header failed, or out
    // refused a write.
    [[nodiscard]] bool done() const noexcept { return stopped_ || write_failed_; }
    [[nodiscard]] bool refused() const noexcept { return refused_; }
    [[nodiscard]] int write_cause() const noexcept { return write_cause_; }

    // Writes the lines held: before a wait for input, before a message,
    // and at the end; a failed write's reason is kept while it is errno.
    void write_lines() noexcept
    {
        errno = 0;
        lines_.write();
        check_output();
    }

    // What goes to err follows the lines before it on out where both are
    // one file, so that it keeps the input's order. False where that
    // flush failed: the write error is said instead.
    bool before_message() noexcept
    {
        write_lines();
        return !write_failed_ && (!options_.shared_output || std::fflush(out_) == 0);
    }

    // After the input's last record: what its codes say of the column.
    void summarize() noexcept
    {
        if (counts_.summary() != column_summary::none && before_message()) {
            print_column_summary(err_, name_, counts_);
        }
    }

private:
    // Writes what is said of a record's verdict.
    void tell(const verdict& v, const origin& from) noexcept
    {
        if (v.why == refusal::none && v.code.empty()) {
            if (options_.table) {
                add_table_line(lines_, v, from.column); // a blank record
                hold();
            }
            return;
        }
        refused_ = refused_ || v.why != refusal::none;
        counts_.count(v);
        if (options_.table) {
            add_table_line(lines_, v, from.column);
            hold();
        } else if (v.why != refusal::none) {
            if (before_message()) {
                print_refusal(err_, from, v);
            }
        } else {
            add_list_line(lines_, v);
            hold();
            if (has_warnings(from, v) && before_message()) {
                print_warnings(err_, from, v);
            }
        }
    }

    // The lines are held for one write of many; a long one went out in
    // pieces as it was put together.
    void hold() noexcept
    {
        if (lines_.size() > text_line::capacity / 2) {
            write_lines();
        } else {
            check_output();
        }
    }

    // Says on err why the input is read no further.
    template <typename Say> void stop_with(Say&& say) noexcept
    {
        refused_ = true;
        if (before_message()) {
            say();
        }
        stopped_ = true;
    }

    void check_output() noexcept
    {
        if (std::ferror(out_) != 0 && !write_failed_) {
            write_cause_ = errno; // the reason, while it is still the write's
            write_failed_ = true;
        }
    }

    std::string_view name_;
    std::FILE* out_;
    std::FILE* err_;
    list_options options_;
    field_reader fields_;
    column_counts counts_;
    text_line lines_;
    line_reader line_reader_;
    row_reader row_reader_;
    char* cell_; // of a sheet: a quoted cell put together
    bool sheet_; // the input is a sheet
    unsigned long long blank_before_header_ = 0;
    bool stopped_ = false;      // its header failed
    bool write_failed_ = false; // out refused a write
    bool refused_ = false;
    int write_cause_ = 0;
};

} // namespace

reading_rooms& rooms_for_an_input() noexcept
{
    static reading_rooms room;
    std::memset(room.flaws, 0, sizeof room.flaws); // an input stopped early leaves some
    return room;
}

list_outcome decode_list(std::FILE* in, std::string_view name, std::FILE* out, std::FILE* err,
                         const list_options& options, int* write_cause) noexcept
{
    *write_cause = 0;
    reading_rooms& room = rooms_for_an_input();
    list_reader reader(name, out, err, options, room);
    record_reader& records = reader.records();
    text_decoder decoder(records, room.wide);
    bool read_failed = false;
    int read_cause = 0;
    for (;;) {
        // What is answered goes out before the next wait for input, so a
        // program that writes a code and waits for its date gets it.
        reader.write_lines();
        errno = 0;
        if (std::ferror(out) == 0 && std::fflush(out) != 0) {
            *write_cause = errno;
            return list_outcome::write_failed;
        }
        if (reader.done() || decoder.not_text()) {
            break;
        }
        errno = 0;
        const long got = read_some(in, room.chunk, chunk_size);
        if (got <= 0) {
            read_failed = got < 0;
            read_cause = errno;
            decoder.finish();
            records.finish();
            break;
        }
        decoder.feed(room.chunk, static_cast<std::size_t>(got));
    }
    reader.write_lines();
    if (std::ferror(out) != 0) {
        *write_cause = reader.write_cause();
        return list_outcome::write_failed;
    }
    if (decoder.not_text()) {
        if (reader.before_message()) {
            print_not_text(err, name, decoder.form());
        }
        return list_outcome::some_refused;
    }
    reader.summarize();
    if (read_failed) {
        print_file_error(err, name, read_cause);
        return list_outcome::some_refused;
    }
    return reader.refused() ? list_outcome::some_refused : list_outcome::all_dated;
}

} // namespace hdstamp
