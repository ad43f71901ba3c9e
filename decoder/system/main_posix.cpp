// hdstamp: decodes a Seagate manufacture date code into a calendar date.
#include "hdstamp/run.h"

int main(int argc, char** argv)
{
    return hdstamp::run_program(argc, argv);
}
