#include "hdstamp/run.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/list.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"
#include "hdstamp/system.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace hdstamp {

namespace {

// --list and --table: the codes of each file in turn, or of standard
// input.
int run_list(int count, const char* const* files, const list_options& options, std::FILE* out,
             std::FILE* err) noexcept
{
    const char* const standard_input[] = {"-"};
    if (count >= 1 && files != nullptr && files[0] != nullptr &&
        std::string_view(files[0]) == "--") {
        --count; // the files follow, whatever they are named
        ++files;
    }
    if (count < 1 || files == nullptr || files[0] == nullptr) {
        count = 1;
        files = standard_input;
    }
    int status = 0;
    for (int i = 0; i < count && files[i] != nullptr; ++i) {
        const std::string_view file = files[i];
        const bool from_stdin = file == "-";
        std::FILE* in = from_stdin ? stdin : open_input(files[i]);
        if (in == nullptr) {
            print_file_error(err, file, errno);
            status = 1;
            continue;
        }
        int write_cause = 0;
        const list_outcome outcome =
            decode_list(in, from_stdin ? "standard input" : file, out, err, options, &write_cause);
        if (!from_stdin) {
            std::fclose(in);
        }
        if (outcome == list_outcome::write_failed) {
            // Said here, with its reason, which is gone by the time the
            // output is closed; the error flag is cleared so that the close
            // says nothing more about the output already given up (the C
            // library drops what a failed write held).
            print_write_error(err, write_cause);
            std::clearerr(out);
            return 1;
        }
        if (outcome == list_outcome::some_refused) {
            status = 1;
        }
    }
    return status;
}

// The argument as a code: its report, with warnings after it (not on top
// of it in a terminal, nor ahead of it in a file that holds both).
int run_code(const code_reading& reading, std::FILE* out, std::FILE* err) noexcept
{
    if (reading.why != refusal::none) {
        print_refusal(err, reading.code, reading.why);
        return 1;
    }
    const code_fields& f = reading.fields;
    print_report(out, reading.code, f.week_field, f.day_field,
                 decide_date(f.year_field, f.week_field, f.day_field));
    const bool not_digits = first_non_digit(reading.code) < reading.code.size();
    const exact_date date = decide_exact_date(f.year_field, f.week_field, f.day_field);
    const date_to_come judged = judge_to_come(reading.code, date, today_from_clock());
    if (not_digits || judged.to_come) {
        std::fflush(out);
    }
    if (not_digits) {
        print_not_digits_warning(err, reading.code);
    }
    if (judged.to_come) {
        print_to_come_warning(err, reading.code, date, judged);
    }
    return 0;
}

} // namespace

int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        print_usage(out);
        return 1;
    }
    const code_reading reading = read_code(argv[1]);
    if (reading.why != refusal::option) {
        return run_code(reading, out, err);
    }
    const std::string_view option = reading.code;
    if (option == "--") {
        if (argc < 3 || argv[2] == nullptr) {
            print_usage(out);
            return 1;
        }
        return run_code(read_operand(argv[2]), out, err);
    }
    if (option == "--help" || option == "-h") {
        print_help(out);
        return 0;
    }
    if (option == "--version") {
        print_version(out);
        return 0;
    }
    if (option == "--list" || option == "--table") {
        const list_options options{option == "--table", today_from_clock()};
        return run_list(argc - 2, argv + 2, options, out, err);
    }
    print_unknown_option(err, option);
    return 1;
}

// As gnulib's close_stream: the error flag says whether anything was lost
// before, and errno says why only when the final flush or the close itself
// failed. A close that fails with EBADF after a flush with nothing left to
// write lost nothing: standard output was closed all along (`>&-`) and the
// program wrote nothing to it, as when it refuses a code.
int close_output(std::FILE* out, std::FILE* err) noexcept
{
    const bool earlier_error = std::ferror(out) != 0;
    errno = 0;
    const bool flush_error = std::fflush(out) != 0;
    const int flush_cause = errno;
    errno = 0;
    const bool close_error = std::fclose(out) != 0;
    const int close_cause = errno;
    const bool lost = earlier_error || flush_error || (close_error && close_cause != EBADF);
    if (!lost) {
        return 0;
    }
    print_write_error(err, flush_error ? flush_cause : close_error ? close_cause : 0);
    return 1;
}

namespace {

// Runs after every other exit handler has written, so that output lost at
// the final flush still turns the exit status into a failure.
void close_stdout() noexcept
{
    if (close_output(stdout, stderr) != 0) {
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int run_program(int argc, const char* const* argv) noexcept
{
    std::atexit(close_stdout);
    return run(argc, argv, stdout, stderr);
}

} // namespace hdstamp
