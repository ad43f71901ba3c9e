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

// A list's lines on out, held for one write of many, and written before
// each wait for input and each message on err: where out and err are one
// file, out is flushed too, so that it keeps the input's order. The first
// failed write's reason is kept while it is errno.
class list_output {
public:
    list_output(std::FILE* out, bool shared) noexcept : out_(out), shared_(shared), lines_(out) {}

    [[nodiscard]] text_line& lines() noexcept { return lines_; }
    // After lines were added: many are held, a long one went out in
    // pieces as it was put together.
    void hold() noexcept
    {
        if (lines_.size() > text_line::capacity / 2) {
            write();
        } else {
            check();
        }
    }
    void write() noexcept
    {
        errno = 0;
        lines_.write();
        check();
    }
    // False where out failed, so that the write error is said instead.
    [[nodiscard]] bool before_message() noexcept
    {
        write();
        return !failed_ && (!shared_ || std::fflush(out_) == 0);
    }
    [[nodiscard]] bool failed() const noexcept { return failed_; }
    [[nodiscard]] int cause() const noexcept { return cause_; }

private:
    void check() noexcept
    {
        if (std::ferror(out_) != 0 && !failed_) {
            cause_ = errno;
            failed_ = true;
        }
    }

    std::FILE* out_;
    bool shared_;
    text_line lines_;
    bool failed_ = false;
    int cause_ = 0;
};

// Each record of one input, decided and written as it ends.
class list_reader final : public record_sink {
public:
    list_reader(std::string_view name, std::FILE* out, std::FILE* err, const list_options& options,
                reading_rooms& room) noexcept
        : name_(name), err_(err), options_(options),
          fields_(options.column_number, options.column_name, room.cell),
          counts_(options.lost_zeros), output_(out, options.shared_output),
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
                    add_blank_line(output_.lines());
                }
                add_header_line(output_.lines(), field.typed);
                output_.hold();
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
    [[nodiscard]] bool done() const noexcept { return stopped_ || output_.failed(); }
    [[nodiscard]] bool refused() const noexcept { return refused_; }
    [[nodiscard]] list_output& output() noexcept { return output_; }

    // After the input's last record: what its codes say of the column.
    void summarize() noexcept
    {
        if (counts_.summary() != column_summary::none && output_.before_message()) {
            print_column_summary(err_, name_, counts_);
        }
    }

private:
    // Writes what is said of a record's verdict.
    void tell(const verdict& v, const origin& from) noexcept
    {
        text_line& lines = output_.lines();
        if (v.why == refusal::none && v.code.empty()) {
            if (options_.table) {
                add_table_line(lines, v, from.column); // a blank record
                output_.hold();
            }
            return;
        }
        refused_ = refused_ || v.why != refusal::none;
        counts_.count(v);
        if (options_.table) {
            add_table_line(lines, v, from.column);
            output_.hold();
        } else if (v.why != refusal::none) {
            if (output_.before_message()) {
                print_refusal(err_, from, v);
            }
        } else {
            add_list_line(lines, v);
            output_.hold();
            if (has_warnings(from, v) && output_.before_message()) {
                print_warnings(err_, from, v);
            }
        }
    }

    // Says on err why the input is read no further.
    template <typename Say> void stop_with(Say&& say) noexcept
    {
        refused_ = true;
        if (output_.before_message()) {
            say();
        }
        stopped_ = true;
    }

    std::string_view name_;
    std::FILE* err_;
    list_options options_;
    field_reader fields_;
    column_counts counts_;
    list_output output_;
    line_reader line_reader_;
    row_reader row_reader_;
    char* cell_; // of a sheet: a quoted cell put together
    bool sheet_; // the input is a sheet
    unsigned long long blank_before_header_ = 0;
    bool stopped_ = false; // its header failed
    bool refused_ = false;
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
        reader.output().write();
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
    reader.output().write();
    if (std::ferror(out) != 0) {
        *write_cause = reader.output().cause();
        return list_outcome::write_failed;
    }
    if (decoder.not_text()) {
        if (reader.output().before_message()) {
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
