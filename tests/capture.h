// Collects what a routine writes to a FILE* into a string.
#ifndef HDSTAMP_TESTS_CAPTURE_H
#define HDSTAMP_TESTS_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Lets a test compare, as a string, what a routine prints: either through a FILE* it is handed, or
// through the process's own standard output, whose descriptor is swapped for a temporary file and
// then restored.
template <typename Write> std::string capture(Write write)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        throw std::runtime_error("open_memstream failed");
    }
    write(stream);
    // Closing flushes the stream and settles buffer and size, so both are read only after it.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Collects what a routine writes to standard output itself.
template <typename Write> std::string capture_stdout(Write write)
{
    std::FILE* file = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    if (file == nullptr || saved < 0) {
        throw std::runtime_error("cannot redirect standard output");
    }
    // Text buffered earlier must leave before the swap, or it would land in the file.
    std::fflush(stdout);
    dup2(fileno(file), STDOUT_FILENO);
    write();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

#endif // HDSTAMP_TESTS_CAPTURE_H
