#include "hdstamp/run.h"

#include "hdstamp/decide_date.h"
#include "hdstamp/read_code.h"
#include "hdstamp/report.h"

#include <cerrno>

namespace hdstamp {

int run(int argc, const char* const* argv, std::FILE* out, std::FILE* err) noexcept
{
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        print_usage(out);
        return 1;
    }
    const char* code = argv[1];
    int year_field = 0;
    int week_field = 0;
    int day_field = 0;
    if (cut_code(code, &year_field, &week_field, &day_field) != 0) {
        print_refusal(err, code);
        return 1;
    }
    print_report(out, code, week_field, day_field, decide_date(year_field, week_field, day_field));
    return 0;
}

int close_output(std::FILE* out, std::FILE* err) noexcept
{
    errno = 0;
    const bool earlier_error = std::ferror(out) != 0;
    const bool close_error = std::fclose(out) != 0;
    if (!earlier_error && !close_error) {
        return 0;
    }
    print_write_error(err, errno);
    return 1;
}

} // namespace hdstamp
