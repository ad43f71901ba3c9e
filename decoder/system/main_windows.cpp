// hdstamp: decodes a Seagate manufacture date code into a calendar date.
// Windows gives the command line as UTF-16, which is read here into the
// UTF-8 that the rest of the program reads (the narrow arguments would be
// in the system's code page, where a no-break space is no UTF-8).
// Standard input is read as a file is, in binary mode: in the C runtime's
// text mode a byte 0x1A (a Ctrl+Z, and half of a UTF-16 U+041A) would end
// it there, and the program reads CR LF line ends itself.
#include "hdstamp/run.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

#include <windows.h>

int wmain(int argc, wchar_t** wide_argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    std::vector<std::string> arguments;
    std::vector<const char*> argv;
    for (int i = 0; i < argc; ++i) {
        const wchar_t* wide = wide_argv[i];
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        std::string argument(size > 0 ? static_cast<std::size_t>(size) : 1U, '\0');
        if (size > 0) {
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, argument.data(), size, nullptr, nullptr);
        }
        argument.resize(argument.size() - 1); // the terminating NUL
        arguments.push_back(std::move(argument));
    }
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    return hdstamp::run_program(argc, argv.data());
}
