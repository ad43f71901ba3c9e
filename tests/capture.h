// Collects what a routine writes to a FILE* into a string.
#ifndef HDSTAMP_TESTS_CAPTURE_H
#define HDSTAMP_TESTS_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

template <typename Write> std::string capture(Write write)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        throw std::runtime_error("open_memstream failed");
    }
    write(stream);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

#endif // HDSTAMP_TESTS_CAPTURE_H
