// The built-in show's budget, frame by frame: the texture stage, then every frame at 60 frames a
// second on the recording null device, so the figures are the processor's work alone (director,
// mesh building, submission), and the triangles each frame sends. Prints one line per section
// (eight bars) and the whole show. Times are the thread's processor time.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "app/shell.h"
#include "content/builtin_show.h"
#include "content/show_tables.h"
#include "content/tempo.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/frame.h"
#include "texgen/texture_cost.h"

namespace {

// The thread's own processor time, so that other programs on the machine do not inflate a frame.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    int frames = 0;
    double totalMs = 0, worstMs = 0;
    double triangles = 0;
    uint32_t worstTriangles = 0;

    void add(double ms, uint32_t tris) {
        ++frames;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        triangles += tris;
        worstTriangles = std::max(worstTriangles, tris);
    }
    void print(const char* name) const {
        std::printf("%-14s %5d frames  %6.3f ms a frame (worst %6.3f)  %7.0f triangles a frame (most %6u)\n", name,
                    frames, totalMs / frames, worstMs, triangles / frames, worstTriangles);
    }
};

uint32_t trianglesLogged(const std::vector<gfx::Call>& log) {
    uint32_t sum = 0;
    for (int i = 0; i < gfx::callLogSize(); ++i)
        if (log[static_cast<size_t>(i)].kind == gfx::Call::Draw && log[static_cast<size_t>(i)].a == gfx::PT_TRIANGLELIST)
            sum += log[static_cast<size_t>(i)].b;
    return sum;
}

}  // namespace

int main() {
    constexpr int FPS = 60;
    useBuiltinShow();
    std::string error;
    const double start = cpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    if (!startOffscreen(640, 480, gfx::Backend::Null, error)) {
        std::fprintf(stderr, "bench_show: %s\n", error.c_str());
        return 1;
    }
    // Wall time as well: the stage may paint on more than this thread.
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("texture stage and loading: %.1f ms processor, %.1f ms wall (the show compiler estimates the stage at %.1f ms)\n",
                cpuMs() - start, wallMs, texStageSeconds(showTables.textures.data(), showTables.textures.size()) * 1e3);
    std::vector<gfx::Call> log(1 << 16);
    const uint32_t frames = static_cast<uint32_t>(SHOW_LENGTH_MS / 1000.0 * FPS);
    const int sections = static_cast<int>(SHOW_LENGTH_MS / (8 * showTempo::barMs)) + 1;
    std::vector<Figures> bySection(static_cast<size_t>(sections));
    Figures whole;
    for (uint32_t k = 0; k < frames; ++k) {
        os::advanceVirtualClock(frameTickMs(k, FPS));
        gfx::setCallLog(log.data(), static_cast<int>(log.size()));
        const double frameStart = cpuMs();
        renderFrame();
        const double ms = cpuMs() - frameStart;
        // BENCH_SHOW_SLOW=1 names the frames over 5 ms, to tell a heavy scene from a busy machine.
        if (std::getenv("BENCH_SHOW_SLOW") && ms > 5.0) std::printf("slow frame %u: %.3f ms\n", k, ms);
        const uint32_t tris = trianglesLogged(log);
        const int section = static_cast<int>(frameTickMs(k, FPS) / (8 * showTempo::barMs));
        bySection[static_cast<size_t>(section)].add(ms, tris);
        whole.add(ms, tris);
    }
    gfx::setCallLog(nullptr, 0);
    for (int s = 0; s < sections; ++s) {
        const std::string name = "bars " + std::to_string(s * 8) + "-" + std::to_string(s * 8 + 8);
        bySection[static_cast<size_t>(s)].print(name.c_str());
    }
    whole.print("whole show");
    releaseDevice();
    return 0;
}
