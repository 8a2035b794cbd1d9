/*
 * Decides whether two path strings refer to one file: existing files are compared by device and
 * inode, and names not on disk by their last part and then their folders, with the same inode
 * test.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace {

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

struct FolderAndName {
    std::string folder, name;
};

// "d/e/f" -> {"d/e/", "f"}, "f" -> {".", "f"}.
FolderAndName splitLast(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    const bool hasA = stat(a.c_str(), &sa) == 0, hasB = stat(b.c_str(), &sb) == 0;
    // If either path exists, both must, with the same device and inode; one existing and one not
    // never match.
    if (hasA || hasB) return hasA && hasB && sameInode(sa, sb);
    const FolderAndName pa = splitLast(a), pb = splitLast(b);
    if (pa.name != pb.name) return false;
    if (stat(pa.folder.c_str(), &sa) == 0 && stat(pb.folder.c_str(), &sb) == 0) return sameInode(sa, sb);
    return pa.folder == pb.folder;  // no such folder: the write fails anyway, the spelling decides
}
