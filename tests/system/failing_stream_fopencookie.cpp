// Failing streams from glibc's fopencookie.
#include "../failing_stream.h"

#include <cerrno>

// Makes a write-only stream on which every write fails; its callbacks take their errno values and
// the close result from *failure, which must outlive the stream.
std::FILE* failing_stream(Failure* failure)
{
    cookie_io_functions_t io{};
    io.write = [](void* f, const char*, std::size_t) -> ssize_t {
        if (static_cast<Failure*>(f)->write_errno != 0) {
            errno = static_cast<Failure*>(f)->write_errno;
        }
        return -1;
    };
    io.close = [](void* f) {
        // Independent of close_fails, so a close that succeeds can still leave a stray errno.
        if (static_cast<Failure*>(f)->close_errno != 0) {
            errno = static_cast<Failure*>(f)->close_errno;
        }
        return static_cast<Failure*>(f)->close_fails ? -1 : 0;
    };
    return fopencookie(failure, "w", io);
}
