// When a file last changed, for noticing that an author saved it: compared, never read as a time.
#pragma once
#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    int64_t bytes = 0;
    uint64_t inode = 0;      // an editor that saves by renaming a new file over the old one changes it
    bool operator==(const FileStamp&) const = default;
};

// The stamp of `path` (links followed); a missing or unreadable path has exists false.
FileStamp fileStamp(const std::string& path);
