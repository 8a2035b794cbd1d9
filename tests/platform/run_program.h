// Runs one of our programs from a test as a user would: a child process with its own working
// directory, environment and file size limit, its output kept, optionally interrupted by a signal,
// and killed if it has not ended after a minute.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/build_folder.h"

namespace run_program {

struct Run {
    std::string program;                // a program of the build folder ("vortelle") or a path
    std::vector<std::string> args = {};
    std::filesystem::path cwd = {};     // empty: the build folder
    std::vector<std::pair<std::string, std::string>> env = {};  // an empty value unsets the variable
    const char* signalWhenSeen = nullptr;  // send `signal` once the output holds this
    int signalAfterMs = -1;                // or this long after the start
    int signal = 0;
    rlim_t fileSizeLimit = RLIM_INFINITY;  // a write past it fails with EFBIG, as on a full disk
    int timeoutSeconds = 60;
};

struct Outcome {
    int exitCode = -1;  // -1 when the program did not exit by itself (a signal, the timeout)
    std::string out, err;
    std::string output() const { return out + err; }
};

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Words of a command line as the shell splits them: spaces separate, single quotes keep a word
// whole. Lets a table of cases write a run as the user types it.
inline std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
    return out;
}

[[noreturn]] inline void startChild(const Run& r, const std::string& exe, const std::filesystem::path& outFile,
                                    const std::filesystem::path& errFile) {
    const std::filesystem::path cwd = r.cwd.empty() ? build_folder::path() : r.cwd;
    if (chdir(cwd.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : r.env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr)) _exit(127);
    const rlimit limit{r.fileSizeLimit, r.fileSizeLimit};
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : r.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
}

inline Outcome run(const Run& r) {
    namespace fs = std::filesystem;
    static std::atomic<int> runs{0};
    const fs::path logs = fs::temp_directory_path() / ("vortelle-run-" + std::to_string(getpid()));
    fs::create_directories(logs);
    const std::string n = std::to_string(runs++);
    const fs::path outFile = logs / (n + ".out"), errFile = logs / (n + ".err");
    const std::string exe = r.program.find('/') == std::string::npos ? build_folder::file(r.program).string() : r.program;
    const pid_t pid = fork();
    if (pid == 0) startChild(r, exe, outFile, errFile);
    Outcome o;
    if (pid < 0) return o;
    bool signalled = false;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(r.timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        const bool seen = r.signalWhenSeen && (readWhole(errFile) + readWhole(outFile)).find(r.signalWhenSeen) != std::string::npos;
        const bool due = r.signalAfterMs >= 0 && now > started + std::chrono::milliseconds(r.signalAfterMs);
        if (!signalled && (seen || due)) {
            kill(pid, r.signal);
            signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readWhole(outFile);
    o.err = readWhole(errFile);
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
    fs::remove(logs, ec);  // only once empty
    return o;
}

}  // namespace run_program
