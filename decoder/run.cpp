#include "hdstamp/run.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/help.h"
#include "hdstamp/list.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"
#include "hdstamp/system.h"
#include "hdstamp/verdict.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace hdstamp {

namespace {

// The options of a list's mode, which stand right after it.
constexpr std::string_view lost_zeros_option = "--lost-zeros";

// --list and --table: the codes of each file in turn, or of standard
// input.
int run_list(int count, const char* const* files, const list_options& options, std::FILE* out,
             std::FILE* err) noexcept
{
    const char* const standard_input[] = {"-"};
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

// The mode's options after --list or --table (argv[first] on), each at
// most once, up to "--" or the first other argument; then the files.
int run_mode(bool table, int argc, const char* const* argv, std::FILE* out, std::FILE* err,
             long long today) noexcept
{
    list_options options{table, today, false, same_file(out, err)};
    int at = 2;
    for (; at < argc && argv[at] != nullptr; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--") {
            ++at; // the files follow, whatever they are named
            break;
        }
        if (argument != lost_zeros_option) {
            break;
        }
        if (options.lost_zeros) {
            print_misplaced_option(err, argument);
            return 1;
        }
        options.lost_zeros = true;
    }
    return run_list(argc - at, argv + at, options, out, err);
}

// Whether a mode's option stands among the arguments after a code, where
// it has no place.
bool mode_option_after(int argc, const char* const* argv, int code_at) noexcept
{
    for (int i = code_at + 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::string_view(argv[i]) == lost_zeros_option) {
            return true;
        }
    }
    return false;
}

// The argument as a code: its report, with warnings after it (not on top
// of it in a terminal, nor ahead of it in a file that holds both).
int run_code(const code_reading& reading, std::FILE* out, std::FILE* err, long long today) noexcept
{
    const verdict v = decide_code(reading, {today, false});
    const origin argument{{}, 0};
    if (v.why != refusal::none) {
        print_refusal(err, argument, v);
        return 1;
    }
    const code_fields& f = v.fields;
    print_report(out, v.code, f.week_field, f.day_field,
                 decide_date(f.year_field, f.week_field, f.day_field));
    if (has_warnings(argument, v)) {
        if (same_file(out, err)) {
            std::fflush(out);
        }
        print_warnings(err, argument, v);
    }
    return 0;
}

} // namespace

int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err, long long today) noexcept
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        print_usage(out);
        return 1;
    }
    const code_reading reading = read_code(argv[1]);
    const std::string_view option = reading.code;
    if (reading.why == refusal::option && option == "--") {
        if (argc < 3 || argv[2] == nullptr) {
            print_usage(out);
            return 1;
        }
        if (mode_option_after(argc, argv, 2)) {
            print_misplaced_option(err, lost_zeros_option);
            return 1;
        }
        return run_code(read_operand(argv[2]), out, err, today);
    }
    if (reading.why != refusal::option) {
        if (mode_option_after(argc, argv, 1)) {
            print_misplaced_option(err, lost_zeros_option);
            return 1;
        }
        return run_code(reading, out, err, today);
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
        return run_mode(option == "--table", argc, argv, out, err, today);
    }
    if (option == lost_zeros_option) {
        print_misplaced_option(err, option);
        return 1;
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
    return run(argc, argv, stdout, stderr, today_from_clock());
}

} // namespace hdstamp
