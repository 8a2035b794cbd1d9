// The language reference: every row of the engine's name tables has its note, and `showc reference`
// finds entries by name whatever the case and names close ones for a name it does not know.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/showlang/show_reference.h"

namespace fs = std::filesystem;

namespace {

TEST(Reference, EveryEngineRowHasItsNote) {
    std::string all;
    for (const std::string& gap : showlang::referenceGaps()) all += gap + "\n";
    EXPECT_EQ(all, "");
}

struct ShowcRun {
    int exit = -1;
    std::string out, err;
};

std::string slurp(const fs::path& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

ShowcRun showcReference(const std::string& name) {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    const fs::path showc = fs::absolute(dir ? dir : ".") / "showc";
    const fs::path out = fs::temp_directory_path() / ("showc-reference-out-" + std::to_string(getpid()) + ".txt");
    const fs::path err = fs::temp_directory_path() / ("showc-reference-err-" + std::to_string(getpid()) + ".txt");
    const std::string command =
        "'" + showc.string() + "' reference '" + name + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    ShowcRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
}

TEST(Reference, ShowcFindsEntriesByNameAnyCase) {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    if (!fs::exists(fs::absolute(dir ? dir : ".") / "showc")) GTEST_SKIP() << "no showc in the build directory";
    struct Case {
        const char* asked;
        const char* heading;   // the entry printed
        const char* detail;    // a line of it that comes from the notes
    };
    const Case cases[] = {
        {"TxtOut", "### TxtOut\n", "`advance` (0-255, pixels"},
        {"txtout", "### TxtOut\n", "`x` (0-255, texture space"},
        {"ANIMSPEED", "### AnimSpeed\n", "at 256u a sine cycle lasts 2048 ms"},
        {"shape_fog", "### SHAPE_FOG\n", "sizeX x camera scale / 3"},
        {"SldObj", "### SldObj\n", "Timeline command 4, with a duration"},
        {"back-open", "### back-open\n", "Normal mode 4"},
    };
    for (const Case& c : cases) {
        const ShowcRun r = showcReference(c.asked);
        EXPECT_EQ(r.exit, 0) << c.asked << ": " << r.err;
        EXPECT_EQ(r.out.rfind(c.heading, 0), 0u) << c.asked << ": " << r.out;
        EXPECT_NE(r.out.find(c.detail), std::string::npos) << c.asked << ": " << r.out;
        EXPECT_EQ(r.out.find("\n### "), std::string::npos) << c.asked << " printed more than one entry";
    }

    const ShowcRun unknown = showcReference("BlurHorz");
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no entry named 'BlurHorz'"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("did you mean BlurHor"), std::string::npos) << unknown.err;

    const ShowcRun nothingClose = showcReference("Xyzzyplugh");
    EXPECT_EQ(nothingClose.exit, 2);
    EXPECT_EQ(nothingClose.err, "showc reference: no entry named 'Xyzzyplugh'\n");
}

}  // namespace
