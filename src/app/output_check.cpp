#include "app/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The directory a file of that name is written in, where its temporary name goes too.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool refuse(std::string& error, const char* option, const std::string& message) {
    error = std::string(option) + ": " + message;
    return false;
}

// `directory` exists, is a directory and takes new files.
bool checkDirectory(const char* option, const std::string& directory, std::string& error) {
    struct stat st;
    if (stat(directory.c_str(), &st) != 0) {
        const int err = errno;
        const std::string why = err == ENOENT ? " does not exist" : std::string(": ") + std::strerror(err);
        return refuse(error, option, "the directory " + directory + why);
    }
    if (!S_ISDIR(st.st_mode)) return refuse(error, option, directory + " is not a directory");
    if (access(directory.c_str(), W_OK | X_OK) != 0) {
        const int err = errno;
        return refuse(error, option, "cannot write into the directory " + directory + ": " + std::strerror(err));
    }
    return true;
}

bool checkFile(const char* option, const std::string& path, bool regularOnly, std::string& error) {
    if (path.empty()) return refuse(error, option, "give a file name");
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return refuse(error, option, path + " is a directory; give a file name");
        // A pipe or device is written in place: only a new or regular file needs the directory.
        if (!S_ISREG(st.st_mode)) {
            if (!regularOnly) return true;
            return refuse(error, option, path + " exists and is not a regular file; give a new file name");
        }
    }
    return checkDirectory(option, directoryOf(path), error);
}

// A directory for the numbered frames: one that exists, or a path where one can be made.
bool checkFrameDirectory(const std::string& dir, std::string& error) {
    if (dir.empty()) return refuse(error, "--render", "give a directory for the frames");
    std::string existing = dir;
    struct stat st;
    while (stat(existing.c_str(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT && err != ENOTDIR) return refuse(error, "--render", existing + ": " + std::strerror(err));
        const std::string up = directoryOf(existing);
        if (up == existing) break;
        existing = up;
    }
    if (existing == dir && !S_ISDIR(st.st_mode))
        return refuse(error, "--render", dir + " exists and is not a directory; give a directory for the frames");
    return checkDirectory("--render", existing, error);
}

}  // namespace

bool checkOutput(const Options& o, std::string& error) {
    switch (o.mode) {
        case MODE_RENDER_FRAME: return checkFile("--render", o.renderOut, false, error);
        case MODE_RENDER_RANGE: return checkFrameDirectory(o.renderOut, error);
        case MODE_CONTACT_SHEET: return checkFile("--contact-sheet", o.contactSheetOut, false, error);
        case MODE_VIDEO: return checkFile("--video", o.videoOut, true, error);
        default: return true;  // --dump-show checks its directory before it writes anything
    }
}
