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

// As gnulib's close_stream: the error flag says whether anything was lost,
// and errno says why only when fclose itself failed.
int close_output(std::FILE* out, std::FILE* err) noexcept
{
    const bool earlier_error = std::ferror(out) != 0;
    errno = 0;
    const bool close_error = std::fclose(out) != 0;
    if (!earlier_error && !close_error) {
        return 0;
    }
    print_write_error(err, close_error ? errno : 0);
    return 1;
}

} // namespace hdstamp
