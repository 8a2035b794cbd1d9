#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Opens without blocking, so that a FIFO with no writer is refused rather than waited on; for a
// regular file the flag changes nothing.
FileRead openRegular(const std::string& path, const FileLimit& limit, int& fd, std::string& error) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return errno == ENOENT ? FileRead::Missing : FileRead::Refused;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) error = "cannot read " + path + ": " + std::strerror(errno);
    else if (S_ISDIR(info.st_mode)) error = path + " is a directory";
    else if (!S_ISREG(info.st_mode)) error = path + " is not a regular file";
    else if (static_cast<unsigned long long>(info.st_size) > limit.maxBytes)
        error = path + " is larger than " + std::to_string(limit.maxBytes) + " bytes, the most " + limit.what + " can be";
    else return FileRead::Ok;
    ::close(fd);
    return FileRead::Refused;
}

// Reads to the end, but one byte past the limit at most: a file that grows while it is read, or one
// whose size the system does not report, still stops there.
template <class Bytes>
FileRead readAll(const std::string& path, const FileLimit& limit, Bytes& out, std::string& error) {
    out.clear();
    int fd = -1;
    const FileRead opened = openRegular(path, limit, fd, error);
    if (opened != FileRead::Ok) return opened;
    char buffer[65536];
    bool failed = false;
    while (out.size() <= limit.maxBytes) {
        const size_t want = std::min(sizeof buffer, limit.maxBytes + 1 - out.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        out.insert(out.end(), buffer, buffer + got);
    }
    const int readErrno = errno;
    ::close(fd);
    if (failed) error = "cannot read " + path + ": " + std::strerror(readErrno);
    else if (out.size() > limit.maxBytes)
        error = path + " is larger than " + std::to_string(limit.maxBytes) + " bytes, the most " + limit.what + " can be";
    else return FileRead::Ok;
    out.clear();
    return FileRead::Refused;
}

}  // namespace

FileRead readRegularFile(const std::string& path, const FileLimit& limit, std::vector<uint8_t>& bytes,
                         std::string& error) {
    return readAll(path, limit, bytes, error);
}

FileRead readRegularFile(const std::string& path, const FileLimit& limit, std::string& text, std::string& error) {
    return readAll(path, limit, text, error);
}

FileRead checkRegularFile(const std::string& path, const FileLimit& limit, std::string& error) {
    int fd = -1;
    const FileRead opened = openRegular(path, limit, fd, error);
    if (opened == FileRead::Ok) ::close(fd);
    return opened;
}
