#include "sequence/paths.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/check.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/blend.h"
#include "scene/catmull_rom.h"
#include "sequence/director.h"

PathState paths;

void resetPaths() { std::memset(&paths, 0, sizeof paths); }

void stopCameraSpline() { paths.cameraSpline.active = 0; }

namespace {

const PathKey ZERO_KEY{};

double keyLength(const SplinePath& path, int k) { return pathKey(path, k).len; }

int segmentCount(const SplinePath& path) {
    VORTELLE_CHECK(path.keyCount <= PATH_KEYS);  // both builders cut a path there
    return path.keyCount > 3 ? path.keyCount - 3 : 0;
}

// len(k) for the keys that have a successor on the path, and their sum.
void measurePath(SplinePath& path) {
    path.totalLength = 0;
    for (int k = 1; k <= path.keyCount - 3; ++k) {
        const PathKey& a = path.keys[k];
        const PathKey& b = path.keys[k + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        path.keys[k].len = std::sqrt(dx * dx + dy * dy + dz * dz);
        path.totalLength += path.keys[k].len;
    }
}

// The duration of one segment: its share of the run's duration by length. A path that has no
// length at all (every key at one place) shares the duration equally instead of dividing by zero.
double segmentShare(double duration, double len, double total, int segments) {
    if (total > 0) return duration * len / total;
    return segments > 0 ? duration / segments : duration;
}

// A segment of no duration is over as soon as it starts: its progress is taken as just past its
// end, so it is crossed like any other and, when it is evaluated, it sits at its end point.
float segmentProgress(double now, double start, double length) {
    if (!(length > 0)) return std::nextafter(1.0f, 2.0f);
    return static_cast<float>((now - start) / length);
}

void copyPresetIntoKey(PathKey& key, const CameraState& preset) {
    key.x = preset.eyeX;
    key.y = preset.eyeY;
    key.z = preset.eyeZ;
    key.tx = preset.targetX;
    key.ty = preset.targetY;
    key.tz = preset.targetZ;
    key.roll = preset.roll;
    key.scale = preset.scale;
}

double splineValue(const SplinePath& path, int s, double PathKey::*field, float t) {
    return catmullRom(pathKey(path, s).*field, pathKey(path, s + 1).*field, pathKey(path, s + 2).*field,
                      pathKey(path, s + 3).*field, t);
}

}  // namespace

const PathKey& pathKey(const SplinePath& path, int k) {
    return k >= 0 && k < PATH_KEYS ? path.keys[k] : ZERO_KEY;
}

// ---- Path builders ----

void buildCameraPath(uint8_t firstPreset, uint8_t lastPreset, uint8_t pathIndex) {
    SplinePath& path = paths.splinePaths[pathIndex];
    // A path holds 64 keys; longer runs of presets are cut there rather than written past it.
    const int wanted = std::abs(lastPreset - firstPreset) + 3;
    const int n = wanted < PATH_KEYS ? wanted : PATH_KEYS;
    path.keyCount = static_cast<uint8_t>(n);
    copyPresetIntoKey(path.keys[0], camera.cameraPresets[firstPreset]);
    // The inner keys walk upward from the first preset whichever way the run was written; the
    // preset index is a byte, so the walk stays inside the preset table.
    for (int k = 1; k <= n - 2; ++k)
        copyPresetIntoKey(path.keys[k], camera.cameraPresets[static_cast<uint8_t>(firstPreset + k - 1)]);
    copyPresetIntoKey(path.keys[n - 1], camera.cameraPresets[lastPreset]);
    measurePath(path);
}

void buildObjectPath(uint8_t pathIndex, uint8_t sceneIndex, uint8_t object) {
    const int i = objectIndex(sceneIndex, object);
    const ModifierList& list = scene.modifiers[i];
    if (scene.objects[i].shape != SHAPE_KEY_CURVE || list.count <= 3) return;
    SplinePath& path = paths.splinePaths[pathIndex];
    const int n = list.count < PATH_KEYS ? list.count : PATH_KEYS;
    path.keyCount = static_cast<uint8_t>(n);
    for (int k = 0; k < n; ++k) {
        path.keys[k].x = list.entries[k].param0;
        path.keys[k].y = list.entries[k].param1;
        path.keys[k].z = list.entries[k].param2;
    }
    measurePath(path);
}

// ---- Camera spline ----

void startCameraSpline(uint8_t pathIndex, uint8_t firstSegment, uint8_t limit, double length) {
    CameraSpline& s = paths.cameraSpline;
    const SplinePath& path = paths.splinePaths[pathIndex];
    s.path = pathIndex;
    s.segment = firstSegment;
    s.limit = limit != 0 ? limit : static_cast<uint8_t>(segmentCount(path));
    s.length = length;
    // The limit ends the run as an absolute segment index but counts lengths here: a run that
    // does not start at segment 0 ends a little before its duration, as the show was timed.
    s.total = 0;
    for (int i = 0; i < s.limit; ++i) s.total += keyLength(path, firstSegment + i);
    s.segmentStart = director.eventTime;
    s.segmentLength = segmentShare(length, keyLength(path, firstSegment + 1), s.total, s.limit);
    s.active = 1;
}

void updateCameraSpline() {
    CameraSpline& s = paths.cameraSpline;
    if (!s.active) return;
    const SplinePath& path = paths.splinePaths[s.path];
    float t = segmentProgress(director.showTime, s.segmentStart, s.segmentLength);
    if (!(t <= 1.0f)) {
        const int next = s.segment + 1;
        if (next >= s.limit) {
            s.active = 0;
            return;
        }
        s.segment = static_cast<uint8_t>(next);
        s.segmentStart += s.segmentLength;
        s.segmentLength = segmentShare(s.length, keyLength(path, next + 1), s.total, s.limit);
        // One boundary a frame: a t still above 1 is used as it stands and caught up next frame.
        t = segmentProgress(director.showTime, s.segmentStart, s.segmentLength);
    }
    const int seg = s.segment;
    CameraState c = camera.cameraState;
    c.eyeX = splineValue(path, seg, &PathKey::x, t);
    c.eyeY = splineValue(path, seg, &PathKey::y, t);
    c.eyeZ = splineValue(path, seg, &PathKey::z, t);
    c.targetX = splineValue(path, seg, &PathKey::tx, t);
    c.targetY = splineValue(path, seg, &PathKey::ty, t);
    c.targetZ = splineValue(path, seg, &PathKey::tz, t);
    const float rest = 1.0f - t;
    c.scale = pathKey(path, seg).scale * rest + pathKey(path, seg + 1).scale * t;
    setCamera(c);
}

// ---- Path runs ----

namespace {

void compactPathRuns() {
    int kept = 0;
    for (int i = 0; i < paths.pathRunCount; ++i)
        if (paths.pathRuns[i].active) paths.pathRuns[kept++] = paths.pathRuns[i];
    paths.pathRunCount = static_cast<uint8_t>(kept);
}

void updatePathRun(PathRun& run) {
    const SplinePath& path = paths.splinePaths[run.path];
    const int segments = segmentCount(path);
    if (run.segment >= segments) {  // a path without segments (or rebuilt shorter) has nothing to run
        run.active = 0;
        return;
    }
    float t = segmentProgress(director.showTime, run.T[run.segment], run.D[run.segment + 1]);
    if (!(t <= 1.0f)) {
        const int next = run.segment + 1;
        if (next >= segments) {
            run.active = 0;
            return;
        }
        run.segment = static_cast<uint8_t>(next);
        t = segmentProgress(director.showTime, run.T[next], run.D[next + 1]);
    }
    ObjectRecord& o = scene.objects[objectIndex(run.scene, run.object)];
    o.posX = truncToI16(splineValue(path, run.segment, &PathKey::x, t));
    o.posY = truncToI16(splineValue(path, run.segment, &PathKey::y, t));
    o.posZ = truncToI16(splineValue(path, run.segment, &PathKey::z, t));
}

}  // namespace

void startPathRun(uint8_t sceneIndex, uint8_t object, uint8_t pathIndex, double length) {
    // The count is a byte: make room from runs that have ended, and start nothing when the list
    // is still full rather than wrap the count and lose every running path.
    if (paths.pathRunCount == MAX_PATH_RUNS) compactPathRuns();
    if (paths.pathRunCount == MAX_PATH_RUNS) return;
    PathRun& run = paths.pathRuns[paths.pathRunCount];
    std::memset(&run, 0, sizeof run);
    run.segment = 0;
    run.scene = sceneIndex;
    run.object = object;
    run.path = pathIndex;
    run.length = length;
    run.active = 1;
    // Every run gets its segment times, a run of no duration too (its segments then pass one a
    // frame); the segment durations add up to the run's duration.
    const SplinePath& path = paths.splinePaths[pathIndex];
    const int segments = segmentCount(path);
    run.T[0] = director.eventTime;
    for (int i = 1; i <= segments; ++i) {
        run.D[i] = segmentShare(length, path.keys[i].len, path.totalLength, segments);
        run.T[i] = run.T[i - 1] + run.D[i];
    }
    ++paths.pathRunCount;
}

void updatePathRuns() {
    compactPathRuns();
    for (int i = 0; i < paths.pathRunCount; ++i)
        if (paths.pathRuns[i].active) updatePathRun(paths.pathRuns[i]);
}
