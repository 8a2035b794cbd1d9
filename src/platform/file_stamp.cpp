/*
 * Builds a FileStamp from stat(2), with the modification time in nanoseconds; a failed stat gives
 * the default stamp, whose exists is false.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

FileStamp fileStamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, static_cast<int64_t>(st.st_size),
            static_cast<uint64_t>(st.st_ino)};
}
