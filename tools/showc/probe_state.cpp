// showc probe state DIR --times T1,T2,... [--fps N]: the director's state at given show times,
// as JSON, without drawing. Frame k of a playback at N frames per second runs at k * 1000 / N ms on
// the virtual clock, exactly as offscreen rendering runs it.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/offscreen.h"
#include "commands.h"
#include "app/number_option.h"
#include "content/show_loader.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "content/content_loader.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"

using nlohmann::json;

namespace {


// The parsed command line: the show directory, the requested times in the order given, and the
// frame rate, which is 60 unless --fps says otherwise.
struct StateOptions {
    std::string dir;
    std::vector<double> times;
    int fps = 60;
};

// Prints the message followed by the usage line, and returns exit status 2.
int usageError(const std::string& message) {
    std::fprintf(stderr, "showc probe state: %s\nusage: showc probe state DIR --times T1,T2,... [--fps N]\n",
                 message.c_str());
    return 2;
}

// Show times separated by commas, each refused as --time would be.
bool parseTimes(const char* text, std::vector<double>& times, std::string& error) {
    const std::string list = text;
    size_t start = 0;
    // Using <= makes the loop run once past the last comma. For "0,1.5", the first item is "0" and
    // start becomes 2; find then gives npos, clamped to 5, so the item is "1.5" and start becomes
    // 6, which ends the loop. A trailing comma therefore hands an empty item to parseNumber.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        double t = 0;
        // On failure, an example of the list format is appended to parseNumber's message.
        if (!parseNumber("--times", item.c_str(), SHOW_TIME_RANGE, t, error)) return error += ", like 0,1.5,10", false;
        times.push_back(t);
        start = comma + 1;
    }
    return true;
}

bool parseOptions(int argc, char** argv, StateOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {  // argv[0] is "state"
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Checked before the value is taken, so argv[++i] never reads past argc.
        if ((arg == "--times" || arg == "--fps") && !hasValue) return error = arg + " needs a value", false;
        if (arg == "--times") {
            // --times may repeat, and each list appends to o.times.
            if (!parseTimes(argv[++i], o.times, error)) return false;
        } else if (arg == "--fps") {
            if (!parseNumber("--fps", argv[++i], FRAME_RATE_RANGE, o.fps, error)) return false;
        } else if (arg.rfind("--", 0) != 0 && o.dir.empty()) {
            o.dir = arg;
        } else {
            return error = "unexpected argument '" + arg + "'", false;
        }
    }
    if (o.dir.empty()) return error = "no show directory given", false;
    if (o.times.empty()) return error = "no --times given", false;
    return true;
}

json colour(const ColourValue& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Reads the live camera and scene globals, so it shows whatever frame the director last ran;
// seconds is only echoed back.
json snapshot(double seconds) {
    const CameraState& c = camera.cameraState;
    json objects = json::array();
    // Objects from every scene are listed, not just currentScene, each tagged with its scene
    // number and its index within that scene.
    for (int s = 0; s < SCENE_COUNT; ++s)
        for (int i = 0; i < scene.objectCount[s]; ++i) {
            const ObjectRecord& o = scene.objects[objectIndex(s, i)];
            objects.push_back({{"scene", s}, {"index", i}, {"posX", o.posX}, {"posY", o.posY}, {"posZ", o.posZ},
                               {"sizeX", o.sizeX}, {"sizeY", o.sizeY}, {"sizeZ", o.sizeZ}, {"normMode", o.normMode}});
        }
    json materials = json::array();
    // Lists material slots 0 to 254.
    for (int j = 0; j < 255; ++j) {
        const MaterialRecord& m = scene.materials[j];
        materials.push_back({{"index", j}, {"Diffuse", colour(m.Diffuse)}, {"Ambient", colour(m.Ambient)},
                             {"Specular", colour(m.Specular)}, {"Power", m.Power}});
    }
    return {{"time", seconds},
            {"currentScene", scene.currentScene},
            {"camera", json::array({c.targetX, c.targetY, c.targetZ, c.eyeX, c.eyeY, c.eyeZ, c.roll, c.scale})},
            {"objects", objects},
            {"materials", materials},
            {"displaceAmount", std::vector<int32_t>(scene.displaceAmount, scene.displaceAmount + MATERIAL_COUNT)}};
}

}  // namespace

int probeState(int argc, char** argv) {
    StateOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return usageError(error);
    // Loads into the shared showTables global rather than into a local copy.
    if (!loadShowDirectory(options.dir, showTables, error)) {
        std::fprintf(stderr, "showc: %s\n", error.c_str());
        return 2;
    }
    // RndScn renders scenes into textures at start-up and needs pixels; otherwise the recording
    // device does.
    const bool pixels = texturesRenderScenes(showTables.textures.data(), showTables.textures.size());
    // An 800 by 600 offscreen device; a failure to start it exits with 1, unlike the option and
    // load errors, which exit with 2.
    if (!startOffscreen(800, 600, pixels ? gfx::Backend::GL : gfx::Backend::Null, error)) {
        std::fprintf(stderr, "showc: %s\n", error.c_str());
        return 1;
    }
    // The clock only runs forward: visit the times in order, answer in the order asked.
    std::vector<size_t> order(options.times.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps equal times in request order: times 5,1,5 are visited as indices
    // 1,0,2.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return options.times[a] < options.times[b]; });
    std::vector<json> answers(options.times.size());
    for (size_t i : order) {
        // frameAtSeconds turns the time into a frame number at options.fps, and the director runs
        // on to that frame from wherever the previous visit left it.
        runDirectorToFrame(frameAtSeconds(options.times[i], options.fps), options.fps);
        // Each snapshot is stored at its request's own index, so the output follows the
        // command-line order.
        answers[i] = snapshot(options.times[i]);
    }
    // The output is a JSON array with one object per requested time, indented by one space.
    releaseDevice();
    std::cout << json(answers).dump(1) << '\n';
    return 0;
}
