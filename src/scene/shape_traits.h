// What each shape code is: its name in the show language and the traits that decide how it is built,
// drawn and checked. One row per code, read by the mesh builder, the object drawing and the show
// language's checks, warnings and report instead of lists of shape codes of their own.
#pragma once
#include <cstdint>

enum class ShapeKind : uint8_t { Mesh, Light, Command, None };

struct ShapeTraits {
    const char* name;       // null for codes without a name (24, 29, 30 and 32-255)
    ShapeKind kind;
    bool heightMapped;      // reads the material's height texture, one texel per grid point
    bool box;               // six face grids
    bool flat;              // one flat face, so a cull mode can hide it from every view
    bool texIdxIsSlot;      // texIdx names a texture slot (mesh shapes, and the frame grab that fills one)
    bool blendedPassOnly;   // skipped in the opaque pass; takes the mesh path in the blended one
    bool turnsOneBoxFace;   // the texture turn modifier applies to one box face only
};

constexpr int SHAPE_TRAIT_COUNT = 32;  // codes past the table have no name and no kind
extern const ShapeTraits SHAPE_TRAITS[SHAPE_TRAIT_COUNT];
const ShapeTraits& shapeTraits(int code);
