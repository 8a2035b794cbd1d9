// A soundtrack far shorter than the show: one bar of a sawtooth and the song's tail, about 2.2 s,
// rendered by the build's synth once per test program (a few milliseconds).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/run_program.h"

namespace short_soundtrack {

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

// The Ogg file's path; empty, with a failure that says why, when the build has no synth or it failed.
inline std::string path() {
    namespace fs = std::filesystem;
    static const ScratchFolder folder{fs::temp_directory_path() / ("vortelle-short-soundtrack-" + std::to_string(::getpid()))};
    static const std::string rendered = [] {
        if (!build_folder::has("synth")) {
            ADD_FAILURE() << build_folder::has("synth").message();
            return std::string();
        }
        const fs::path& dir = folder.dir;
        fs::create_directories(dir);
        std::ofstream(dir / "short.song") << "bars 1\ninstrument lead\n  wave saw\nend\npattern a\n  lead A4 -*7 C5 -*7\n"
                                             "end\narrange\n  0 a\nend\n";
        const run_program::Outcome r =
            run_program::run({"synth", {"render", (dir / "short.song").string(), "-o", (dir / "short.ogg").string()}});
        if (r.exitCode != 0) {
            ADD_FAILURE() << "synth could not render the short soundtrack: " << r.err;
            return std::string();
        }
        return (dir / "short.ogg").string();
    }();
    return rendered;
}

}  // namespace short_soundtrack
