// Spline paths and the runs along them: the camera spline (one, global) and object path runs (a
// compacted list). Paths are built from camera presets or from a key-curve object's modifier
// entries and are followed at constant speed along their length, one Catmull-Rom segment at a time.
#pragma once
#include <cstdint>

constexpr int SPLINE_PATH_COUNT = 256;
constexpr int PATH_KEYS = 64;
constexpr int PATH_RUN_SLOTS = 256;
constexpr int MAX_PATH_RUNS = 255;  // the count is a byte

struct PathKey {
    double x, y, z;        // position (the eye for camera paths)
    double tx, ty, tz;     // target (camera paths only)
    double roll, scale;    // camera paths only
    double len;            // distance to the next key's position
};

// A path of n keys has n - 3 segments; segment s runs from key s + 1 to key s + 2 and is timed by
// len(s + 1). Keys 0 and n - 1 only shape the ends.
struct SplinePath {
    uint8_t keyCount;
    double totalLength;
    PathKey keys[PATH_KEYS];
};

struct CameraSpline {
    uint8_t active;
    uint8_t path;
    uint8_t segment;
    uint8_t limit;          // the run ends when the segment reaches it
    double length;          // whole duration
    double total;           // sum of the segment lengths that time the run
    double segmentStart;
    double segmentLength;
};

struct PathRun {
    uint8_t active;
    double length;
    uint8_t segment;
    uint8_t scene, object, path;
    double T[PATH_KEYS];  // segment start times
    double D[PATH_KEYS];  // D[s + 1] is the duration of segment s
};

struct PathState {
    SplinePath splinePaths[SPLINE_PATH_COUNT];
    CameraSpline cameraSpline;
    PathRun pathRuns[PATH_RUN_SLOTS];
    uint8_t pathRunCount;
};
extern PathState paths;

void resetPaths();
void stopCameraSpline();

// Key k of a path; keys past the table read as zero, so no run or curve reads past a path.
const PathKey& pathKey(const SplinePath& path, int k);

// GetSplCam: path P from camera presets A .. B.
void buildCameraPath(uint8_t firstPreset, uint8_t lastPreset, uint8_t path);
// GetSplObj: path P from the entries of a key-curve object's live modifier list.
void buildObjectPath(uint8_t path, uint8_t sceneIndex, uint8_t object);

void startCameraSpline(uint8_t path, uint8_t firstSegment, uint8_t limit, double length);
void startPathRun(uint8_t sceneIndex, uint8_t object, uint8_t path, double length);

void updateCameraSpline();
void updatePathRuns();
