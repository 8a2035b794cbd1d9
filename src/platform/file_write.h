// Writing whole files so that a failure never passes for success and never leaves a half-written
// file under the requested name.
#pragma once
#include <cstddef>
#include <string>

// Writes `size` bytes to `path`. A new or regular file is written under a temporary name in the
// same folder and renamed over `path` once every byte is on disk, so the old file survives a failed
// write; an existing device or pipe (/dev/stdout) is written in place. False with a message naming
// the path and the reason (disk full, no permission, a folder in the way).
bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

// A name in the same folder as `path` for output that is renamed into place when complete.
std::string temporaryNameBeside(const std::string& path);
