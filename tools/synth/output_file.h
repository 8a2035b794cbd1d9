// The outputs synth is asked to write, checked before anything is rendered: a render that ends in
// an error it could have given at once wastes the render. Only what can be known beforehand is
// checked (the format the name asks for, the folder it goes in); a disk that fills up is found by
// the write.
#pragma once
#include <string>

namespace synth {

enum class AudioFormat { ogg, wav };

// The format a name asks for by its extension, ".ogg" or ".wav" in any case. An existing pipe or
// device (/dev/stdout) has no name to go by and takes `unnamed`. Empty on success, else what to write
// instead, naming the extensions.
std::string formatOfName(const std::string& path, AudioFormat unnamed, AudioFormat& format);

// The name can take a new file: it is not a folder, and its folder exists and takes new files (a pipe
// or device is written in place and needs neither). Empty when so, else the reason, naming the path.
std::string checkWritable(const std::string& path);

}  // namespace synth
