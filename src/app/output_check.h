// The output an option names, checked before any work: a run that renders for minutes must not end
// in an error it could have given at once. Only what can be known beforehand is checked (the name is
// not a directory, the directory exists and takes new files); a disk that fills up is found by the write.
#pragma once
#include <string>

#include "app/command_line.h"

// The output of `options.mode`: --render OUT.png, --contact-sheet OUT.png and --video OUT.mp4 name a
// file, in an existing directory we may write in, that is not a directory (--video: a new or regular
// file, since the finished video is renamed over it; the others also write into a pipe or device in
// place); --render DIR names a directory or a path one can be created at. False with the reason in
// `error`, naming the option and the path.
bool checkOutput(const Options& options, std::string& error);
