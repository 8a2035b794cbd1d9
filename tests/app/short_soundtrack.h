// A soundtrack far shorter than the show: one bar of a sawtooth and the song's tail, about 2.2 s,
// rendered by the build's synth once per test program (a few milliseconds).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace short_soundtrack {

inline std::filesystem::path buildDir() {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    return std::filesystem::absolute(dir ? dir : ".");
}

// Its length: one bar at the show's tempo and synth's default tail, as ov_time_total reads it.
constexpr double SECONDS = 2.22;

// A folder of the test program's own, removed when the program ends.
struct ScratchFolder {
    std::filesystem::path dir;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The Ogg file's path; empty when the build has no synth or it failed (the reason is printed).
inline std::string path() {
    namespace fs = std::filesystem;
    static const ScratchFolder folder{fs::temp_directory_path() / ("vortelle-short-soundtrack-" + std::to_string(::getpid()))};
    static const std::string rendered = [] {
        const fs::path synth = buildDir() / "synth";
        if (!fs::exists(synth)) return std::string();
        const fs::path& dir = folder.dir;
        fs::create_directories(dir);
        std::ofstream(dir / "short.song") << "bars 1\ninstrument lead\n  wave saw\nend\npattern a\n  lead A4 -*7 C5 -*7\n"
                                             "end\narrange\n  0 a\nend\n";
        const std::string command = "'" + synth.string() + "' render '" + (dir / "short.song").string() + "' -o '" +
                                    (dir / "short.ogg").string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "synth could not render the short soundtrack: " << command;
            return std::string();
        }
        return (dir / "short.ogg").string();
    }();
    return rendered;
}

}  // namespace short_soundtrack
