// The least a program can do to answer a list through stdio: read each
// line and write it back with a tab and a fixed date. hdstamp --list is
// measured against it.
#include <cstdio>
#include <cstring>

int main()
{
    static char line[1 << 17];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        std::fputs(line, stdout);
        std::fputs("\t2004-08-16\n", stdout);
    }
    return 0;
}
