// The built-in show as its audience gets it: every section starts on the bar where the music
// changes, each section's picture has something in it and differs from its neighbour's, and every
// greeting is held where it can be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/built_in_show.h"
#include "app/engine_reset.h"
#include "app/offscreen.h"
#include "content/content_loader.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "content/tempo.h"
#include "mesh/mesh_builder.h"
#include "platform/os.h"
#include "platform/run_program.h"
#include "render/device.h"
#include "render/key_curve.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

namespace fs = std::filesystem;

namespace {

struct Section {
    int bar;
    const char* name;
};
// The treatment's sections; the song's arrangement and the timeline must both follow it.
constexpr Section SECTIONS[] = {
    {0, "Emergence"}, {8, "Descent"}, {16, "Machine"}, {24, "Landscape"}, {32, "Bloom"},
    {40, "Breakdown"}, {48, "Feedback"}, {56, "Drop"}, {64, "Greetings"}, {72, "Finale"},
};

constexpr uint8_t SET_SCENE = 0;

// "section 8  Descent" lines of the song.
std::vector<std::pair<int, std::string>> songSections() {
    std::ifstream in(std::string(VORTELLE_SOURCE_DIR) + "/content/music/vortelle.song");
    std::vector<std::pair<int, std::string>> found;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        int bar = 0;
        if (words >> keyword && keyword == "section" && words >> bar >> name) found.emplace_back(bar, name);
    }
    return found;
}

showlang::Show builtInShow() {
    const ShowTables tables = builtInTables();
    showlang::Diagnostics diags;
    showlang::Show show;
    EXPECT_TRUE(showlang::readTables(tables, show, diags));
    return show;
}

TEST(BuiltInShow, SectionsChangeScenesOnTheSongsBars) {
    const auto song = songSections();
    const showlang::Show show = builtInShow();
    for (const Section& s : SECTIONS) {
        SCOPED_TRACE(s.name);
        bool inSong = false;
        for (const auto& [bar, name] : song) inSong |= bar == s.bar && name == s.name;
        EXPECT_TRUE(inSong) << s.name << " does not start on bar " << s.bar << " of the song";
        const int64_t ms = std::llround(showTempo::barBeatToMs(s.bar, 0));
        bool cut = false;
        for (const auto& e : show.events)
            for (int c = 0; c < e.commandCount; ++c) cut |= e.time.totalMs() == ms && e.commands[c].kind == SET_SCENE;
        EXPECT_TRUE(cut) << s.name << ": no scene change at bar " << s.bar << " (" << ms << " ms)";
    }
    // Cuts and hits inside the sections land on beats too.
    for (const auto& e : show.events)
        EXPECT_EQ(e.time.totalMs() % showTempo::beatMs, 0) << "an event at " << e.time.totalMs() << " ms is off the beat";
}

// What the show demonstrates, as the report counts it: a later change may add to it, never drop it.
TEST(BuiltInShow, CoverageStaysAtItsFloor) {
    const std::string report = showlang::reportShow(builtInShow());
    const struct {
        const char* family;
        int floor;
    } floors[] = {
        {"shapes", 29},           {"texture opcodes", 48}, {"timeline commands", 11},
        {"modifier kinds", 45},   {"blend modes", 7},      {"normal modes", 6},
    };
    for (const auto& f : floors) {
        SCOPED_TRACE(f.family);
        const std::string key = std::string(f.family) + " used (";
        const size_t at = report.find(key);
        ASSERT_NE(at, std::string::npos) << f.family;
        EXPECT_GE(std::atoi(report.c_str() + at + key.size()), f.floor) << f.family;
    }
    const size_t textures = report.find("textures: ");
    ASSERT_NE(textures, std::string::npos);
    EXPECT_GE(std::atoi(report.c_str() + textures + 10), 60) << "texture programs";
}

// Grey levels of a PNG rendered by the player, read back through ffmpeg as raw grey bytes.
std::vector<uint8_t> renderGrey(double seconds, const fs::path& png) {
    const run_program::Outcome render = run_program::run(
        {"vortelle", {"--render", png.string(), "--time", std::to_string(seconds), "--size", "160x120"}});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    const fs::path raw = png.string() + ".grey";
    const std::string convert = "ffmpeg -loglevel error -y -i '" + png.string() + "' -f rawvideo -pix_fmt gray '" +
                                raw.string() + "'";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double spread(const std::vector<uint8_t>& grey) {
    double sum = 0, squares = 0;
    for (uint8_t g : grey) sum += g, squares += double(g) * g;
    const double n = static_cast<double>(grey.size());
    const double mean = sum / n;
    return std::sqrt(squares / n - mean * mean);
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

// One frame from the middle of each section: not flat, and not the previous section again.
TEST(BuiltInShow, EverySectionShowsSomethingOfItsOwn) {
    const fs::path dir = fs::temp_directory_path() / ("vortelle-show-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> previous;
    for (const Section& s : SECTIONS) {
        SCOPED_TRACE(s.name);
        const double seconds = showTempo::barBeatToMs(s.bar + 4, 2) / 1000.0;
        const std::vector<uint8_t> grey = renderGrey(seconds, dir / (std::string(s.name) + ".png"));
        ASSERT_EQ(grey.size(), 160u * 120u) << s.name;
        EXPECT_GT(spread(grey), 12.0) << s.name << " is nearly flat";
        if (!previous.empty()) {
            EXPECT_GT(meanDifference(grey, previous), 20.0) << s.name << " looks like the section before";
        }
        previous = grey;
    }
}

// ---- Greetings ----

// The greetings in the order they come, by the plate that carries each.
struct Greeting {
    const char* plate;
    const char* text;
};
constexpr Greeting GREETINGS[] = {
    {"plate0", "SCENERS"},    {"plate1", "TRACKER MUSICIANS"}, {"plate2", "PIXEL ARTISTS"},
    {"plate3", "SIZECODERS"}, {"plate4", "LINUX USERS"},       {"plate5", "PARTY GOERS"},
};
constexpr int GREETINGS_BAR = 64, FINALE_BAR = 72;
constexpr double READING_SECONDS = 2.0;
constexpr int SAMPLES_PER_SECOND = 30;
// At reading distance: the plate spans at least half the view's width.
constexpr double LEAST_READING_WIDTH = 1.0;
// Still enough to read: the plate's centre and width move by at most this share of the view's
// half-width in a second (the camera's slow orbit moves it a little).
constexpr double MOST_DRIFT_PER_SECOND = 0.1;
// The letters and their glow lie in the middle of a plate: these shares of its width and height.
constexpr double TEXT_FROM = 0.05, TEXT_TO = 0.95;
constexpr double TEXT_ROWS_FROM = 0.2, TEXT_ROWS_TO = 0.8;

struct ScreenPoint {
    double x, y;  // -1 to 1 across the view
    double w;     // depth; in front of the near plane when the point is drawn
    bool drawn;
};

// A device-space point through the fixed view and projection, as the device transforms a vertex.
// The projection is 4:3 whatever the window: a wide window stretches or letterboxes the same
// picture, so what is inside the view at 4:3 is inside it at 16:9 too.
ScreenPoint toScreen(double x, double y, double z) {
    const double v[4] = {x, y, z, 1};
    double e[4] = {}, c[4] = {};
    for (int col = 0; col < 4; ++col)
        for (int k = 0; k < 4; ++k) e[col] += v[k] * VIEW_MATRIX[k * 4 + col];
    for (int col = 0; col < 4; ++col)
        for (int k = 0; k < 4; ++k) c[col] += e[k] * PROJECTION_MATRIX[k * 4 + col];
    const bool drawn = c[3] > 0 && c[2] >= 0 && c[2] <= c[3];
    return {c[0] / c[3], c[1] / c[3], c[3], drawn};
}

struct Rect {
    double left = 0, right = 0, bottom = 0, top = 0;
    bool overlaps(const Rect& r) const { return left < r.right && r.left < right && bottom < r.top && r.bottom < top; }
};

Rect boundsOf(const ScreenPoint* p, int n) {
    Rect r{p[0].x, p[0].x, p[0].y, p[0].y};
    for (int i = 1; i < n; ++i) {
        r.left = std::min(r.left, p[i].x), r.right = std::max(r.right, p[i].x);
        r.bottom = std::min(r.bottom, p[i].y), r.top = std::max(r.top, p[i].y);
    }
    return r;
}

// Whether the segment a-b passes through the rectangle (Liang-Barsky clipping).
bool crosses(const ScreenPoint& a, const ScreenPoint& b, const Rect& r) {
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.bottom, r.top - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) enter = std::max(enter, t);
        else leave = std::min(leave, t);
    }
    return enter <= leave;
}

struct PlateView {
    bool shown = false;
    bool drawn = false;     // every corner in front of the near plane
    bool whole = false;     // and inside the view
    Rect box, text;         // the plate and the part its letters take, on screen
    double nearest = 0, farthest = 0;
    double width() const { return box.right - box.left; }
};

// The current scene's plate `object` as this frame draws it.
PlateView viewPlate(uint8_t object) {
    PlateView view;
    selectObject(object);
    const ObjectRecord& o = currentObject();
    if (o.normMode == NORM_HIDDEN) return view;
    buildMesh();
    // The plane's corner grid points, by row and column; a point inside it by shares of each.
    const int cols = o.segU;
    const GridPoint* corner[2][2] = {{&meshGrid[0], &meshGrid[cols]},
                                     {&meshGrid[o.segV * (cols + 1)], &meshGrid[o.segV * (cols + 1) + cols]}};
    auto at = [&](double row, double col) {
        auto mix = [&](double GridPoint::*field) {
            return (1 - row) * ((1 - col) * corner[0][0]->*field + col * corner[0][1]->*field) +
                   row * ((1 - col) * corner[1][0]->*field + col * corner[1][1]->*field);
        };
        return toScreen(mix(&GridPoint::x), mix(&GridPoint::y), mix(&GridPoint::z));
    };
    const ScreenPoint corners[4] = {at(0, 0), at(0, 1), at(1, 0), at(1, 1)};
    const ScreenPoint letters[4] = {at(TEXT_ROWS_FROM, TEXT_FROM), at(TEXT_ROWS_FROM, TEXT_TO),
                                    at(TEXT_ROWS_TO, TEXT_FROM), at(TEXT_ROWS_TO, TEXT_TO)};
    view.shown = view.drawn = view.whole = true;
    view.nearest = view.farthest = corners[0].w;
    for (const ScreenPoint& c : corners) {
        view.drawn &= c.drawn;
        view.whole &= c.drawn && std::abs(c.x) <= 1 && std::abs(c.y) <= 1;
        view.nearest = std::min(view.nearest, c.w), view.farthest = std::max(view.farthest, c.w);
    }
    view.box = boundsOf(corners, 4);
    view.text = boundsOf(letters, 4);
    return view;
}

// Whether `other` may hide some of `plate`'s letters: it is in front of them somewhere, or reaches
// behind the eye, where its outline on screen means nothing.
bool covers(const PlateView& other, const PlateView& plate) {
    if (!other.shown) return false;
    if (!other.drawn) return true;
    return other.box.overlaps(plate.text) && other.nearest < plate.farthest;
}

// Whether the key curve `object` (drawn over everything, without depth) crosses `text`.
bool curveCrosses(uint8_t object, const Rect& text) {
    selectObject(object);
    drawKeyCurve();
    const float* p = keyCurvePointData();
    for (int i = 0; i + 1 < keyCurvePointCount(); ++i) {
        const ScreenPoint a = toScreen(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        const ScreenPoint b = toScreen(p[3 * i + 3], p[3 * i + 4], p[3 * i + 5]);
        if (a.drawn && b.drawn && crosses(a, b, text)) return true;
    }
    return false;
}

// Whether the plate has moved or grown by at most MOST_DRIFT_PER_SECOND since `before`, `seconds` ago.
bool stillSince(const PlateView& now, const PlateView& before, double seconds) {
    const double most = MOST_DRIFT_PER_SECOND * seconds;
    auto moved = [](double a0, double a1, double b0, double b1) { return std::abs((a0 + a1) - (b0 + b1)) / 2; };
    return before.shown && moved(now.box.left, now.box.right, before.box.left, before.box.right) <= most &&
           moved(now.box.bottom, now.box.top, before.box.bottom, before.box.top) <= most &&
           std::abs(now.width() - before.width()) <= most;
}

int sceneNamed(const showlang::Show& show, const std::string& name) {
    for (size_t s = 0; s < show.scenes.size(); ++s)
        if (show.scenes[s].name == name) return static_cast<int>(s);
    return -1;
}

int objectNamed(const showlang::Scene& s, const std::string& name) {
    for (size_t i = 0; i < s.objects.size(); ++i)
        if (s.objects[i].name == name) return static_cast<int>(i);
    return -1;
}

// The longest run of samples in which a greeting could be read, and the run under way.
struct Spans {
    double from = 0, to = -1;  // the longest run, first and last sample
    double runFrom = 0;
    bool running = false;
    double seconds() const { return to - from; }
    void add(bool readable, double now) {
        if (!readable) {
            running = false;
            return;
        }
        if (!running) runFrom = now, running = true;
        if (now - runFrom > seconds()) from = runFrom, to = now;
    }
};

// Each greeting in turn is at reading size and whole in the view, has no other plate in front of
// its letters and no route drawn across them, and is still enough to read, for two seconds at
// least: sampled over bars 64-72 on the virtual clock.
TEST(BuiltInShow, EveryGreetingIsHeldWholeClearAndStillForTwoSeconds) {
    showlang::Show source;
    showlang::Diagnostics diags;
    ASSERT_TRUE(showlang::parseShow(BUILT_IN_MAIN, source, diags));
    const int greet = sceneNamed(source, "greet");
    ASSERT_GE(greet, 0);
    const int route = objectNamed(source.scenes[greet], "route");
    ASSERT_GE(route, 0);
    constexpr size_t count = std::size(GREETINGS);
    int plates[count];
    for (size_t g = 0; g < count; ++g) {
        plates[g] = objectNamed(source.scenes[greet], GREETINGS[g].plate);
        ASSERT_GE(plates[g], 0) << GREETINGS[g].plate;
    }
    struct Release {
        ~Release() { releaseDevice(); }
    } release;
    ASSERT_NO_FATAL_FAILURE(startBuiltInShow());

    Spans spans[count];
    PlateView before[count];
    const double from = showTempo::barBeatToMs(GREETINGS_BAR, 0), to = showTempo::barBeatToMs(FINALE_BAR, 0);
    for (uint32_t k = 0; frameTickMs(k, SAMPLES_PER_SECOND) < to; ++k) {
        os::advanceVirtualClock(frameTickMs(k, SAMPLES_PER_SECOND));
        directorUpdate();
        if (director.showTime < from) continue;
        ASSERT_EQ(scene.currentScene, greet) << "at " << director.showTime << " ms";
        computeCameraBasis();
        PlateView views[count];
        for (size_t g = 0; g < count; ++g) views[g] = viewPlate(static_cast<uint8_t>(plates[g]));
        for (size_t g = 0; g < count; ++g) {
            const PlateView& v = views[g];
            bool readable = v.whole && v.width() >= LEAST_READING_WIDTH &&
                            stillSince(v, before[g], 1.0 / SAMPLES_PER_SECOND) &&
                            !curveCrosses(static_cast<uint8_t>(route), v.text);
            for (size_t h = 0; h < count; ++h) readable &= h == g || !covers(views[h], v);
            spans[g].add(readable, director.showTime / 1000.0);
            before[g] = v;
        }
    }

    for (size_t g = 0; g < count; ++g) {
        EXPECT_GE(spans[g].seconds(), READING_SECONDS) << GREETINGS[g].text << " can be read for "
                                                       << std::max(0.0, spans[g].seconds()) << " s (from "
                                                       << spans[g].from << " s)";
        if (g > 0) {
            EXPECT_GT(spans[g].from, spans[g - 1].to) << GREETINGS[g].text << " comes before its turn";
        }
    }
}

}  // namespace
