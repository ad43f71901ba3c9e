// Runs the built program as a user runs it and collects standard output,
// standard error and the exit status.
//
// HDSTAMP_TEST_COMMAND names a file that says how to run another build of
// the program, as a cross build writes it: the line end that build writes
// ("lf", or "crlf" where text mode ends every line in "\r\n"), then the
// words that start it, one a line: its emulator's (a program and its
// arguments), then the program's path. An emulator passes the program's
// standard streams and exit status through and keeps its own messages out.
#ifndef HDSTAMP_TESTS_CLI_HARNESS_H
#define HDSTAMP_TESTS_CLI_HARNESS_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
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

struct Command {
    bool crlf = false;
    std::vector<std::string> words; // the emulator's, then the program
};

// How to start the program under test: this build's own, or the one
// HDSTAMP_TEST_COMMAND describes.
inline const Command& command()
{
    static const Command described = [] {
        Command c;
        const std::string file = env_or("HDSTAMP_TEST_COMMAND", "");
        if (file.empty()) {
            c.words.emplace_back(HDSTAMP_EXE);
            return c;
        }
        std::ifstream in(file);
        std::string line_end;
        if (!std::getline(in, line_end) || (line_end != "lf" && line_end != "crlf")) {
            throw std::runtime_error(file + ": no line end on its first line");
        }
        c.crlf = line_end == "crlf";
        for (std::string word; std::getline(in, word);) {
            c.words.push_back(word);
        }
        if (c.words.empty()) {
            throw std::runtime_error(file + ": no program");
        }
        return c;
    }();
    return described;
}

inline bool crlf()
{
    return command().crlf;
}

// Whether an emulator starts the program: the program then shares its
// process with the emulator's own files and descriptors.
inline bool emulated()
{
    return command().words.size() > 1;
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

// Where standard output goes: a file of its own, /dev/full, nowhere, a
// descriptor open only for reading, or the file that standard error goes
// to as well (Outcome::out then holds both, as `2>&1` gives them).
enum class Stdout { file, full_device, closed, read_only, with_stderr };

struct Outcome {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when killed by a signal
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

// A file in the temporary folder holding text, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& text)
    {
        path_ = env_or("TMPDIR", "/tmp") + "/hdstamp-list-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            throw std::runtime_error("mkstemp failed");
        }
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
            if (wrote <= 0) {
                close(fd);
                throw std::runtime_error("cannot write " + path_);
            }
            done += static_cast<std::size_t>(wrote);
        }
        close(fd);
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The words that start the program with args after its name, after the
// words of before (a program that starts it, such as a shell).
inline std::vector<std::string> command_line(const std::vector<std::string>& args,
                                             const std::vector<std::string>& before = {})
{
    std::vector<std::string> words = before;
    words.insert(words.end(), command().words.begin(), command().words.end());
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// The argument vector of words, for posix_spawn: pointers into words, then
// a null pointer.
inline std::vector<char*> argv_of(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Runs the program with args after its name, its standard input read from
// the file input, started through the words of before where there are any.
inline Outcome hdstamp(const std::vector<std::string>& args, Stdout where = Stdout::file,
                       const std::string& input = "/dev/null",
                       const std::vector<std::string>& before = {})
{
    const TempDir dir;
    const std::string out_path = dir.path() + "/out";
    const std::string err_path = dir.path() + "/err";

    std::vector<std::string> words = command_line(args, before);
    std::vector<char*> argv = argv_of(words);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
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
    case Stdout::with_stderr:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    }
    if (where == Stdout::with_stderr) {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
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
    run.err = slurp(err_path);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

// The program running with pipes for its standard input and output, for
// a conversation: write a line, read the answer, and only then write more.
class Conversation {
public:
    explicit Conversation(const std::vector<std::string>& args)
    {
        int to_child[2];
        int from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> words = command_line(args);
        std::vector<char*> argv = argv_of(words);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        // The child keeps no other end of either pipe: a process it leaves
        // running (an emulator's server) would hold the answer open.
        posix_spawn_file_actions_addclose(&actions, to_child[0]);
        posix_spawn_file_actions_addclose(&actions, from_child[1]);
        posix_spawn_file_actions_addclose(&actions, to_child[1]);
        posix_spawn_file_actions_addclose(&actions, from_child[0]);
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        in_ = to_child[1];
        out_ = from_child[0];
        if (spawned != 0) {
            throw std::runtime_error("cannot start " + words[0]);
        }
    }
    ~Conversation()
    {
        close_input();
        if (out_ >= 0) {
            close(out_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int ignored = 0;
            while (waitpid(pid_, &ignored, 0) < 0 && errno == EINTR) {
            }
        }
    }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    void write_text(std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t wrote = write(in_, text.data(), text.size());
            if (wrote <= 0) {
                throw std::runtime_error("cannot write to the program");
            }
            text.remove_prefix(static_cast<std::size_t>(wrote));
        }
    }

    // What the program writes up to and with its next line end, or what
    // it wrote before bound_ms ran out with no line end: only a program
    // that holds its answer back waits that long.
    std::string read_line(int bound_ms)
    {
        std::string line;
        while (line.empty() || line.back() != '\n') {
            pollfd ready{out_, POLLIN, 0};
            const int polled = poll(&ready, 1, bound_ms);
            if (polled < 0 && errno == EINTR) {
                continue;
            }
            if (polled <= 0) {
                break;
            }
            char c = 0;
            if (read(out_, &c, 1) != 1) {
                break;
            }
            line += c;
        }
        return line;
    }

    void close_input()
    {
        if (in_ >= 0) {
            close(in_);
            in_ = -1;
        }
    }

    // The exit status once the input is closed and the output read to its end.
    int finish()
    {
        close_input();
        char buffer[256];
        while (read(out_, buffer, sizeof buffer) > 0) {
        }
        int wait_status = 0;
        while (waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }

private:
    pid_t pid_ = 0;
    int in_ = -1;
    int out_ = -1;
};

} // namespace cli

#endif // HDSTAMP_TESTS_CLI_HARNESS_H
