#include "platform/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/interrupt.h"

namespace {

bool fail(std::string& error, const std::string& path, int err) {
    error = "cannot write " + path + ": " + std::strerror(err);
    return false;
}

// A call that a signal cut short is made again, unless that signal was an interrupt: a write into
// a pipe nobody reads, or the open of one nobody opened, would otherwise never let Ctrl-C through.
bool retry(ssize_t result) { return result < 0 && errno == EINTR && !os::interruptSignal(); }

int openForWriting(const std::string& path, int flags) {
    int fd;
    do {
        fd = open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
    } while (retry(fd));
    return fd;
}

// write(2) until done; close(2) reports the delayed errors of some file systems and devices.
bool writeAllAndClose(int fd, const void* data, size_t size, int& err) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (retry(n)) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            close(fd);
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    if (close(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

}  // namespace

std::string temporaryNameBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".partial-" + std::to_string(getpid());
}

int writeNewFile(const std::string& path, const void* data, size_t size) {
    const int fd = openForWriting(path, O_CREAT | O_TRUNC);
    if (fd < 0) return errno;
    int err = 0;
    if (writeAllAndClose(fd, data, size, err)) return 0;
    unlink(path.c_str());
    return err;
}

bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(error, path, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            const int fd = openForWriting(path, O_TRUNC);
            int err = 0;
            if (fd < 0 || !writeAllAndClose(fd, data, size, err)) return fail(error, path, fd < 0 ? errno : err);
            return true;
        }
    }
    const std::string temp = temporaryNameBeside(path);
    int err = writeNewFile(temp, data, size);
    if (err == 0) {
        if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
        err = errno;
        unlink(temp.c_str());
    }
    return fail(error, path, err);
}
