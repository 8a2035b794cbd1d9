/*
 * Starts a child with posix_spawnp, its standard input the read end of a pipe, and keeps the write
 * end in ChildProcess. writeToChild loops until every byte is written or a write fails.
 * finishChild closes the write end, which gives the child end-of-file, then reaps it with waitpid;
 * stopChild sends SIGTERM first. After finishChild both fields of ChildProcess are -1, so a second
 * call waits for nothing. findOnPath walks PATH by hand, looking for an executable file.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Passed to the child so that it inherits this process's environment.
extern char** environ;

bool spawnWithInputPipe(const std::vector<std::string>& argv, ChildProcess& child, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    // A vanished reader must give a write error, not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the read end becomes standard input.
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The child must not hold the write end too, or its standard input would never reach
    // end-of-file after the parent closes its copy.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    // posix_spawnp takes non-const char pointers; the strings in argv outlive the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the read end closed here, the child is the pipe's only reader, so writes after it exits
    // fail with EPIPE (SIGPIPE is ignored) rather than blocking.
    close(fds[0]);
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        close(fds[1]);
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    child.pid = pid;
    child.stdinFd = fds[1];
    return true;
}

bool writeToChild(ChildProcess& child, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(child.stdinFd, p, size);
        // A write interrupted by a signal is retried; any other failure, or a zero-byte write,
        // returns false with part of the data already sent.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ChildExit finishChild(ChildProcess& child) {
    if (child.stdinFd >= 0) close(child.stdinFd);
    child.stdinFd = -1;
    ChildExit result;
    if (child.pid <= 0) return result;
    int status = 0;
    // Waiting is retried when a signal interrupts it.
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.pid = -1;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    // A child stopped with stopChild usually reports signal 15 here, unless it catches SIGTERM and
    // exits with a code.
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

ChildExit stopChild(ChildProcess& child) {
    if (child.pid > 0) kill(child.pid, SIGTERM);
    return finishChild(child);
}

std::string describeExit(const ChildExit& exit) {
    if (exit.exited) return "exit code " + std::to_string(exit.code);
    return "killed by signal " + std::to_string(exit.signal);
}

bool findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty element means the current directory: with PATH "/usr/bin::/bin", the second
        // candidate is "./" followed by the name.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}
