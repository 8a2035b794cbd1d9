// Writing whole files so that a failure never passes for success and never leaves a half-written
// file under the requested name. Every write and the close are checked. An interrupt (Ctrl-C,
// SIGTERM; see platform/interrupt.h) that stops a write or an open blocked on a pipe ends it as a
// failure; the caller tells the two apart by os::interruptSignal().
#pragma once
#include <cstddef>
#include <string>

// Writes `size` bytes to `path`. A new or regular file is written under a temporary name in the
// same folder and renamed over `path` once every byte is on disk, so the old file survives a failed
// write; an existing device or pipe (/dev/stdout) is written in place. False with a message naming
// the path and the reason (disk full, no permission, a folder in the way).
bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

// Creates (or truncates) `path` and writes `size` bytes to it, for output that the caller renames
// into place itself once all of it is written; a file it could not finish is removed. Returns 0, or
// the errno value of what failed.
int writeNewFile(const std::string& path, const void* data, size_t size);

// A name in the same folder as `path` for output that is renamed into place when complete.
std::string temporaryNameBeside(const std::string& path);
