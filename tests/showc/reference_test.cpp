// The language reference: every row of the engine's name tables has its note, and `showc reference`
// finds entries by name whatever the case and names close ones for a name it does not know.
#include <gtest/gtest.h>

#include <string>

#include "content/showlang/show_reference.h"
#include "platform/run_program.h"

namespace {

TEST(Reference, EveryEngineRowHasItsNote) {
    std::string all;
    for (const std::string& gap : showlang::referenceGaps()) all += gap + "\n";
    EXPECT_EQ(all, "");
}

run_program::Outcome showcReference(const std::string& name) { return run_program::run({"showc", {"reference", name}}); }

TEST(Reference, ShowcFindsEntriesByNameAnyCase) {
    ASSERT_TRUE(build_folder::has("showc"));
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
        SCOPED_TRACE(c.asked);
        const run_program::Outcome r = showcReference(c.asked);
        EXPECT_EQ(r.exitCode, 0) << c.asked << ": " << r.err;
        EXPECT_EQ(r.out.rfind(c.heading, 0), 0u) << c.asked << ": " << r.out;
        EXPECT_NE(r.out.find(c.detail), std::string::npos) << c.asked << ": " << r.out;
        EXPECT_EQ(r.out.find("\n### "), std::string::npos) << c.asked << " printed more than one entry";
    }

    const run_program::Outcome unknown = showcReference("BlurHorz");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("no entry named 'BlurHorz'"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("did you mean BlurHor"), std::string::npos) << unknown.err;

    const run_program::Outcome nothingClose = showcReference("Xyzzyplugh");
    EXPECT_EQ(nothingClose.exitCode, 2);
    EXPECT_EQ(nothingClose.err, "showc reference: no entry named 'Xyzzyplugh'\n");
}

}  // namespace
