// Notes on the shapes, one per code of SHAPES: what each builds or does and what its settings mean.
// Mesh coordinates are the shape's own space: the world's up is -y, and z is the long or polar axis.
#include "content/showlang/show_reference_notes.h"

namespace showlang {

namespace {
// Every size and pos triple shares this range text; each shape's meaning text then says which of
// the three values it uses and how.
constexpr const char* LENGTHS = "three lengths";
// Radii, not diameters: size 2w,1w,1w gives a shape 4w long along x and 2w across y and z; shared
// by SHAPE_ELLIPSOID, SHAPE_HEIGHT_ELLIPSOID and SHAPE_DOME.
constexpr SettingNote RADII = {"size", LENGTHS, "radii along x, y and z; z is the polar axis"};
// z is a half-length, so sizeZ 3w spans -3w to +3w, 6w in all; shared by every tube shape, the
// ring loft and the path tube.
constexpr SettingNote TUBE_SIZE = {"size", LENGTHS, "radius along x, radius along y, half-length along z"};
// Row 0 sits at the +z pole and the last row at -z; SHAPE_MARKER's only note is this grid.
constexpr SettingNote ROUND_GRID = {"grid", "columns x rows", "columns around, rows from pole to pole (row 0 at +z)"};
// Unlike ROUND_GRID, rows run along the axis starting at -z, the end SHAPE_TUBE_CAPPED leaves
// open.
constexpr SettingNote TUBE_GRID = {"grid", "columns x rows", "columns around, rows along the axis from -z to +z"};
// A = the material's height-amount (0-255), h = the height texture's blue channel (0-255) at the point,
// one texel per grid point; sizes and displacements in stored units.
#define HEIGHT_NOTE(formula)                                                                           \
    {"material", "material name",                                                                     \
     "its height texture (blue channel h, one texel per grid point, at least as large as the grid) and " \
     "height-amount A (0-255) push the surface out: " formula " stored units"}
// With A 128, sizeX 64u and h 255, each radius grows by 128 x 64 x 255 / 256 = 8160 stored units;
// h 0 leaves it unchanged. HEIGHT_NOTE is undefined right after these four notes, so it is used
// nowhere else.
constexpr SettingNote HEIGHT_RADII = HEIGHT_NOTE("each radius grows by A x sizeX x h / 256");
// The divisor 16384 is 256 x 64: A 255, sizeX 64u and h 255 raise the ground by 255 x 64 x 255 /
// 16384, about 254 stored units.
constexpr SettingNote HEIGHT_PLANE = HEIGHT_NOTE("raised by A x sizeX x h / 16384");
// Growth scales with both sizeX and the ring radius sizeZ: A 64, sizeX 64u, h 128 and sizeZ 128u
// give 64 x 64 x 128 x 128 / 1048576 = 64 stored units.
constexpr SettingNote HEIGHT_TORUS = HEIGHT_NOTE("each tube half-width grows by A x sizeX x h x sizeZ / (16384 x 64)");
// A 180, h 200 and s 64u move a face by 180 x 200 x 64 / 720 = 3200 stored units, so on a long box
// the end faces move further than the sides; outward and inward boxes share the note, the
// direction being in each shape's effect text.
constexpr SettingNote HEIGHT_BOX = HEIGHT_NOTE("each face moves by A x h x s / 720, s the half-size along its normal");
#undef HEIGHT_NOTE
// Half-sizes: size 1w,1w,1w makes a cube 2w on a side.
constexpr SettingNote BOX_SIZE = {"size", LENGTHS, "half-sizes along x, y and z"};
// One grid serves all six faces, so a 4x4 grid gives each face 5 x 5 points, 150 in all.
constexpr SettingNote BOX_GRID = {"grid", "columns x rows", "grid of each of the six faces"};
// For shapes that build no grid of their own: clear-depth, both lights, mirror-eye and key curve.
constexpr SettingNote UNUSED_GRID = {"grid", "0x0", "not used"};
// Shared by the wall plane, the screen rectangle and the billboard; size 2w,1w,0 makes a rectangle
// 4w wide and 2w high.
constexpr SettingNote FLAT_SIZE = {"size", LENGTHS, "half-width along x and half-height along y; z unused"};
// Row 0 is the top because the world's up is -y in shape space.
constexpr SettingNote FLAT_GRID = {"grid", "columns x rows",
                                   "columns from +x to -x, rows from -y (top) to +y (bottom); texture u along "
                                   "the columns, v along the rows"};
}  // namespace

// Row n describes shape code n in SHAPES order; rows 24, 29 and 30 have no engine name but keep
// their places, so later codes stay aligned. Each list names only the settings that shape reads,
// and the unfilled notes of the seven stay null.
const EntryNote SHAPE_NOTES[] = {
    /* 0 */ {"SHAPE_ELLIPSOID", "closed ellipsoid about the object's position", {RADII, ROUND_GRID}},
    /* 1 */ {"SHAPE_TUBE", "open tube along z", {TUBE_SIZE, TUBE_GRID}},
    /* 2 */ {"SHAPE_TUBE_CLOSED", "tube along z with both end rows pinched onto the axis", {TUBE_SIZE, TUBE_GRID}},
    /* 3 */ {"SHAPE_TUBE_CAPPED", "tube along z with its +z end pinched onto the axis", {TUBE_SIZE, TUBE_GRID}},
    /* 4 */ {"SHAPE_PLANE",
             "flat rectangle in the x-y plane (a wall): normals=front shows it from +z, back from -z, zero and "
             "back-open from both sides",
             {FLAT_SIZE, FLAT_GRID}},
    /* 5 */ {"SHAPE_HEIGHT_PLANE", "ground in the x-z plane, raised toward -y (up) by the height texture",
             {{"size", LENGTHS, "half-width along x, half-depth along z; z unused"},
              {"grid", "columns x rows", "columns from +x to -x, rows from -z to +z"},
              HEIGHT_PLANE}},
    /* 6 */ {"SHAPE_HEIGHT_ELLIPSOID", "ellipsoid whose radii grow by the height texture", {RADII, ROUND_GRID, HEIGHT_RADII}},
    /* 7 */ {"SHAPE_HEIGHT_TUBE", "open tube whose radius grows by the height texture", {TUBE_SIZE, TUBE_GRID, HEIGHT_RADII}},
    /* 8 */ {"SHAPE_BOX", "box of six faces, each a full grid with its own texture", {BOX_SIZE, BOX_GRID}},
    /* 9 */ {"SHAPE_BOX_OUT", "box whose faces are pushed out by the height texture", {BOX_SIZE, BOX_GRID, HEIGHT_BOX}},
    /* 10 */ {"SHAPE_BOX_IN", "box whose faces are pushed in by the height texture", {BOX_SIZE, BOX_GRID, HEIGHT_BOX}},
    /* 11 */ {"SHAPE_SCREEN_RECT",
              "rectangle fixed on the screen at the target's depth, ignoring the camera, drawn without depth "
              "test; normals=front shows it, back hides it",
              {{"size", "two lengths; 256u spans 8 view units", "width and height"},
               {"pos", "two lengths; 64u is 1 view unit", "x right and y down from the centre; z unused"},
               FLAT_GRID}},
    /* 12 */ {"SHAPE_CLEAR_DEPTH", "clears the depth buffer when reached: what follows draws over what came before",
              {UNUSED_GRID}},
    /* 13 */ {"SHAPE_TORUS", "ring about the x axis",
              {{"size", LENGTHS,
                "tube half-widths sizeX x sizeZ / 64 (along x) and sizeY x sizeZ / 64 (across the ring), then the "
                "ring radius sizeZ"},
               {"grid", "columns x rows", "columns around the tube, rows around the ring (at least 2, rounded down "
                                          "to even); u around the tube, v around the ring"}}},
    /* 14 */ {"SHAPE_HEIGHT_TORUS", "torus whose tube grows by the height texture",
              {{"size", LENGTHS, "as SHAPE_TORUS"}, {"grid", "columns x rows", "as SHAPE_TORUS"}, HEIGHT_TORUS}},
    /* 15 */ {"SHAPE_DIR_LIGHT",
              "directional light shining from its position toward the scene's origin; colours from its material "
              "(diffuse, ambient, specular); at most 8 lights per scene",
              {{"pos", LENGTHS, "where the light comes from"}, UNUSED_GRID}},
    /* 16 */ {"SHAPE_POINT_LIGHT", "point light at its position; colours from its material; at most 8 lights per scene",
              {{"pos", LENGTHS, "position"},
               {"size", "three stored values",
                "range sizeX x camera scale / 100 view units, then linear (sizeY / 64) and quadratic "
                "(sizeZ / 64) attenuation"},
               UNUSED_GRID}},
    /* 17 */ {"SHAPE_RING_LOFT",
              "tube whose row i is placed and scaled by modifier entry i (param0-2 offset in u, param3 scale, 256 "
              "keeps the radius); rows beyond the list stay plain",
              {TUBE_SIZE, TUBE_GRID}},
    /* 18 */ {"SHAPE_PATH_TUBE",
              "tube whose rings follow the (y, z) path of its modifier entries (param0-2 position in u, param3 "
              "scale, 256 keeps the radius), each ring turned along the path",
              {TUBE_SIZE, TUBE_GRID}},
    /* 19 */ {"SHAPE_GRAB_FRAME", "copies the frame drawn so far into its texture, which must be a mode=target texture",
              {{"texture", "a mode=target texture", "where the frame goes"}}},
    /* 20 */ {"SHAPE_VIEW",
              "draws another scene with a preset, over the views before it; a scene with views draws only its views",
              {{"scene", "scene name or 0-63 (stored in pos X)", "the scene drawn"},
               {"preset", "preset name or 0-255 (stored in pos Y)", "its camera; saved (255) keeps the current one"}}},
    /* 21 */ {"SHAPE_FOG",
              "linear fog in its material's ambient colour for every object drawn after it in the frame",
              {{"size", "two stored values (not world lengths); a third is accepted and not used",
                "fog starts at depth sizeX x camera scale / 3 and is full at sizeY x camera scale / 3 view units "
                "from the eye (the target is 4 view units away); size=12u,48u at scale 1 starts at the target"}}},
    /* 22 */ {"SHAPE_BILLBOARD",
              "flat rectangle centred on its position that always faces the viewer, sized by the camera scale; "
              "normals=back shows it, front never; its texture appears mirrored left to right. Modifiers move "
              "only its centre: Scale, turns and flips do not change its size or facing, which is size x the "
              "camera scale",
              {FLAT_SIZE, FLAT_GRID}},
    /* 23 */ {"SHAPE_DOME",
              "the +z half of an ellipsoid: pole at +z, rim in the x-y plane; seen from -z with normals=back, a "
              "large dome behind the scene is a background",
              {RADII, {"grid", "columns x rows", "columns around, rows from the pole to the rim"}}},
    /* 24 */ {nullptr, "no shape (written by number)", {}},
    /* 25 */ {"SHAPE_SAMPLER_STATE", "sets the texture filters of samplers 0-2 for the objects after it",
              {{"pos", "three stored codes: 1 point, 2 linear (write 2u)", "filter of samplers 0, 1 and 2"}}},
    /* 26 */ {"SHAPE_SHADE_STATE", "sets the shading of the objects after it",
              {{"pos", "pos X, stored: 1u flat, 2u smooth", "shading mode"}}},
    /* 27 */ {"SHAPE_MARKER", "sphere of radius 0.5w whatever its size", {ROUND_GRID}},
    /* 28 */ {"SHAPE_MIRROR_EYE", "no visible effect", {UNUSED_GRID}},
    /* 29 */ {nullptr, "no shape (written by number)", {}},
    /* 30 */ {nullptr, "no shape (written by number)", {}},
    /* 31 */ {"SHAPE_KEY_CURVE",
              "thin white line through the key points of its modifier entries (param0-2 in u); GetSplObj makes a "
              "path from it",
              {UNUSED_GRID}},
};

}  // namespace showlang
