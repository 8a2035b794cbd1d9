/*
 * Decides, before rendering, which audio format a path asks for and whether a new file can be made
 * under it. formatOfName matches the name's end against the extension table regardless of case,
 * and falls back to the caller's format only for an existing pipe or device. checkWritable lets
 * such pipes and devices through, refuses folders, and otherwise needs the folder that folderOf
 * derives from the path to exist, be a folder and accept writes and lookups.
 */
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace synth {

namespace {

struct FormatName {
    const char* extension;
    AudioFormat format;
};
constexpr FormatName formatNames[] = {{".ogg", AudioFormat::ogg}, {".wav", AudioFormat::wav}};

// Only `text` is lowered, so every `end` must be written in lowercase; the cast to unsigned char
// keeps tolower defined for bytes above 127.
bool endsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - end.size() + i]);
        if (std::tolower(c) != end[i]) return false;
    }
    return true;
}

// A pipe or a device: written in place, with no name of its own to judge.
bool isPipeOrDevice(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The folder a file of that name is written in, where its temporary name goes too.
std::string folderOf(const std::string& path) {
    // Examples: "out.ogg" gives ".", "/x.ogg" gives "/" and "a/b/c.wav" gives "a/b".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string formatOfName(const std::string& path, AudioFormat unnamed, AudioFormat& format) {
    for (const FormatName& f : formatNames) {
        if (!endsWithNoCase(path, f.extension)) continue;
        format = f.format;
        return {};
    }
    if (isPipeOrDevice(path)) {
        format = unnamed;
        return {};
    }
    return "the name ends in neither .ogg (Ogg Vorbis) nor .wav (WAV), which choose the format";
}

std::string checkWritable(const std::string& path) {
    struct stat st;
    // A regular file that already exists is judged by its folder like a new one.
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "cannot write " + path + ": it is a folder";
        if (!S_ISREG(st.st_mode)) return {};
    }
    const std::string folder = folderOf(path);
    if (stat(folder.c_str(), &st) != 0) {
        // errno is saved before building the message, since the string work may change it.
        const int err = errno;
        return "cannot write " + path + ": the folder " + folder +
               (err == ENOENT ? " does not exist" : std::string(" cannot be reached: ") + std::strerror(err));
    }
    if (!S_ISDIR(st.st_mode)) return "cannot write " + path + ": " + folder + " is not a folder";
    // Write permission lets the folder take a new entry, and search permission lets it be reached.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        const int err = errno;
        return "cannot write " + path + ": the folder " + folder + " takes no new files: " + std::strerror(err);
    }
    return {};
}

}  // namespace synth
