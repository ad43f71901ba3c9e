// The program's entry: from the argument vector to the exit status,
// through one code's report, a list, a sheet's header, the help or the
// version.
#include "hdstamp/run.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/header.h"
#include "hdstamp/help.h"
#include "hdstamp/list.h"
#include "hdstamp/messages.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"
#include "hdstamp/system.h"
#include "hdstamp/verdict.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace hdstamp {

namespace {

// The options of a list's mode, which stand right after it.
constexpr std::string_view lost_zeros_option = "--lost-zeros";
constexpr std::string_view column_option = "--column";

bool is_mode_option(std::string_view argument) noexcept
{
    return argument == lost_zeros_option || argument == column_option;
}

// The number --column gives, from 1, or 0 where its value is a header's
// name (not digits alone). Digits past any row's cells count as
// SIZE_MAX: no row has that cell.
std::size_t column_number(std::string_view value) noexcept
{
    if (value.empty() || first_non_digit(value) != value.size()) {
        return 0;
    }
    std::size_t number = 0;
    for (const char digit : value) {
        const auto more = static_cast<std::size_t>(digit - '0');
        number = number > (SIZE_MAX - more) / 10 ? SIZE_MAX : number * 10 + more;
    }
    return number;
}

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

// Whether value can follow --column: a number from 1, or a name.
bool names_a_column(const char* value) noexcept
{
    if (value == nullptr || *value == '\0') {
        return false;
    }
    const std::string_view text = value;
    return first_non_digit(text) != text.size() || column_number(text) != 0;
}

// The mode's options after --list or --table (argv[2] on), each at most
// once and in any order, up to "--" or the first other argument; then the
// files. False, with the line that says so, for an option given twice or
// without its value.
bool read_mode_options(int argc, const char* const* argv, int& at, list_options& options,
                       std::FILE* err) noexcept
{
    bool column = false;
    for (; at < argc && argv[at] != nullptr; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--") {
            ++at; // the files follow, whatever they are named
            return true;
        }
        if (!is_mode_option(argument)) {
            return true;
        }
        const bool again = argument == lost_zeros_option ? options.lost_zeros : column;
        const bool valueless =
            argument == column_option && !names_a_column(at + 1 < argc ? argv[at + 1] : nullptr);
        if (again || valueless) {
            print_misplaced_option(err, argument);
            return false;
        }
        if (argument == lost_zeros_option) {
            options.lost_zeros = true;
            continue;
        }
        column = true;
        const std::string_view value = argv[++at];
        options.column_number = column_number(value);
        options.column_name = options.column_number == 0 ? value : std::string_view();
    }
    return true;
}

int run_mode(bool table, int argc, const char* const* argv, std::FILE* out, std::FILE* err,
             long long today) noexcept
{
    list_options options{table, today, false, same_file(out, err)};
    int at = 2;
    if (!read_mode_options(argc, argv, at, options, err)) {
        return 1;
    }
    return run_list(argc - at, argv + at, options, out, err);
}

// --header [--] [FILE]: the header row's cells of FILE or standard input.
int run_header(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept
{
    int at = 2;
    if (at < argc && argv[at] != nullptr && std::string_view(argv[at]) == "--") {
        ++at;
    }
    const bool named = at < argc && argv[at] != nullptr && std::string_view(argv[at]) != "-";
    std::FILE* in = named ? open_input(argv[at]) : stdin;
    const std::string_view name = named ? std::string_view(argv[at]) : "standard input";
    if (in == nullptr) {
        print_file_error(err, name, errno);
        return 1;
    }
    const int status = print_header(in, name, out, err);
    if (named) {
        std::fclose(in);
    }
    return status;
}

// The first of a mode's options among the arguments after a code, where
// it has no place; empty where there is none.
std::string_view mode_option_after(int argc, const char* const* argv, int code_at) noexcept
{
    for (int i = code_at + 1; i < argc && argv[i] != nullptr; ++i) {
        if (is_mode_option(argv[i])) {
            return argv[i];
        }
    }
    return {};
}

// The argument as a code: its report, with warnings after it (not on top
// of it in a terminal, nor ahead of it in a file that holds both).
int run_code(const code_reading& reading, std::FILE* out, std::FILE* err, long long today) noexcept
{
    const verdict v = decide_code(reading, {today, false});
    const origin argument{{}, 0, 0};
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
        if (const std::string_view misplaced = mode_option_after(argc, argv, 2);
            !misplaced.empty()) {
            print_misplaced_option(err, misplaced);
            return 1;
        }
        return run_code(read_operand(argv[2]), out, err, today);
    }
    if (reading.why != refusal::option) {
        if (const std::string_view misplaced = mode_option_after(argc, argv, 1);
            !misplaced.empty()) {
            print_misplaced_option(err, misplaced);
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
    if (option == "--header") {
        return run_header(argc, argv, out, err);
    }
    if (is_mode_option(option)) {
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

int run_program(int argc, const char* const* argv) noexcept
{
    // Standard output leaves in pieces of 64 KiB: a list's answer is a
    // million lines, and a write of the system costs most where it is a
    // call out of WebAssembly. A list's answer still goes out before each
    // wait for input, and before each message where both streams are one.
    static char buffer[std::size_t{1} << 16U];
    static_cast<void>(std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer));
    const int status = run(argc, argv, stdout, stderr, today_from_clock());
    // Output lost at the final flush turns the status into a failure.
    return close_output(stdout, stderr) != 0 ? 1 : status;
}

} // namespace hdstamp
