/*
 * Drives the player's shell through the ShellTest fixture with faked platform state: display modes
 * set by os::setDisplayModesForTesting, messages queued by os::postMessage and drained by
 * runMainLoop, and a virtual clock. The tests check the settings dialog's mode list and its Start,
 * each quit path and how many quits stay queued, and the end of the loop at the show's length.
 * They also check that a start spread over short passes paints the same textures as one done at
 * once, the state initDevice leaves, the texture slot modes, and that a failed device or missing
 * soundtrack never renders a frame it should not.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/settings_dialog.h"
#include "fixture.h"
#include "app/built_in_show.h"
#include "app/show_start.h"
#include "platform/dialog.h"
#include "scene/texture_slots.h"
#include "texgen/texture_stage.h"

namespace {

// Arguments come bytes before bits, as the tables below read, and go to DisplayMode as bits then
// bytes: mode(800, 600, 4, 24, 60) builds {800, 600, 24, 4, 60}.
os::DisplayMode mode(int w, int h, int bytes, int bits, int hz) { return os::DisplayMode{w, h, bits, bytes, hz}; }

TEST_F(ShellTest, ModeListKeepsDistinct32BitSizesSmallestFirstAndSelectsTheLast) {
    // Of these seven modes, three sizes survive: 640 x 480 once, 800 x 600 from its 24-bit mode in
    // 4 bytes, and 1280 x 1024 from its 32-bit mode; the last of them, index 2, is selected.
    const os::DisplayMode modes[] = {
        mode(640, 480, 4, 32, 60),  mode(640, 480, 4, 32, 75),  // same size twice: listed once
        mode(800, 600, 2, 16, 60),                              // 16-bit: never listed
        mode(800, 600, 4, 24, 60),                              // RGB888: 24 bits in 4 bytes counts
        mode(1024, 768, 1, 8, 60),  mode(1280, 1024, 3, 24, 60),  // packed 24-bit: not listed
        mode(1280, 1024, 4, 32, 85),
    };
    // The count must match the array's length, or modes are dropped or read past its end.
    os::setDisplayModesForTesting(modes, 7);
    const os::Window d = dialog::createDialog(SETTINGS_DIALOG_TEMPLATE, settingsDialogProc, 0);
    ASSERT_NE(d, 0);
    ASSERT_EQ(dialog::comboCount(d, DIALOG_MODE_LIST), 3);
    EXPECT_STREQ(dialog::comboItem(d, DIALOG_MODE_LIST, 0), "640 x 480");
    EXPECT_STREQ(dialog::comboItem(d, DIALOG_MODE_LIST, 1), "800 x 600");
    EXPECT_STREQ(dialog::comboItem(d, DIALOG_MODE_LIST, 2), "1280 x 1024");
    EXPECT_EQ(dialog::comboGetCurSel(d, DIALOG_MODE_LIST), 2);
    EXPECT_EQ(settingsDialog.displayModes[0].refreshRate, 60);  // the first mode found of that size
    EXPECT_FALSE(dialog::checkState(d, DIALOG_WINDOWED));         // full screen by default
}

TEST_F(ShellTest, StartTakesTheSelectedModeAndWindowModeThenRunsTheShow) {
    const os::DisplayMode modes[] = {mode(320, 240, 4, 32, 60), mode(640, 480, 4, 32, 60)};
    os::setDisplayModesForTesting(modes, 2);
    // Once the main window is set, the settings dialog is expected to exist and show; the test
    // reads it from shell.settingsDialog.
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    const os::Window d = shell.settingsDialog;
    ASSERT_NE(d, 0);
    EXPECT_TRUE(dialog::dialogVisible(d));
    // Selection and the windowed toggle must come before Start, which reads them: index 0 is 320 x
    // 240, and one click turns the full-screen default into windowed.
    dialog::comboSetCurSel(d, DIALOG_MODE_LIST, 0);
    dialog::dialogClick(d, DIALOG_WINDOWED);
    dialog::dialogClick(d, DIALOG_START);
    EXPECT_EQ(shell.displaySettings.width, 320);
    EXPECT_EQ(shell.displaySettings.height, 240);
    EXPECT_EQ(shell.displaySettings.windowed, 1);
    EXPECT_FALSE(dialog::dialogVisible(d));
    EXPECT_TRUE(os::windowVisible(shell.mainWindow));
    EXPECT_TRUE(gfx::deviceExists());
    EXPECT_EQ(shell.framesEnabled, 1);
    EXPECT_EQ(director.directorEnabled, 1);
    EXPECT_EQ(scene.currentScene, 2);
}

TEST_F(ShellTest, DieQuitsWithoutRenderingAFrame) {
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    // Paints to the dialog draw nothing: only the Quit command ends this loop, with no frame
    // rendered.
    for (int i = 0; i < 5; ++i) os::postMessage(shell.settingsDialog, os::MSG_PAINT, 0, 0);
    os::postMessage(shell.settingsDialog, os::MSG_COMMAND, DIALOG_QUIT, 0);
    EXPECT_EQ(runMainLoop(), 0);
    EXPECT_EQ(frame.framesRendered, 0u);
}

TEST_F(ShellTest, ClosingTheMainWindowPostsTwoQuitsAndTheLoopEndsAtTheFirst) {
    // With the dialog skipped, the close goes straight to the main window; its destroy posts a
    // second quit, which stays queued after the loop stops at the first.
    skipSettingsDialog();
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    os::postMessage(shell.mainWindow, os::MSG_CLOSE, 0, 0);
    EXPECT_EQ(runMainLoop(), 0);
    EXPECT_FALSE(os::windowExists(shell.mainWindow));
    EXPECT_EQ(os::queuedMessageCount(), 1);  // the quit posted by the destroy message
}

TEST_F(ShellTest, AKeyInTheDialogDoesNotEndTheShowButAKeyInTheMainWindowDoes) {
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    // The dialog's key comes first in the queue, so a quit from it would end the loop before the
    // main window's key is read.
    os::postMessage(shell.settingsDialog, os::MSG_KEYDOWN, 'a', 0);
    os::postMessage(shell.mainWindow, os::MSG_KEYDOWN, 'a', 0);
    os::postMessage(shell.mainWindow, os::MSG_PAINT, 0, 0);
    EXPECT_EQ(runMainLoop(), 0);
    // Had the dialog's key posted a quit too, a second quit would still be waiting.
    EXPECT_EQ(os::queuedMessageCount(), 0);
}

TEST_F(ShellTest, TheLoopEndsAtTheFirstCheckAfterTheClockHasPassedTheShowLength) {
    // On a virtual clock at 0, advancing to 154001 ms puts the first frame's show time past
    // SHOW_LENGTH_MS; the loop draws that frame, then stops at its next check.
    os::setVirtualClock(true, 0);
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    showStart();
    enableFrames();
    os::advanceVirtualClock(154001);
    EXPECT_EQ(runMainLoop(), 0);
    EXPECT_EQ(frame.framesRendered, 1u);  // that frame was still drawn, then the loop stopped
    EXPECT_GT(director.showTime, SHOW_LENGTH_MS);
}

// Where a pass of the main loop must be short (the browser), Start leaves the texture stage to the
// passes; the show then starts as a start at once starts it.
TEST_F(ShellTest, AStartCarriedAcrossPassesEndsAsAStartAtOnce) {
    // The 0 ms pass runs the stage at once and records each slot's bytes; the 1 ms pass must
    // reproduce them byte for byte.
    const ShowTables tables = builtInTables();
    std::vector<std::vector<uint8_t>> atOnce;
    for (const uint32_t passMilliseconds : {0u, 1u}) {
        SCOPED_TRACE(passMilliseconds);
        resetEngine(gfx::Backend::Null);
        os::setPassMillisecondsForTesting(passMilliseconds);
        showTables = tables;
        skipSettingsDialog();
        useDisplaySettings(DisplaySettings{64, 48, 1});
        setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
        startWithSettings();
        int passes = 0;
        // The 100000 cap ends the test if the start never completes, rather than spinning forever.
        while (shell.starting && passes < 100000) {
            EXPECT_EQ(shell.framesEnabled, 0) << "no frame before the textures are painted";
            ASSERT_TRUE(mainLoopPass());
            ++passes;
        }
        EXPECT_FALSE(shell.starting);
        EXPECT_EQ(shell.framesEnabled, 1);
        EXPECT_EQ(director.directorEnabled, 1);
        EXPECT_EQ(scene.currentScene, 2);
        EXPECT_TRUE(gfx::textureIsRenderTarget(textureSlots[TEX_FINAL_SLOT].texture)) << "the stage finished";
        for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
            const gfx::Texture t = textureSlots[slot].texture;
            const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_READONLY);
            // Square textures: side rows of pitch bytes each make up the whole locked image.
            const std::vector<uint8_t> bytes(r.bits, r.bits + gfx::textureSide(t) * r.pitch);
            gfx::unlockTexture(t);
            if (passMilliseconds == 0) atOnce.push_back(bytes);
            else ASSERT_EQ(bytes, atOnce[static_cast<size_t>(slot)]) << "slot " << slot;
        }
        // The device is released so the next iteration's reset begins without one.
        releaseDevice();
    }
    showTables = ShowTables{};  // the other tests start without a show
}

TEST_F(ShellTest, InitDeviceLeavesTheSlotsMatricesPresetsAndDefaultObject) {
    useDisplaySettings(DisplaySettings{640, 480, 1});
    // Set before initDevice: presets 0 to 254 take this eyeZ, and preset 255 stays 0.
    camera.cameraState.eyeZ = 55;
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
        ASSERT_NE(textureSlots[slot].texture, 0) << slot;
        EXPECT_EQ(gfx::textureSide(textureSlots[slot].texture), 32);
        EXPECT_FLOAT_EQ(scene.materials[slot].Power, 255.0f);
    }
    const gfx::LockedRect white = gfx::lockTexture(textureSlots[WHITE_SLOT].texture, gfx::LOCK_READONLY);
    // 32 * 32 * 4 bytes: each of the 32 x 32 texels has four bytes, and every one must be 255.
    for (int i = 0; i < 32 * 32 * 4; ++i) ASSERT_EQ(white.bits[i], 255) << i;
    gfx::unlockTexture(textureSlots[WHITE_SLOT].texture);
    float m[16];
    gfx::getTransform(gfx::TS_VIEW, m);
    EXPECT_EQ(0, std::memcmp(m, VIEW_MATRIX, sizeof m));
    gfx::getTransform(gfx::TS_PROJECTION, m);
    EXPECT_EQ(0, std::memcmp(m, PROJECTION_MATRIX, sizeof m));
    EXPECT_FLOAT_EQ(PROJECTION_MATRIX[5], 1.33333337f);
    EXPECT_FLOAT_EQ(PROJECTION_MATRIX[14], -0.500312686f);
    EXPECT_EQ(gfx::renderState(gfx::RS_CULLMODE), 16u);
    for (int p = 0; p < 255; ++p) EXPECT_EQ(camera.cameraPresets[p].eyeZ, 55);
    EXPECT_EQ(camera.cameraPresets[255].eyeZ, 0);
    EXPECT_EQ(scene.objectCount[0], 1);
    EXPECT_EQ(scene.objects[0].segU, 32);
    EXPECT_EQ(scene.objects[0].sizeY, 64);
}

TEST_F(ShellTest, CreateTextureSlotModes) {
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    const gfx::Texture before = textureSlots[7].texture;
    // The third argument picks the mode: 2 creates nothing but makes the slot current, 1 a render
    // target, 0 a plain texture of that side.
    createTextureSlot(7, 64, 2);  // no texture, but the slot becomes current
    EXPECT_EQ(textureSlots[7].texture, before);
    createTextureSlot(8, 64, 1);
    EXPECT_TRUE(gfx::textureIsRenderTarget(textureSlots[8].texture));
    EXPECT_EQ(gfx::textureSide(textureSlots[8].texture), 64);
    createTextureSlot(9, 128, 0);
    EXPECT_FALSE(gfx::textureIsRenderTarget(textureSlots[9].texture));
    EXPECT_EQ(gfx::textureSide(textureSlots[9].texture), 128);
}

TEST_F(ShellTest, AFailedDeviceShowsTheMessageAndQuits) {
    useDisplaySettings(DisplaySettings{0, 0, 1});  // no device can have this size
    skipSettingsDialog();
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    ::testing::internal::CaptureStderr();
    startWithSettings();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ZI9ROVERE: Direct3D9 init error"), std::string::npos) << err;
    EXPECT_EQ(shell.framesEnabled, 0);
    // After the failure the loop still ends normally, and frames stay disabled, so nothing is
    // drawn.
    EXPECT_EQ(runMainLoop(), 0);
    EXPECT_EQ(frame.framesRendered, 0u);
}

TEST_F(ShellTest, AMissingSoundtrackLeavesTheShowRunningSilently) {
    const auto dir = std::filesystem::temp_directory_path() / ("vortelle-no-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    // In an empty folder the soundtrack cannot be found; the old directory is restored before any
    // expectation, so a failure leaves no later test in that folder.
    std::filesystem::current_path(dir);
    ::testing::internal::CaptureStderr();
    openSoundtrack(SoundtrackSource{"", "", (dir / "vortelle").string()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(previous);
    // A missing file gives stream 0, a silent stream; the start below must still enable frames and
    // render one.
    EXPECT_EQ(shell.soundtrackStream, 0);
    // One warning line (the dummy audio driver opens; the file is what is missing).
    EXPECT_NE(err.find("without sound"), std::string::npos) << err;
    skipSettingsDialog();
    useDisplaySettings(DisplaySettings{64, 48, 1});
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, false));
    startWithSettings();
    EXPECT_EQ(shell.framesEnabled, 1);
    renderFrame();
    EXPECT_EQ(frame.framesRendered, 1u);
}

}  // namespace
