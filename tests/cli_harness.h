// Runs the built program as a user runs it and collects standard output,
// standard error and the exit status.
//
// HDSTAMP_TEST_EXE names another build of the program to test, and
// HDSTAMP_TEST_RUNNER a program to start it with (an emulator: wine,
// qemu-aarch64), whose own lines on standard error are then left out.
// HDSTAMP_TEST_CRLF=1 expects every line to end in "\r\n", as text mode
// writes them on Windows.
#ifndef HDSTAMP_TESTS_CLI_HARNESS_H
#define HDSTAMP_TESTS_CLI_HARNESS_H

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cli {

inline std::string env_or(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

inline bool crlf()
{
    return env_or("HDSTAMP_TEST_CRLF", "0") == "1";
}

inline bool emulated()
{
    return !env_or("HDSTAMP_TEST_RUNNER", "").empty();
}

// The text as the program writes it on this platform.
inline std::string lines(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n' && crlf()) {
            result += '\r';
        }
        result += c;
    }
    return result;
}

// Where the program's standard output goes: a file; a device that is
// always full; nowhere (the descriptor closed); a descriptor open only for
// reading, which refuses every write.
enum class Stdout { file, full_device, closed, read_only };

struct Outcome {
    std::string out;
    std::string err;     // without an emulator's own lines
    std::string raw_err; // as written, for the message of a failing test
    int status = -1;     // exit status, or -1 when killed by a signal
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = env_or("TMPDIR", "/tmp") + "/hdstamp-cli-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempDir()
    {
        std::remove((path_ + "/out").c_str());
        std::remove((path_ + "/err").c_str());
        rmdir(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Whether line is one Wine writes about itself rather
// than one of the program's: "wine: ...", "wineserver: ..." or a debug
// channel's "0024:err:module:..." and "fixme:...". The program's own lines
// all begin "hdstamp: ".
inline bool wine_line(std::string_view line)
{
    for (std::string_view prefix : {"wine: ", "wineserver: ", "wine client error"}) {
        if (line.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    std::size_t at = 0;
    while (at < line.size() && at < 4 && std::isxdigit(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    if (at == 4 && at < line.size() && line[at] == ':') {
        ++at; // a thread id: "0024:"
    } else {
        at = 0;
    }
    for (std::string_view channel : {"err:", "fixme:", "warn:", "trace:"}) {
        if (line.substr(at, channel.size()) == channel) {
            return true;
        }
    }
    return false;
}

// Standard error without Wine's own lines, which Wine may add under load
// whatever the program does. The program's status and standard output are
// never filtered, so a crash of the program still fails.
inline std::string without_wine_lines(const std::string& err)
{
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string_view line(err.data() + start, end - start);
        if (!wine_line(line)) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// Runs the program with args after its name.
inline Outcome hdstamp(const std::vector<std::string>& args, Stdout where = Stdout::file)
{
    const TempDir dir;
    const std::string out_path = dir.path() + "/out";
    const std::string err_path = dir.path() + "/err";

    std::vector<std::string> words;
    const std::string runner = env_or("HDSTAMP_TEST_RUNNER", "");
    if (!runner.empty()) {
        words.push_back(runner);
    }
    words.push_back(env_or("HDSTAMP_TEST_EXE", HDSTAMP_EXE));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    switch (where) {
    case Stdout::file:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case Stdout::full_device:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Stdout::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    case Stdout::read_only:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_RDONLY, 0);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + words[0]);
    }
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    Outcome run;
    run.out = slurp(out_path);
    run.raw_err = slurp(err_path);
    run.err = emulated() ? without_wine_lines(run.raw_err) : run.raw_err;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

} // namespace cli

#endif // HDSTAMP_TESTS_CLI_HARNESS_H
