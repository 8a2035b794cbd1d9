// Whether two paths name one file, so that a program can refuse to write its output over its input.
#pragma once
#include <string>

// Files that exist are compared by device and inode (links followed), so "a", "./a", a symbolic
// link to a and a hard link to it all match. A name not yet on disk is the same as another such
// name when both end in the same last part inside the same folder (compared the same way).
bool sameFile(const std::string& a, const std::string& b);
