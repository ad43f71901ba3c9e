// Reading on POSIX systems, WASI among them.
#include "hdstamp/system.h"

#include <cerrno>

#include <unistd.h>

namespace hdstamp {

std::FILE* open_input(const char* name) noexcept
{
    return std::fopen(name, "rb");
}

long read_some(std::FILE* in, char* buffer, std::size_t size) noexcept
{
    for (;;) {
        const ssize_t got = read(fileno(in), buffer, size);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

} // namespace hdstamp
