// hdstamp: decodes a Seagate manufacture date code into a calendar date.
#include "hdstamp/report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Standard output is buffered, so a full disk or a closed descriptor often
// shows only when the buffer is flushed at exit. Checking it here, after
// every other exit handler has written, makes such a loss a failure instead
// of a silent status 0.
void close_stdout() noexcept
{
    errno = 0;
    const bool earlier_error = std::ferror(stdout) != 0;
    const bool close_error = std::fclose(stdout) != 0;
    if (earlier_error || close_error) {
        const int cause = errno;
        if (cause != 0) {
            std::fprintf(stderr, "hdstamp: write error: %s\n", std::strerror(cause));
        } else {
            std::fputs("hdstamp: write error\n", stderr);
        }
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(close_stdout);
    return hdstamp::run(argc, argv, stdout, stderr);
}
