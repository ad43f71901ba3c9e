// A stream whose writes fail, as a full disk or a failing device makes
// them, for the tests of what the program does then. Made with the C
// library's custom streams where it has them (tests/system/, one source
// for each, which the build takes from what the C library offers).
#ifndef HDSTAMP_TESTS_FAILING_STREAM_H
#define HDSTAMP_TESTS_FAILING_STREAM_H

#include <cstdio>

// How a stream's writes fail: with errno write_errno, as a full disk
// (ENOSPC) does, or leaving errno alone for 0, as some failing devices do.
// Its close sets errno to close_errno where that is not 0, and succeeds (as
// the C library may while setting errno) unless close_fails.
struct Failure {
    int write_errno;
    int close_errno;
    bool close_fails = false;
};

// A stream that fails as failure says (which must outlive it), or null
// where the C library makes no custom streams.
std::FILE* failing_stream(Failure* failure);

#endif // HDSTAMP_TESTS_FAILING_STREAM_H
