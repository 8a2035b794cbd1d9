// Reading a whole input file: stored tables, show sources, fonts, songs. Only regular files are read
// (symbolic links are followed first), and never more than the caller's limit, so a directory, a
// device such as /dev/zero or a pipe is refused with a message instead of reading as empty or
// forever. Every reader of content goes through here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileRead {
    Ok,
    Missing,  // nothing of that name (or a dangling link)
    Refused,  // exists but is not a readable regular file, or is larger than the limit
};

struct FileLimit {
    size_t maxBytes;
    const char* what;  // what the file holds, for the message: "a timeline", "a show source"
};

// Reads `path` into `bytes`. On anything but Ok, `bytes` is empty and `error` names the path and the
// problem: "P is a directory", "P is not a regular file", "P is larger than N bytes, the most a
// timeline can be", "cannot open P: <reason>".
FileRead readRegularFile(const std::string& path, const FileLimit& limit, std::vector<uint8_t>& bytes,
                         std::string& error);
FileRead readRegularFile(const std::string& path, const FileLimit& limit, std::string& text, std::string& error);
// The same checks without reading, for a file another program will read (the soundtrack ffmpeg
// muxes): Ok when `path` is a regular file within the limit; otherwise `error` as above.
FileRead checkRegularFile(const std::string& path, const FileLimit& limit, std::string& error);
