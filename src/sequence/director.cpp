#include "sequence/director.h"

#include "platform/os.h"

DirectorState director;

void resetDirector() { director = DirectorState{}; }

void showStart() {
    director.directorEnabled = 1;
    director.animStartTick = static_cast<int32_t>(os::tickCount());
    director.showStartTick = static_cast<double>(os::tickCount());
}

void directorUpdate() {
    director.showTime = static_cast<double>(os::tickCount()) - director.showStartTick;
}
