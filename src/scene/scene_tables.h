// The scene tables: 64 scenes of 256 object slots, each slot's modifier list, and the materials
// with their side tables. All of it is plain fixed-size data with the field orders of the stored formats; every
// subsystem indexes it directly. Per-object operations act on the current object: the object of
// `currentScene` at that scene's `objectCursor`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/check.h"

#include "scene/units.h"

constexpr int SCENE_COUNT = 64;
constexpr int OBJECT_SLOTS = 256;
constexpr int MAX_OBJECTS = 255;      // objectCount is a byte
constexpr int MODIFIER_SLOTS = 64;
constexpr int MATERIAL_COUNT = 256;

// Shape codes. Codes 24, 29, 30 and 32-255 have no name and no evaluator. Objects of codes 29 and 30
// are skipped in the opaque pass and built in the blended one with every point at the object's
// origin, where only their modifiers move them (scene/shape_traits.h: blendedPassOnly).
enum ShapeCode : uint8_t {
    SHAPE_ELLIPSOID = 0,
    SHAPE_TUBE = 1,
    SHAPE_TUBE_CLOSED = 2,
    SHAPE_TUBE_CAPPED = 3,
    SHAPE_PLANE = 4,
    SHAPE_HEIGHT_PLANE = 5,
    SHAPE_HEIGHT_ELLIPSOID = 6,
    SHAPE_HEIGHT_TUBE = 7,
    SHAPE_BOX = 8,
    SHAPE_BOX_OUT = 9,
    SHAPE_BOX_IN = 10,
    SHAPE_SCREEN_RECT = 11,
    SHAPE_CLEAR_DEPTH = 12,
    SHAPE_TORUS = 13,
    SHAPE_HEIGHT_TORUS = 14,
    SHAPE_DIR_LIGHT = 15,
    SHAPE_POINT_LIGHT = 16,
    SHAPE_RING_LOFT = 17,
    SHAPE_PATH_TUBE = 18,
    SHAPE_GRAB_FRAME = 19,
    SHAPE_VIEW = 20,
    SHAPE_FOG = 21,
    SHAPE_BILLBOARD = 22,
    SHAPE_DOME = 23,
    SHAPE_SAMPLER_STATE = 25,
    SHAPE_SHADE_STATE = 26,
    SHAPE_MARKER = 27,
    SHAPE_MIRROR_EYE = 28,
    SHAPE_KEY_CURVE = 31,
};
// What each code is and how it is treated: scene/shape_traits.h.

// One object slot. Positions and sizes in stored units (STORED_UNITS_PER_WORLD_UNIT to a world unit).
struct ObjectRecord {
    int16_t posX, posY, posZ;
    int16_t sizeX, sizeY, sizeZ;
    uint8_t shape;
    uint8_t segU, segV;        // grid columns, rows
    uint8_t texRepU, texRepV;  // texture repeats along columns, rows
    uint8_t matIdx;
    uint8_t texIdx;
    uint8_t blend;     // 0 opaque pass; 1-6 blend set-ups of the blended pass
    uint8_t normMode;  // normals and culling; 5 hides the object
    uint8_t linkObj;
    uint8_t linkMode;  // 0 none, 1 link, 2 link with the point shifted by this object's position
};

constexpr int MODIFIER_PARAM_COUNT = 5;  // param0 ... param4
struct Modifier {
    int16_t param0, param1, param2, param3, param4;
    uint8_t kind;
};

struct ModifierList {
    uint8_t count;  // 0-64 entries in use
    Modifier entries[MODIFIER_SLOTS];
};

using SceneTable = ObjectRecord[SCENE_COUNT * OBJECT_SLOTS];
using ModifierTable = ModifierList[SCENE_COUNT * OBJECT_SLOTS];

struct ColourValue {
    float r, g, b, a;
};

// Laid out as the device's material record and handed to it unchanged.
struct MaterialRecord {
    ColourValue Diffuse;
    ColourValue Ambient;
    ColourValue Specular;
    ColourValue Emissive;
    float Power;
};

// The live tables.
struct SceneState {
    ObjectRecord objects[SCENE_COUNT * OBJECT_SLOTS];
    ModifierList modifiers[SCENE_COUNT * OBJECT_SLOTS];
    uint8_t objectCount[SCENE_COUNT];
    uint8_t objectCursor[SCENE_COUNT];
    uint8_t currentScene;
    // The materials and their side tables, indexed by matIdx.
    MaterialRecord materials[MATERIAL_COUNT];
    int32_t displaceTexture[MATERIAL_COUNT];
    int32_t displaceAmount[MATERIAL_COUNT];
    uint8_t stage1Op[MATERIAL_COUNT], stage1Tex[MATERIAL_COUNT];
    uint8_t stage2Op[MATERIAL_COUNT], stage2Tex[MATERIAL_COUNT];
};

// Normal modes (ObjectRecord::normMode): how normals are made and which faces are culled. Codes
// from 6 up keep the previous object's cull.
enum NormMode : uint8_t {
    NORM_FRONT = 0,      // culls faces wound counter-clockwise on screen
    NORM_ZERO = 1,       // zero normals, nothing culled
    NORM_BACK = 2,       // culls faces wound clockwise on screen
    NORM_TO_CAMERA = 3,  // nothing culled
    NORM_BACK_OPEN = 4,  // nothing culled
    NORM_HIDDEN = 5,     // the object is not drawn
};

// Texture-stage operations of the material side tables. Operations below STAGE_OP_PLAIN_COUNT set up
// their own stage from a row of the renderer's stage table (0 turns the stage off, the others bind
// the stage's texture); the rest act on stage 1 only and leave stage 2 alone.
enum StageOp : uint8_t {
    STAGE_OP_OFF = 0,
    STAGE_OP_PLAIN_COUNT = 10,
    STAGE_OP_BUMP = 10,       // stage 1's texture bump-maps stage 2's
    STAGE_OP_DISPLACE = 11,   // sets the displacement sampler's offset and nothing else
    STAGE_OP_NO_EFFECT = 12,  // this and every code above it leave both stages as they are
};

extern SceneState scene;

// Back to the state at process start (all zero).
void resetSceneTables();

inline int objectIndex(int sceneIndex, int object) {
    VORTELLE_CHECK(sceneIndex >= 0 && sceneIndex < SCENE_COUNT && object >= 0 && object < OBJECT_SLOTS);
    return sceneIndex * OBJECT_SLOTS + object;
}
inline uint8_t currentObjectIndex() { return scene.objectCursor[scene.currentScene]; }
inline ObjectRecord& currentObject() {
    return scene.objects[objectIndex(scene.currentScene, scene.objectCursor[scene.currentScene])];
}
inline ModifierList& currentModifiers() {
    return scene.modifiers[objectIndex(scene.currentScene, scene.objectCursor[scene.currentScene])];
}
inline void selectObject(uint8_t object) { scene.objectCursor[scene.currentScene] = object; }
// The scene the show opens on: the player, the authoring mode and the show check start from it.
constexpr uint8_t SHOW_START_SCENE = 2;
// Makes `sceneIndex` the scene the per-object operations act on.
inline void selectScene(uint8_t sceneIndex) { scene.currentScene = sceneIndex; }

// A copy of the live tables to put back later (a loop's restart), as the pages that hold anything:
// of the tables' 13 MB a few hundred KB for the built-in show. The other pages are zero in the
// copy, and a restore clears them where the run since wrote them.
constexpr size_t SCENE_COPY_PAGE_BYTES = 4096;
struct SceneTablesCopy {
    std::vector<uint32_t> pages;  // page numbers of `scene`, ascending
    std::vector<uint8_t> bytes;   // those pages' bytes, one after the other (the last page is shorter)
};
void copySceneTables(SceneTablesCopy& out);
void restoreSceneTables(const SceneTablesCopy& copy);

// Writes the default object into scene 0 (part of the scene defaults, scene/scene_defaults.h).
void writeDefaultObject();
