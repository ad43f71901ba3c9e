#include "hdstamp/run.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"

#include <cerrno>
#include <optional>
#include <string_view>

namespace hdstamp {

int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        print_usage(out);
        return 1;
    }
    const std::string_view typed = argv[1];
    if (typed == "--help") {
        print_usage(out);
        return 0;
    }
    if (typed == "--version") {
        print_version(out);
        return 0;
    }
    const std::string_view code = strip_white_space(typed);
    if (code.size() < min_code_length) {
        print_refusal(err, code, refusal::too_short);
        return 1;
    }
    const std::optional<code_fields> fields = cut_code(code);
    if (!fields) {
        print_refusal(err, code, refusal::day_out_of_range);
        return 1;
    }
    print_report(out, code, fields->week_field, fields->day_field,
                 decide_date(fields->year_field, fields->week_field, fields->day_field));
    return 0;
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

} // namespace hdstamp
