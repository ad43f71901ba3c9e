// The least a program can do to print the report of 05062: start, write the
// finished bytes once, exit. hdstamp's start-up cost is measured against it.
#include "floor_report.h"

#include <unistd.h>

int main()
{
    const auto written = write(STDOUT_FILENO, report, sizeof report);
    return written == static_cast<ssize_t>(sizeof report) ? 0 : 1;
}
