// Reading on Windows, whose file names are UTF-16.
#include "hdstamp/system.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include <io.h>
#include <windows.h>

namespace hdstamp {

std::FILE* open_input(const char* name) noexcept
{
    // The length -1 makes the size count the ending NUL, so the second call leaves a terminated
    // name; 0 means it failed.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (size <= 0) {
        // Set by hand, as the conversion reports through GetLastError while run_list and
        // run_header print errno.
        errno = ENOENT; // no UTF-8 name, so no file of that name
        return nullptr;
    }
    // A throwing new would end the program here, the function being noexcept.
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
    // _read returns an int, so no more than INT_MAX is asked for; a larger size just gets a
    // shorter read.
    const unsigned most = size < INT_MAX ? static_cast<unsigned>(size) : unsigned{INT_MAX};
    return _read(_fileno(in), buffer, most);
}

namespace {

// The file behind a C runtime stream, or null where it has none.
HANDLE handle_of(std::FILE* stream) noexcept
{
    const int fd = _fileno(stream);
    // _get_osfhandle gives -1 for a bad descriptor and -2 for a standard stream tied to no file.
    const intptr_t handle = fd < 0 ? -1 : _get_osfhandle(fd);
    return handle == -1 || handle == -2 ? nullptr : reinterpret_cast<HANDLE>(handle);
}

} // namespace

bool same_file(std::FILE* a, std::FILE* b) noexcept
{
    HANDLE first = handle_of(a);
    HANDLE second = handle_of(b);
    if (first == nullptr || second == nullptr) {
        return true;
    }
    DWORD mode = 0;
    // Asked before the file information, which a console handle does not have.
    if (GetConsoleMode(first, &mode) != 0 && GetConsoleMode(second, &mode) != 0) {
        return true; // both a console
    }
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    if (GetFileInformationByHandle(first, &one) == 0 ||
        GetFileInformationByHandle(second, &other) == 0) {
        return true;
    }
    // A file index is unique only within its volume, so the serial number must match too.
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

} // namespace hdstamp
