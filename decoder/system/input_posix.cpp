// Reading on POSIX systems, WASI among them.
#include "hdstamp/system.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace hdstamp {

std::FILE* open_input(const char* name) noexcept
{
    return std::fopen(name, "rb");
}

// Reads the descriptor itself, past the stream's buffer, so stdio reads on the same stream must
// not be mixed in; 0 is the end of input.
long read_some(std::FILE* in, char* buffer, std::size_t size) noexcept
{
    for (;;) {
        const ssize_t got = read(fileno(in), buffer, size);
        // Interrupted by a signal before any byte came: read again.
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

bool same_file(std::FILE* a, std::FILE* b) noexcept
{
    struct stat first {};
    struct stat second {};
    const int a_fd = fileno(a);
    const int b_fd = fileno(b);
    if (a_fd < 0 || b_fd < 0 || fstat(a_fd, &first) != 0 || fstat(b_fd, &second) != 0) {
        // When in doubt, yes: run_code then merely flushes once more.
        return true;
    }
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace hdstamp
