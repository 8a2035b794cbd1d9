// Child processes fed through a pipe: the video encoder. Arguments are passed as a vector, never
// through a shell, so no file name can change what runs.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct ChildProcess {
    int pid = -1;
    int stdinFd = -1;
};

// Starts `argv[0]` found on PATH with its standard input a pipe. False when it cannot be started.
bool spawnWithInputPipe(const std::vector<std::string>& argv, ChildProcess& child, std::string& error);
// Writes all bytes; false when the child has gone away.
bool writeToChild(ChildProcess& child, const void* data, size_t size);
// How a child ended: its exit code, or the signal that killed it.
struct ChildExit {
    bool exited = false;
    int code = 0;    // when exited
    int signal = 0;  // when killed
    bool ok() const { return exited && code == 0; }
};
// "exit code 1", "killed by signal 9".
std::string describeExit(const ChildExit& exit);
// Closes the pipe and waits for the child to end.
ChildExit finishChild(ChildProcess& child);
// Asks the child to stop (SIGTERM), closes the pipe and waits for it.
ChildExit stopChild(ChildProcess& child);
// True when an executable of that name is on PATH.
bool findOnPath(const std::string& name);
