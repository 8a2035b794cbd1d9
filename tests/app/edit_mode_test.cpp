// The authoring mode without its window: the source opened and watched, edits made in the inspector,
// reloads after a save, all keeping the show time; and the real program under the offscreen driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/edit/edit_clock.h"
#include "app/edit/edit_reload.h"
#include "app/offscreen.h"
#include "fixture.h"
#include "platform/run_program.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

namespace {

namespace fs = std::filesystem;

// Two textures (the second, which covers every channel, is the one edits repaint), a material and a ring.
const char* SHOW = R"(texture sky size=32
  GrdVer lastR=10 lastG=14 lastB=40 firstR=120 firstG=150 firstB=200
end
texture stripes size=32
  ClrAll
  GrdVer lastR=40 lastG=10 lastB=90 firstR=255 firstG=180 firstB=60
end
material shiny diffuse=0.5,0.5,0.5
preset wide eye=0w,-3w,-6w
scene a
end
scene b
end
scene stage
  object sky SHAPE_ELLIPSOID size=20w,20w,20w texture=sky material=shiny normals=back
  object ring SHAPE_TORUS size=0.375w,0.125w,1w grid=24x12 texture=stripes material=shiny
end
at bar 0
  SetCam preset=wide
  SetScn scene=stage
end
)";

class EditModeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        dir = fs::temp_directory_path() / ("vortelle-edit-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(SHOW);
        ASSERT_TRUE(openEditSource(source().string()));
        std::string error;
        ASSERT_TRUE(startOffscreen(320, 240, gfx::Backend::Null, error)) << error;
        startEditShow();
        editClock = EditClock{};
        editClock.playing = false;
        seekEditClock(5000);
        syncDirectorToClock();
    }
    void TearDown() override {
        fs::remove_all(dir);
        ShellTest::TearDown();
    }
    fs::path source() const { return dir / "main.show"; }
    void write(const std::string& text) const { std::ofstream(source(), std::ios::binary) << text; }
    static ObjectRecord& ring() { return scene.objects[objectIndex(2, 1)]; }
    static double shownMs() { return director.showTime; }
    fs::path dir;
};

TEST_F(EditModeTest, AnInspectorEditChangesTheObjectAndSurvivesScrubbing) {
    const double before = shownMs();
    editSource.show.scenes[2].objects[1].size[0] = 40;
    applyEditedShow();
    EXPECT_EQ(ring().sizeX, 40);
    EXPECT_EQ(shownMs(), before) << "the show stays at its time";
    seekEditClock(0);
    syncDirectorToClock();
    seekEditClock(5000);
    syncDirectorToClock();
    EXPECT_EQ(ring().sizeX, 40) << "scrubbing away and back keeps the edit";
}

TEST_F(EditModeTest, ASavedChangeIsReloadedAtTheSameTimeRepaintingOnlyWhatChanged) {
    const double before = shownMs();
    std::string text = SHOW;
    text.replace(text.find("diffuse=0.5,0.5,0.5"), 19, "diffuse=1.0,0.5,0.5");
    write(text);
    reloadEditSource();
    EXPECT_FALSE(editSource.lastBuildFailed);
    EXPECT_FLOAT_EQ(scene.materials[0].Diffuse.r, 1.0f);
    EXPECT_EQ(editSource.texturesRepainted, 0) << "a material colour paints no texture";
    EXPECT_EQ(shownMs(), before);
    text.replace(text.find("firstR=255"), 10, "firstR=200");
    write(text);
    reloadEditSource();
    EXPECT_EQ(editSource.texturesRepainted, 1) << "only the edited program runs again";
    EXPECT_EQ(editSource.reloads, 2);
}

TEST_F(EditModeTest, ABrokenSourceKeepsTheLastGoodShowAndSaysWhere) {
    write(std::string(SHOW) + "banana\n");
    reloadEditSource();
    EXPECT_TRUE(editSource.lastBuildFailed);
    ASSERT_FALSE(editSource.messages.empty());
    EXPECT_EQ(editSource.messages[0].rfind(source().string() + ":22:1: error:", 0), 0u) << editSource.messages[0];
    EXPECT_EQ(scene.currentScene, 2);
    EXPECT_EQ(ring().shape, SHAPE_TORUS) << "the show that played keeps playing";
    write(SHOW);
    reloadEditSource();
    EXPECT_FALSE(editSource.lastBuildFailed);
}

// The real program: --edit under the offscreen video driver opens, draws and ends cleanly on SIGTERM.
// The signal is sent once it says it is authoring (after its first frame), however slow the start.
TEST_F(EditModeTest, TheRealProgramRunsAndEndsOnSigterm) {
    ASSERT_TRUE(build_folder::has("vortelle"));
    run_program::Run edit{"vortelle", {"--edit", source().string(), "--size", "320x240"}};
    edit.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    edit.signalWhenSeen = "authoring";
    edit.signal = SIGTERM;
    edit.timeoutSeconds = 120;
    const run_program::Outcome run = run_program::run(edit);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("frames drawn"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("frames drawn: 0,"), std::string::npos) << run.err;
}

}  // namespace
