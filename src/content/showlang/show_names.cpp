#include "content/showlang/show_names.h"

namespace showlang {

namespace {
constexpr ShapeKind M = ShapeKind::Mesh, L = ShapeKind::Light, C = ShapeKind::Command, N = ShapeKind::None;
}

const ShapeInfo SHAPES[SHAPE_NAME_COUNT] = {
    /* 0 */ {"SHAPE_ELLIPSOID", M, false, false},
    /* 1 */ {"SHAPE_TUBE", M, false, false},
    /* 2 */ {"SHAPE_TUBE_CLOSED", M, false, false},
    /* 3 */ {"SHAPE_TUBE_CAPPED", M, false, false},
    /* 4 */ {"SHAPE_PLANE", M, false, false},
    /* 5 */ {"SHAPE_HEIGHT_PLANE", M, true, false},
    /* 6 */ {"SHAPE_HEIGHT_ELLIPSOID", M, true, false},
    /* 7 */ {"SHAPE_HEIGHT_TUBE", M, true, false},
    /* 8 */ {"SHAPE_BOX", M, false, true},
    /* 9 */ {"SHAPE_BOX_OUT", M, true, true},
    /* 10 */ {"SHAPE_BOX_IN", M, true, true},
    /* 11 */ {"SHAPE_SCREEN_RECT", M, false, false},
    /* 12 */ {"SHAPE_CLEAR_DEPTH", C, false, false},
    /* 13 */ {"SHAPE_TORUS", M, false, false},
    /* 14 */ {"SHAPE_HEIGHT_TORUS", M, true, false},
    /* 15 */ {"SHAPE_DIR_LIGHT", L, false, false},
    /* 16 */ {"SHAPE_POINT_LIGHT", L, false, false},
    /* 17 */ {"SHAPE_RING_LOFT", M, false, false},
    /* 18 */ {"SHAPE_PATH_TUBE", M, false, false},
    /* 19 */ {"SHAPE_GRAB_FRAME", C, false, false},
    /* 20 */ {"SHAPE_VIEW", C, false, false},
    /* 21 */ {"SHAPE_FOG", C, false, false},
    /* 22 */ {"SHAPE_BILLBOARD", M, false, false},
    /* 23 */ {"SHAPE_DOME", M, false, false},
    /* 24 */ {nullptr, N, false, false},
    /* 25 */ {"SHAPE_SAMPLER_STATE", C, false, false},
    /* 26 */ {"SHAPE_SHADE_STATE", C, false, false},
    /* 27 */ {"SHAPE_MARKER", M, false, false},
    /* 28 */ {"SHAPE_MIRROR_EYE", C, false, false},
    /* 29 */ {nullptr, N, false, false},
    /* 30 */ {nullptr, N, false, false},
    /* 31 */ {"SHAPE_KEY_CURVE", C, false, false},
};

ShapeInfo shapeInfo(int code) {
    if (code >= 0 && code < SHAPE_NAME_COUNT) return SHAPES[code];
    return {nullptr, ShapeKind::None, false, false};
}

int NameTable::find(std::string_view text) const {
    for (int i = 0; i < count; ++i)
        if (text == names[i]) return i;
    return -1;
}

const char* NameTable::name(int value) const { return value >= 0 && value < count ? names[value] : nullptr; }

namespace {

// Blend: what the blended pass does with the object's colour.
const char* const BLEND[] = {"opaque", "add", "reverse-subtract", "subtract", "min", "max", "alpha"};
// Normal modes: how the builder forms normals and which faces are culled.
const char* const NORMAL[] = {"front", "zero", "back", "to-camera", "back-open", "hidden"};
// Texture-stage operations of the material's stages 1 and 2: coordinate source, then operation.
const char* const STAGE_OP[] = {"off",       "reflect-add", "reflect-sub", "reflect-mul",
                                "sphere-add", "sphere-sub", "sphere-mul",  "uv-add",
                                "uv-sub",    "uv-mul",      "bump",        "dmap"};
const char* const SLOT_MODE[] = {"texture", "target", "none"};

}  // namespace

const NameTable BLEND_NAMES{BLEND, 7};
const NameTable NORMAL_NAMES{NORMAL, 6};
const NameTable STAGE_OP_NAMES{STAGE_OP, 12};
const NameTable SLOT_MODE_NAMES{SLOT_MODE, 3};

}  // namespace showlang
