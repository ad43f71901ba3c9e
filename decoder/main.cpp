// hdstamp: decodes a Seagate manufacture date code into a calendar date.
#include "hdstamp/run.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs after every other exit handler has written, so that output lost at
// the final flush still turns the exit status into a failure.
void close_stdout() noexcept
{
    if (hdstamp::close_output(stdout, stderr) != 0) {
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(close_stdout);
    return hdstamp::run(argc, argv, stdout, stderr);
}
