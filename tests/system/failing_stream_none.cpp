// A C library without custom streams: no failing stream, and the tests
// that need one are skipped.
#include "../failing_stream.h"

std::FILE* failing_stream(Failure* /*failure*/)
{
    return nullptr;
}
