// Every test program runs headless unless its caller says otherwise: SDL draws offscreen and plays
// into its dummy device, and the programs a test starts inherit the same. Set before main, so before
// any test starts SDL.
#include <cstdlib>

namespace {

const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
