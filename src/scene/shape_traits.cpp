/*
 * Holds one row per shape code, read by the mesh builder, the object drawing and the show checks.
 * Rows are indexed by code, so their order must follow the ShapeCode values. Codes 24, 29 and 30
 * have rows with no name and kind None; 29 and 30 still set blendedPassOnly. For a code below 0 or
 * at SHAPE_TRAIT_COUNT and above, shapeTraits returns NO_SHAPE: no name, kind None, every flag
 * false.
 */
#include "scene/shape_traits.h"

namespace {
// One-letter aliases keep each row on one line; X marks a set flag and o a clear one.
constexpr ShapeKind M = ShapeKind::Mesh, L = ShapeKind::Light, C = ShapeKind::Command, N = ShapeKind::None;
constexpr bool o = false, X = true;
const ShapeTraits NO_SHAPE = {nullptr, N, o, o, o, o, o, o};
}  // namespace

// Columns: name, kind, heightMapped, box, flat, texIdxIsSlot, blendedPassOnly, turnsOneBoxFace.
const ShapeTraits SHAPE_TRAITS[SHAPE_TRAIT_COUNT] = {
    /* 0 */ {"SHAPE_ELLIPSOID", M, o, o, o, X, o, o},
    /* 1 */ {"SHAPE_TUBE", M, o, o, o, X, o, o},
    /* 2 */ {"SHAPE_TUBE_CLOSED", M, o, o, o, X, o, o},
    /* 3 */ {"SHAPE_TUBE_CAPPED", M, o, o, o, X, o, o},
    /* 4 */ {"SHAPE_PLANE", M, o, o, X, X, o, o},
    /* 5 */ {"SHAPE_HEIGHT_PLANE", M, X, o, o, X, o, o},
    /* 6 */ {"SHAPE_HEIGHT_ELLIPSOID", M, X, o, o, X, o, o},
    /* 7 */ {"SHAPE_HEIGHT_TUBE", M, X, o, o, X, o, o},
    /* 8 */ {"SHAPE_BOX", M, o, X, o, X, o, o},
    /* 9 */ {"SHAPE_BOX_OUT", M, X, X, o, X, o, o},
    /* 10 */ {"SHAPE_BOX_IN", M, X, X, o, X, o, o},
    /* 11 */ {"SHAPE_SCREEN_RECT", M, o, o, X, X, o, X},
    /* 12 */ {"SHAPE_CLEAR_DEPTH", C, o, o, o, o, o, X},
    /* 13 */ {"SHAPE_TORUS", M, o, o, o, X, o, X},
    /* 14 */ {"SHAPE_HEIGHT_TORUS", M, X, o, o, X, o, o},
    /* 15 */ {"SHAPE_DIR_LIGHT", L, o, o, o, o, o, o},
    /* 16 */ {"SHAPE_POINT_LIGHT", L, o, o, o, o, o, o},
    /* 17 */ {"SHAPE_RING_LOFT", M, o, o, o, X, o, o},
    /* 18 */ {"SHAPE_PATH_TUBE", M, o, o, o, X, o, o},
    /* 19 */ {"SHAPE_GRAB_FRAME", C, o, o, o, X, o, o},
    /* 20 */ {"SHAPE_VIEW", C, o, o, o, o, o, o},
    /* 21 */ {"SHAPE_FOG", C, o, o, o, o, o, o},
    /* 22 */ {"SHAPE_BILLBOARD", M, o, o, X, X, o, o},
    /* 23 */ {"SHAPE_DOME", M, o, o, o, X, o, o},
    /* 24 */ {nullptr, N, o, o, o, o, o, o},
    /* 25 */ {"SHAPE_SAMPLER_STATE", C, o, o, o, o, o, o},
    /* 26 */ {"SHAPE_SHADE_STATE", C, o, o, o, o, o, o},
    /* 27 */ {"SHAPE_MARKER", M, o, o, o, X, o, o},
    /* 28 */ {"SHAPE_MIRROR_EYE", C, o, o, o, o, o, o},
    /* 29 */ {nullptr, N, o, o, o, o, X, o},
    /* 30 */ {nullptr, N, o, o, o, o, X, o},
    /* 31 */ {"SHAPE_KEY_CURVE", C, o, o, o, o, o, o},
};

// A stored byte code of 32-255 gets NO_SHAPE, so callers need no range check of their own.
const ShapeTraits& shapeTraits(int code) { return code >= 0 && code < SHAPE_TRAIT_COUNT ? SHAPE_TRAITS[code] : NO_SHAPE; }
