#include "sequence/director.h"

#include <cstring>

#include "platform/os.h"
#include "sequence/camera_capture.h"
#include "sequence/paths.h"
#include "sequence/show_seek.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"
#include "sequence/timeline.h"

DirectorState director;

void resetDirector() {
    director = DirectorState{};
    std::memset(director.eventDone, 0, sizeof director.eventDone);
    resetStartCopies();
    resetSlides();
    resetCameraCapture();
    resetPaths();
}

void enableDirector(bool enabled) { director.directorEnabled = enabled ? 1 : 0; }

void holdBackShowClock(double ms) { director.showStartTick += ms; }

void showStart() {
    resetSeekCache();  // its snapshots belong to the run that ends here
    takeStartCopies();
    std::memset(director.eventDone, 0, sizeof director.eventDone);
    stopSlides();
    stopCameraCapture();
    // Path runs, the camera spline and the paths are left alone: the show starts once per run,
    // so they are still empty here.
    director.directorEnabled = 1;
    director.animStartTick = static_cast<int32_t>(os::tickCount());
    director.showStartTick = static_cast<double>(os::tickCount());
}

namespace {

void runDueEvents() {
    for (int i = 0; i < timeline.eventCount; ++i) {
        if (director.eventDone[i]) continue;
        const TimelineEvent& event = timeline.events[i];
        const double due = eventTimeMs(event);
        if (director.showTime < due) continue;
        // Animations start at the scheduled time, not at the frame that noticed it, so a late
        // frame finds them already under way.
        director.eventTime = due;
        const int count = event.commandCount < COMMAND_SLOTS ? event.commandCount : COMMAND_SLOTS;
        for (int c = 0; c < count; ++c) runCommand(event.commands[c]);
        director.eventDone[i] = 1;
    }
}

}  // namespace

void directorUpdate() {
    director.showTime = static_cast<double>(os::tickCount()) - director.showStartTick;
    runDueEvents();
    updateCameraCapture();
    updateCameraSlide();
    updateCameraSpline();
    updateMaterialSlides();
    updatePathRuns();
    updateObjectSlides();
}
