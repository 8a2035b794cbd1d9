/*
 * Tests loadShowDirectory, which reads a show's table files into a ShowTables, and what follows
 * from it. A missing or malformed table fails without touching the destination, the player exits
 * with code two on a malformed show, and loadContent turns loaded tables into live scene, camera,
 * timeline and texture state. For each test the fixture writes a small show, built with makeShow,
 * into a temporary directory named after the process id, and removes the directory afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell.h"
#include "content/content_loader.h"
#include "content/show_loader.h"
#include "platform/run_program.h"
#include "render/device.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/timeline.h"
#include "show_builder.h"
#include "texgen/texture_stage.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT_NE in a void helper only returns from the helper, so the test that called it goes on
    // running after a failed open.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class ShowDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vortelle_loader_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        StoredObject o = plainObject();
        // Column 14 is the shape byte; LoadContentRunsEveryStepAndEndsOnSceneZero looks for the 8
        // on scene 2's second object.
        o.column(14) = 8;
        TimelineEvent e{};
        e.seconds = 1;
        // Three scenes: one object, none, then two.
        show = makeShow({{o}, {}, {o, o}}, {e});
        // Materials are 16-byte records, so byte 48 is the first diffuse byte of material 3; 64
        // divided by 64 gives the Diffuse.r of 1.0 checked later.
        show.materials[16 * 3] = 64;
        write(show);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const ShowTables& t) {
        writeFile(dir / "scenes.bin", t.scenes);
        writeFile(dir / "materials.bin", t.materials);
        writeFile(dir / "presets.bin", t.presets);
        writeFile(dir / "timeline.bin", t.timeline);
        writeFile(dir / "textures.bin", t.textures);
        // font.bin is optional, so a show without a font writes no file rather than an empty one.
        if (!t.font.empty()) writeFile(dir / "font.bin", t.font);
    }

    fs::path dir;
    ShowTables show;
};

}  // namespace

TEST_F(ShowDirectoryTest, ReadsEveryTable) {
    ShowTables read;
    std::string error;
    ASSERT_TRUE(loadShowDirectory(dir, read, error)) << error;
    EXPECT_EQ(read.scenes, show.scenes);
    EXPECT_EQ(read.materials, show.materials);
    EXPECT_EQ(read.presets, show.presets);
    EXPECT_EQ(read.timeline, show.timeline);
    EXPECT_EQ(read.textures, show.textures);
    EXPECT_TRUE(read.font.empty());
}

TEST_F(ShowDirectoryTest, MissingOrMalformedTableLeavesTheShowAlone) {
    ShowTables kept;
    kept.scenes = {1, 2, 3};
    std::string error;
    fs::remove(dir / "timeline.bin");
    EXPECT_FALSE(loadShowDirectory(dir, kept, error));
    EXPECT_EQ(error, "cannot open " + (dir / "timeline.bin").string() + ": No such file or directory");
    write(show);
    std::vector<uint8_t> shortPresets(show.presets.begin(), show.presets.end() - 1);
    writeFile(dir / "presets.bin", shortPresets);
    EXPECT_FALSE(loadShowDirectory(dir, kept, error));
    // One byte short of the full table, the first missing byte is at offset 4063. Neither failure
    // has changed kept, so a load only replaces the destination once every table has been read.
    EXPECT_EQ(error.rfind("presets.bin offset 4063: expected", 0), 0u) << error;
    EXPECT_EQ(kept.scenes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ShowDirectoryTest, PlayerRefusesAMalformedShowWithExitCodeTwo) {
    ASSERT_TRUE(build_folder::has("vortelle"));
    std::vector<uint8_t> scenes = show.scenes;
    // The first word of the scene stream is the scene count; 65 is one past the limit of 64.
    scenes[0] = 65;
    writeFile(dir / "scenes.bin", scenes);
    const run_program::Outcome run =
        run_program::run({"vortelle", {"--show", dir.string(), "--render", (dir / "x.png").string(), "--time", "0"}});
    EXPECT_EQ(run.exitCode, 2);
    const std::string& text = run.err;
    EXPECT_EQ(text, "vortelle: scenes.bin offset 0: expected a scene count of at most 64, found 65\n");
    // The show is refused before anything is drawn, so no image is written.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(ShowDirectoryTest, LoadContentRunsEveryStepAndEndsOnSceneZero) {
    std::string error;
    // It loads into the global showTables, which is the table set loadContent reads.
    ASSERT_TRUE(loadShowDirectory(dir, showTables, error)) << error;
    resetSceneTables();
    resetTimeline();
    resetCamera();
    resetDeviceState();
    camera.cameraState = INITIAL_CAMERA;
    useDisplaySettings(DisplaySettings{64, 48, 1});
    // The null backend with a 64 by 48 display lets initDevice succeed without a real window.
    chooseDeviceBackend(gfx::Backend::Null, true);
    allocateWorkBlocks();
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    loadContent();
    EXPECT_EQ(scene.currentScene, 0);
    EXPECT_EQ(scene.objectCount[0], 1);
    EXPECT_EQ(scene.objectCount[2], 2);
    EXPECT_EQ(scene.objects[objectIndex(2, 1)].shape, 8);
    EXPECT_EQ(scene.materials[3].Diffuse.r, 1.0f);
    EXPECT_EQ(camera.cameraState.scale, 0.0);  // preset 0 is all zeros here
    EXPECT_EQ(timeline.eventCount, 1);
    EXPECT_EQ(texgen.texSide, TEX_FINAL_SIDE);  // the texture step ran
    releaseDevice();
    // Clearing the global tables keeps this show from leaking into later tests.
    showTables = ShowTables{};
}
