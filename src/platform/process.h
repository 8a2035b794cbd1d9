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
// Closes the pipe and waits; returns the child's exit code (or -1 when it did not exit normally).
int finishChild(ChildProcess& child);
// True when an executable of that name is on PATH.
bool findOnPath(const std::string& name);
