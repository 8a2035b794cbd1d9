// Reloading a show source into the running engine: what is painted again, what is refused, and that
// the engine afterwards is as a fresh start on the new source leaves it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "content/table_format.h"
#include "reload_fixture.h"

namespace {

// Slot 0 paints itself; slot 1 covers the colour but keeps the alpha slot 0 left under it; slot 2
// draws over what slot 1 left; slot 3 captures scene b, whose box wears slot 1; slot 4 writes text.
const char* TEXTURES = R"(texture base size=32
  ClrAll
  FillCrc x=128 y=128 radius=64 r=255 g=0 b=0
  SetAlp
end
texture plain size=32
  FillRct x=127 y=127 width=255 height=255 r=10 g=20 b=30
  SetAlp
end
texture over size=32
  FillCrc x=128 y=128 radius=40 r=0 g=255 b=0
end
texture shot size=64
  RndScn scene=b preset=p1
  SetAlp
end
texture post size=64
  ClrAll
  TxtOut x=10 y=10 advance=16 text="HI"
  SetAlp
end
)";

// Scene c is set at bar 0 with preset p0, and grey slides to red over two bars, so one second of
// play leaves moved material values for a reload to restore.
const char* MAIN_SOURCE = R"(include "textures.show"
font "font.bin"
material grey diffuse=0.5,0.5,0.5 ambient=0.2,0.2,0.2
material red diffuse=1.0,0.0,0.0
preset p0 eye=0w,-4w,0w scale=0.5
preset p1 eye=4w,0w,0w scale=0.5
scene a
  object ball SHAPE_ELLIPSOID size=1w,1w,1w grid=8x8 material=grey texture=base
end
scene b
  object box SHAPE_BOX size=1w,1w,1w material=red texture=plain
end
scene c
  object ring SHAPE_TORUS size=0.375w,0.375w,2w grid=16x8 material=grey texture=post
  object sun SHAPE_POINT_LIGHT pos=3w,-4w,5w
end
at bar 0
  SetScn c
  SetCam preset=p0
  SldMat material=grey targetMaterial=red restart=1 for 2 bars
end
)";

// Builds a font file of exactly FONT_TABLE_BYTES bytes, each set to fill.
std::string fontBytes(uint8_t fill) { return std::string(FONT_TABLE_BYTES, static_cast<char>(fill)); }

// The sources live in memory under show/ paths, which the fixture's loader serves; the font starts
// as all zeros.
class ReloadSourceTest : public ReloadTest {
protected:
    void SetUp() override {
        ReloadTest::SetUp();
        files = {{"show/main.show", MAIN_SOURCE}, {"show/textures.show", TEXTURES}, {"show/font.bin", fontBytes(0)}};
    }
};

// regenerated lists the texture slots the reload report must name as painted again, in order;
// cleared lists slots that no longer hold a program.
struct EditCase {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    std::vector<uint8_t> regenerated;
    std::vector<uint8_t> cleared;
};

// Each edit is reloaded into a show that has played a second, and the engine must then equal a fresh
// start on the edited source.
const EditCase EDITS[] = {
    {"colour of a material no capture draws", "show/main.show", "diffuse=0.5,0.5,0.5", "diffuse=0.5,0.75,0.5", {}, {}},
    {"colour of a material the capture draws", "show/main.show", "diffuse=1.0,0.0,0.0", "diffuse=1.0,0.5,0.0", {3}, {}},
    // Slot 2 starts from slot 1's bitmaps, which hold slot 0's alpha: all three run, in order.
    {"the first program", "show/textures.show", "radius=64", "radius=32", {0, 1, 2}, {}},
    // Slot 0 then starts from the zeros of a new process, where slot 4 has left its bitmaps since.
    {"the first program drawn over leftovers", "show/textures.show", "base size=32\n  ClrAll\n", "base size=128\n",
     {0, 1, 2}, {}},
    {"a program others start from and capture", "show/textures.show", "r=10 g=20", "r=90 g=20", {0, 1, 2, 3}, {}},
    {"a program nothing depends on", "show/textures.show", "text=\"HI\"", "text=\"HO\"", {4}, {}},
    {"the size of a program", "show/textures.show", "texture plain size=32", "texture plain size=64", {0, 1, 2, 3}, {}},
    {"a program added", "show/textures.show", "texture post", "texture more size=32\n  ClrAll\nend\ntexture post",
     {4, 5}, {}},
    {"a program removed", "show/textures.show", "texture post size=64", "texture post size=64 spare", {}, {4}},
    {"a program made a render target", "show/textures.show", "texture post size=64", "texture post size=64 mode=target",
     {4}, {}},
    {"the font", "show/font.bin", "", "", {4}, {}},
    {"an object of a scene no capture draws", "show/main.show", "grid=8x8", "grid=12x8", {}, {}},
    {"an object removed", "show/main.show", "  object sun SHAPE_POINT_LIGHT pos=3w,-4w,5w\n", "", {}, {}},
    {"an object of the captured scene", "show/main.show", "SHAPE_BOX size=1w", "SHAPE_BOX size=2w", {3}, {}},
    {"the captured preset", "show/main.show", "eye=4w,0w,0w", "eye=4w,1w,0w", {3}, {}},
    {"the timeline", "show/main.show", "for 2 bars", "for 3 bars", {}, {}},
};

// The table cases cover materials, programs, their sizes and modes, the font, objects, the
// captured preset and the timeline; after each reload the report must match and the engine must
// equal a fresh start.
TEST_F(ReloadSourceTest, AnEditPaintsAgainWhatDependsOnItAndLeavesAFreshStart) {
    for (const EditCase& c : EDITS) {
        SCOPED_TRACE(c.name);
        // SetUp runs again on each pass to reset the reload state and restore the unedited
        // sources, because TEST_F calls it only once per test.
        SetUp();
        startFresh();
        play();
        // The font has no text to replace, so its first byte is changed from 0 to 1.
        if (std::string(c.file) == "show/font.bin") files["show/font.bin"][0] = '\x01';
        else edit(c.file, c.from, c.to);
        // On failure, the first diagnostic is printed to say why the reload was refused.
        ASSERT_TRUE(reload()) << (showReload.report.diagnostics.empty()
                                      ? ""
                                      : showlang::formatDiagnostic(showReload.report.diagnostics[0]));
        EXPECT_EQ(showReload.report.regenerated, c.regenerated);
        EXPECT_EQ(showReload.report.cleared, c.cleared);
        EXPECT_EQ(director.directorEnabled, 1);
        EXPECT_DOUBLE_EQ(director.showTime, 0.0);  // restarted: the caller seeks back
        // The reloaded state must be read before freshState, because freshState starts the engine
        // again and overwrites it.
        const EngineState reloaded = EngineState::read();
        EXPECT_TRUE(sameState(freshState(), reloaded));
    }
}

// Drawing the box writes into its modifier list; a fresh start's capture did, so a reload's must.
TEST_F(ReloadSourceTest, ACaptureThatChangesTheTablesIsPaintedOnEveryReload) {
    // Gives the box a Proximity modifier and a Nop entry, and adds a marker object, so drawing
    // scene b for the capture writes into the box's modifier list.
    edit("show/main.show", "  object box SHAPE_BOX size=1w,1w,1w material=red texture=plain\n",
         "  object box SHAPE_BOX size=1w,1w,1w material=red texture=plain\n"
         "    mod Proximity objectCount=1u firstObject=1u scale=1w\n"
         "    mod Nop\n"
         "  object marker SHAPE_ELLIPSOID pos=0.5w,0w,0w size=0.5w,0.5w,0.5w material=red texture=plain\n");
    startFresh();
    play();
    // Only the timeline changes, yet slot 3 must still be painted again so the tables match a
    // fresh start's.
    edit("show/main.show", "for 2 bars", "for 3 bars");
    ASSERT_TRUE(reload());
    EXPECT_EQ(showReload.report.regenerated, std::vector<uint8_t>{3});
    // Entry 1 of object 0 of scene b must hold a non-zero param4 after the reload's capture has
    // drawn the box.
    EXPECT_NE(scene.modifiers[objectIndex(1, 0)].entries[1].param4, 0);
    const EngineState reloaded = EngineState::read();
    EXPECT_TRUE(sameState(freshState(), reloaded));
}

TEST_F(ReloadSourceTest, AMaterialColourReachesTheLiveTablesWithoutPaintingAnything) {
    startFresh();
    play();
    edit("show/main.show", "material grey diffuse=0.5,0.5,0.5", "material grey diffuse=0.5,0.5,0.75");
    ASSERT_TRUE(reload());
    EXPECT_TRUE(showReload.report.regenerated.empty());
    // Grey is material 0; both the live material and its start copy take the new colour, so a
    // slide starting later begins from it.
    EXPECT_FLOAT_EQ(scene.materials[0].Diffuse.b, 0.75f);
    EXPECT_FLOAT_EQ(copies.materialStart[0].Diffuse.b, 0.75f);
}

TEST_F(ReloadSourceTest, ReloadsFollowOneAnother) {
    startFresh();
    play();
    edit("show/textures.show", "r=10 g=20", "r=90 g=20");
    ASSERT_TRUE(reload());
    play();
    edit("show/textures.show", "radius=40", "radius=20");
    ASSERT_TRUE(reload());
    // The report describes only the latest reload; editing the over program paints slots 0 to 2
    // again, as the slot note at TEXTURES explains.
    EXPECT_EQ(showReload.report.regenerated, (std::vector<uint8_t>{0, 1, 2}));
    const EngineState reloaded = EngineState::read();
    EXPECT_TRUE(sameState(freshState(), reloaded));
}

TEST_F(ReloadSourceTest, ABrokenSourceChangesNothingAndNamesItsLine) {
    startFresh();
    play();
    const EngineState before = EngineState::read();
    const double showTime = director.showTime;
    const gfx::Texture slot0 = textureSlots[0].texture;
    edit("show/textures.show", "  SetAlp\nend\ntexture over", "  SetAlp\n  BlurHorz passes=2\nend\ntexture over");
    EXPECT_FALSE(reload());
    const ShowReloadReport& report = showReload.report;
    EXPECT_FALSE(report.compiled);
    EXPECT_FALSE(report.applied);
    ASSERT_FALSE(report.diagnostics.empty());
    const std::string message = showlang::formatDiagnostic(report.diagnostics[0]);
    EXPECT_EQ(message.rfind("show/textures.show:9:3: error:", 0), 0u) << message;
    EXPECT_NE(message.find("BlurHor"), std::string::npos) << message;
    EXPECT_TRUE(report.regenerated.empty());
    EXPECT_TRUE(sameState(before, EngineState::read()));
    // The same texture handle shows that slot 0's texture was not replaced.
    EXPECT_EQ(textureSlots[0].texture, slot0);
    EXPECT_EQ(director.showTime, showTime);
    // Fixed again, it reloads.
    edit("show/textures.show", "  BlurHorz passes=2\n", "");
    EXPECT_TRUE(reload());
}

TEST_F(ReloadSourceTest, TablesThePlayerRefusesChangeNothing) {
    startFresh();
    play();
    const EngineState before = EngineState::read();
    ShowTables tables;
    showlang::Diagnostics diags;
    ASSERT_TRUE(showlang::compileShow(MAIN, tables, diags, loader()));
    // Cutting one 16-byte record leaves 4064 of the 4080 material bytes, the offset the message
    // names.
    tables.materials.resize(tables.materials.size() - 16);
    // applyShowTables is called directly, so these tables skip the compile and reach only the
    // player's checks.
    EXPECT_FALSE(applyShowTables(tables));
    const ShowReloadReport& report = showReload.report;
    EXPECT_FALSE(report.applied);
    ASSERT_EQ(report.diagnostics.size(), 1u);
    // The diagnostic names no source file, since the refusal comes from the tables and not from a
    // line of text.
    EXPECT_EQ(showlang::formatDiagnostic(report.diagnostics[0]),
              "<tables>: error: the player refuses the show: materials.bin offset 4064: expected 255 material "
              "records of 16 bytes (4080 bytes), found the end of the table");
    EXPECT_TRUE(sameState(before, EngineState::read()));
}

TEST_F(ReloadSourceTest, TheSourcesAreEveryFileTheCompileAskedFor) {
    startFresh();
    ASSERT_TRUE(reload());
    // The sources are listed in the order the compile asked for them, the font included.
    EXPECT_EQ(showReload.sources, (std::vector<std::string>{"show/main.show", "show/textures.show", "show/font.bin"}));
    // An include not written yet is watched too, so that writing it is noticed.
    edit("show/main.show", "include \"textures.show\"", "include \"textures.show\"\ninclude \"later.show\"");
    EXPECT_FALSE(reload());
    // The compile stops at the missing include, so later.show is listed and font.bin, which
    // main.show names after the includes, is not.
    EXPECT_EQ(showReload.sources, (std::vector<std::string>{"show/main.show", "show/textures.show", "show/later.show"}));
}

TEST_F(ReloadSourceTest, ASavedSourceIsNoticed) {
    namespace fs = std::filesystem;
    // The process id in the directory name keeps test runs that happen at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("vortelle-reload-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The files are written under their bare names, so main.show's relative include and font paths
    // resolve inside the directory.
    for (const auto& [name, text] : files) std::ofstream(dir / fs::path(name).filename(), std::ios::binary) << text;
    startFresh();
    ASSERT_TRUE(reloadShowSource((dir / "main.show").string()));
    EXPECT_FALSE(showSourcesChanged());
    // Saved as an editor saves: a new file renamed over the old one.
    std::ofstream(dir / "textures.new") << TEXTURES << "# touched\n";
    fs::rename(dir / "textures.new", dir / "textures.show");
    EXPECT_TRUE(showSourcesChanged());
    // A reload takes in the saved file, after which no change is reported until another save.
    ASSERT_TRUE(reloadShowSource((dir / "main.show").string()));
    EXPECT_FALSE(showSourcesChanged());
    fs::remove_all(dir);
}

// Slot 0 captures scene b while slot 1, which the box wears, is not painted yet.
const char* CAPTURE_SOURCE = R"(texture shot size=32
  RndScn scene=b preset=p1
  SetAlp
end
texture later size=32
  FillRct x=127 y=127 width=255 height=255 r=255 g=255 b=255
  SetAlp
end
material lit diffuse=1.0,1.0,1.0 ambient=1.0,1.0,1.0
preset p0 eye=0w,-4w,0w scale=0.5
preset p1 eye=4w,1w,1w scale=0.5
scene a
end
scene b
  object box SHAPE_BOX size=2w,2w,2w material=lit texture=later
end
scene c
  object ball SHAPE_ELLIPSOID size=1w,1w,1w material=lit texture=shot
end
at bar 0
  SetScn c
  SetCam preset=p0
end
)";

TEST_F(ReloadTest, ACaptureSeesTheSlotsAsAFreshStartHasThemThen) {
    // Uses the GL backend at 160x120 instead of the fixture's Null backend at its default display,
    // so the capture renders pixels the final check can count.
    backend = gfx::Backend::GL;
    display = DisplaySettings{160, 120, 1};
    files = {{MAIN, CAPTURE_SOURCE}};
    startFresh();
    play();
    edit(MAIN, "size=2w,2w,2w", "size=3w,3w,3w");
    ASSERT_TRUE(reload());
    // Only the capture slot is painted again; slot 1, which the box wears, is not among the
    // regenerated slots.
    EXPECT_EQ(showReload.report.regenerated, std::vector<uint8_t>{0});
    const EngineState reloaded = EngineState::read();
    const EngineState fresh = freshState();
    EXPECT_TRUE(sameState(fresh, reloaded));
    // The fresh start's capture is examined because it runs before slot 1 is painted, which is the
    // order the reload must reproduce.
    const std::vector<uint8_t>& shot = fresh.slots[0].bits;
    EXPECT_NE(std::count(shot.begin(), shot.end(), 0x78), 0) << "the capture shows the clear colour";
}

}  // namespace
