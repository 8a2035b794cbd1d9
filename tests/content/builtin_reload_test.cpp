// The built-in show's source reloaded after an edit: its programs do not start from one another's
// leftovers, so an edited program is the only one painted again.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "reload_fixture.h"

namespace {

TEST_F(ReloadTest, TheBuiltInShowPaintsAgainOnlyTheEditedProgram) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(VORTELLE_SOURCE_DIR) / "content/show")) {
        std::ifstream in(entry.path(), std::ios::binary);
        files["show/" + entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    startFresh();
    play();
    edit("show/materials.show", "material em_fill diffuse=0.2,0.25,0.6", "material em_fill diffuse=0.3,0.25,0.6");
    edit("show/tex_emergence.show", "AddNse strength=14", "AddNse strength=15");  // em_skin, slot 4
    ASSERT_TRUE(reload());
    EXPECT_EQ(showReload.report.regenerated, std::vector<uint8_t>{4});
    EXPECT_TRUE(showReload.report.cleared.empty());
    const EngineState reloaded = EngineState::read();
    EXPECT_TRUE(sameState(freshState(), reloaded));
}

}  // namespace
