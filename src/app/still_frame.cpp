/*
 * Shows one still frame in a window. Once the SDL platform and the main window are up, the camera,
 * work blocks and display settings are set and the device is made on the window. The show then
 * runs on the virtual clock to the frame for `seconds`, and that frame is presented.
 */
#include "app/still_frame.h"

#include <cstdio>

#include "app/offscreen.h"
#include "app/shell.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "scene/camera.h"
#include "sequence/frame_grid.h"
#include "texgen/texture_stage.h"

int showStillFrame(double seconds, int fps, int width, int height) {
    if (!os::init(os::Video::Sdl)) {
        std::fprintf(stderr, "vortelle: no display available to show the frame in\n");
        return 1;
    }
    setMainWindow(os::createWindow("Vortelle", width, height, os::defWindowProc, true));
    setCamera(INITIAL_CAMERA);
    allocateWorkBlocks();
    useDisplaySettings(DisplaySettings{width, height, 1});
    // A window that could not be created is caught here, before initDevice would use it.
    if (!shell.mainWindow || !initDevice(shell.mainWindow, shell.displaySettings)) {
        std::fprintf(stderr, "vortelle: cannot create the device: %s\n", gfx::lastError());
        return 1;
    }
    os::showWindow(shell.mainWindow, true);
    startOnVirtualClock();
    advanceToFrame(frameAtSeconds(seconds, fps), fps);
    gfx::present();
    return 0;
}
