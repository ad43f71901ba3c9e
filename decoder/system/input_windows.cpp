// Reading on Windows, whose file names are UTF-16.
#include "hdstamp/system.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <new>

#include <io.h>
#include <windows.h>

namespace hdstamp {

std::FILE* open_input(const char* name) noexcept
{
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (size <= 0) {
        errno = ENOENT; // no UTF-8 name, so no file of that name
        return nullptr;
    }
    const std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[static_cast<unsigned>(size)]);
    if (!wide) {
        errno = ENOMEM;
        return nullptr;
    }
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.get(), size);
    return _wfopen(wide.get(), L"rb");
}

long read_some(std::FILE* in, char* buffer, std::size_t size) noexcept
{
    const unsigned most = size < INT_MAX ? static_cast<unsigned>(size) : unsigned{INT_MAX};
    return _read(_fileno(in), buffer, most);
}

} // namespace hdstamp
