// Notes on the modifier kinds, one per kind of MODIFIER_KINDS, in kind order. Kinds 0-57 read their
// parameters as lengths (stored / 64, so written in w); the animators and the kinds after them read
// the stored integers (written in u).
#include "content/showlang/show_reference_notes.h"

namespace showlang {

namespace {
// Kinds 0-57 store each length as w x 64, so a radius written 2w is stored as 128u and 0.5w as
// 32u; every setting tagged with this note is read that way, in the object's own coordinates
// rather than the world's.
constexpr const char* LEN = "length (w), object space";
// Turns count in quarter turns of 64u each: 2w (128u) is a half turn, 4w (256u) a full turn, and
// 0.5w (32u) an eighth of a turn.
constexpr const char* QUARTERS = "1w (64u) per quarter turn";
// Scale factors are fixed point with 64u as one: 2w (128u) doubles, 0.5w (32u) halves; Proximity's
// distance factor is read on the same scale.
constexpr const char* FACTOR = "1w (64u) is x1";
// For settings read without the /64 step, the value written in u is the value used: MaskRows with
// firstRow 2u and rowCount 3u masks rows 2, 3 and 4, and Proximity with objectCount 3u measures
// three objects.
constexpr const char* RAW = "stored integer (u)";
// Texture rates are halved when applied: 2w maps one repeat onto each world unit, 1w stretches one
// repeat over two units, and 4w fits two repeats into one unit; scaleU and scaleV share this note.
constexpr const char* TEX_RATE = "length (w); 2w is one texture repeat per world unit";
// Phase spreads over the whole grid on each axis at once: 1w adds 22.5 degrees across all the rows
// and 22.5 across the columns, so 4w gives a quarter turn each way and 16w one full cycle.
constexpr const char* WAVE_FREQ = "length (w); 1w turns 22.5 degrees across all the rows and as much across the columns";
// The texture waves use twice the rate of WAVE_FREQ: 1w spans 45 degrees across the grid, so 8w
// runs one full cycle and 2w a quarter of one.
constexpr const char* GRID_FREQ = "length (w); 1w is 45 degrees across the grid";
}  // namespace

// Common notes, found by name, for any setting an entry of MODIFIER_NOTES leaves out of its own
// list; the row whose three pointers are all null ends the table, so new names must go above it.
// speed0, offset0 and amp0 describe only the first of the animators' five settings, whose other
// four are noted per entry through ANIM5. Worked from the speed0 note: 256u gives a 2048 ms sine
// cycle, and at the same speed a sawtooth cycle lasts about 1304 ms.
const SettingNote MODIFIER_PARAM_NOTES[] = {
    {"centreX", LEN, "x of the sphere the kind acts inside (or its centre)"},
    {"centreY", LEN, "y of the sphere"},
    {"centreZ", LEN, "z of the sphere"},
    {"radius", LEN, "sphere radius: a point is inside when nearer the centre than |radius|"},
    {"amount", LEN, "strength"},
    {"quarterTurns", QUARTERS, "turn"},
    {"factor", FACTOR, "scale factor"},
    {"frequency", WAVE_FREQ, "wave frequency"},
    {"scaleU", TEX_RATE, "texture u per unit"},
    {"scaleV", TEX_RATE, "texture v per unit"},
    {"speed0", "stored integer (u); at 256u a sine cycle lasts 2048 ms, a sawtooth about 1304 ms",
     "animation speed of parameter 0 of the later entries"},
    {"offset0", "stored integer (u); 256u per sine turn", "phase of parameter 0 of the later entries"},
    {"amp0", "stored integer (u); the parameter swings by amp/64 of its unit (64u = 1w)",
     "amplitude for parameter 0 of the later entries"},
    {nullptr, nullptr, nullptr},
};

// The animators' five settings differ only in the parameter they drive.
#define ANIM5(prefix, note)                                                                        \
    {#prefix "0", note, "for parameter 0 of the later entries"},                                  \
        {#prefix "1", note, "for parameter 1"}, {#prefix "2", note, "for parameter 2"},            \
        {#prefix "3", note, "for parameter 3"}, {#prefix "4", note, "for parameter 4"}

// Row n describes modifier kind n, so rows must stay in MODIFIER_KINDS order and a new kind needs
// a row at its own index; the bracketed numbers only label the rows. An empty settings list leaves
// all seven notes null, so every setting of that kind takes its note from MODIFIER_PARAM_NOTES;
// ANIM5 fills five notes and leaves two null, and the first null ends the list. Worked from the
// Proximity line: with an average size of 100, scale x1 and a nearest distance of 30, param4
// becomes 70, and any scaled distance of 100 or more gives 0.
const EntryNote MODIFIER_NOTES[] = {
    /* 0 */ {"Bulge", "inside the sphere: amount 0.5w puts points on the sphere (negative radius pulls in)", {}},
    /* 1 */ {"Clamp", "clamps x, y and z to the cube of half-side |radius| about the centre", {}},
    /* 2 */ {"SwirlX", "inside: turns about the x axis by amount x sin(80 deg x (radius - distance)) radians", {}},
    /* 3 */ {"SwirlY", "inside: turns about the y axis by amount x sin(80 deg x (radius - distance)) radians", {}},
    /* 4 */ {"SwirlZ", "inside: turns about the z axis by amount x sin(80 deg x (radius - distance)) radians", {}},
    /* 5 */ {"WaveTurnY", "inside: turns about y by amount x sin(80 deg x dx) radians", {}},
    /* 6 */ {"WaveTurnZ", "inside: turns about z by amount x sin(80 deg x dx) radians", {}},
    /* 7 */ {"WaveTurnX", "inside: turns about x by amount x sin(80 deg x dx) radians", {}},
    /* 8 */ {"LocalTurnX", "inside: turns about x through the centre", {}},
    /* 9 */ {"LocalTurnY", "inside: turns about y through the centre", {}},
    /* 10 */ {"LocalTurnZ", "inside: turns about z through the centre", {}},
    /* 11 */ {"TurnX", "turns about the object's x axis", {}},
    /* 12 */ {"TurnY", "turns about the object's y axis", {}},
    /* 13 */ {"TurnZ", "turns about the object's z axis", {}},
    /* 14 */ {"FlipX", "x := -x", {}},
    /* 15 */ {"FlipY", "y := -y", {}},
    /* 16 */ {"FlipZ", "z := -z", {}},
    /* 17 */ {"LocalScale", "inside: scales about the centre by scale/256", {{"scale", "length (w); 256w is x1", "scale x 256"}}},
    /* 18 */ {"ScaleInside", "inside: scales about the object's origin", {}},
    /* 19 */ {"Scale", "scales about the object's origin", {}},
    /* 20 */ {"ScaleX", "scales x", {}},
    /* 21 */ {"ScaleY", "scales y", {}},
    /* 22 */ {"ScaleZ", "scales z", {}},
    /* 23 */ {"TaperAlongY", "x and z scaled by 1 + y x rate x 33 / (sizeY + 1)",
              {{"rateZ", LEN, "taper of z"}, {"rateX", LEN, "taper of x"}}},
    /* 24 */ {"TaperAlongX", "y and z scaled by 1 + x x rate x 33 / (sizeX + 1)",
              {{"rateZ", LEN, "taper of z"}, {"rateY", LEN, "taper of y"}}},
    /* 25 */ {"TaperAlongZ", "x and y scaled by 1 + z x rate x 33 / (sizeZ + 1)",
              {{"rateX", LEN, "taper of x"}, {"rateY", LEN, "taper of y"}}},
    /* 26 */ {"ShearXByY", "x += y x rate x 33 / (sizeY + 1)", {{"rate", LEN, "shear"}}},
    /* 27 */ {"ShearYByX", "y += x x rate x 33 / (sizeX + 1)", {{"rate", LEN, "shear"}}},
    /* 28 */ {"ShearZByY", "z += y x rate x 33 / (sizeZ + 1)", {{"rate", LEN, "shear"}}},
    /* 29 */ {"WobbleY", "inside: turns about y by 3 x amount x sin(4 x radius deg x dx)", {}},
    /* 30 */ {"WobbleZ", "inside: turns about z by 3 x amount x sin(4 x radius deg x dy)", {}},
    /* 31 */ {"WobbleX", "inside: turns about x by 3 x amount x sin(4 x radius deg x dy)", {}},
    /* 32 */ {"Bowl", "inside: y += amount x (x^2 + z^2) / 2", {}},
    /* 33 */ {"BowlOver", "y += amount x (x^2 + z^2) / 2 / (y + offsetY) where |y + offsetY| >= 1",
              {{"offsetY", LEN, "offset added to y in the divisor"}}},
    /* 34 */ {"Move", "moves every point by (x, y, z)",
              {{"x", LEN, "x offset"}, {"y", LEN, "y offset"}, {"z", LEN, "z offset"}}},
    /* 35 */ {"Orbit", "x += amount sin t, y += amount cos t, t growing over the grid", {}},
    /* 36 */ {"OrbitMirrored", "as Orbit with the columns counted backwards", {}},
    /* 37 */ {"WaveXZ", "y += amountX sin(32 x x frequencyX) / 2 + amountZ sin(32 z frequencyZ) / 2",
              {{"frequencyX", LEN, "frequency along x"},
               {"frequencyZ", LEN, "frequency along z"},
               {"amountZ", LEN, "height of the z wave x 2"},
               {"amountX", LEN, "height of the x wave x 2"}}},
    /* 38 */ {"RadialWave", "y += amount x sin(frequency x distance from the centre in x-z)",
              {{"frequency", "length (w), radians per world unit", "ring frequency"}}},
    /* 39 */ {"MaskOnInside", "points inside the sphere: mask on", {}},
    /* 40 */ {"MaskOffInside", "points inside the sphere: mask off (later deformers skip them)", {}},
    /* 41 */ {"MaskOn", "mask on for every point", {}},
    /* 42 */ {"MaskOff", "mask off for every point: later kinds other than the mask kinds skip it", {}},
    /* 43 */ {"MaskToggle", "mask inverted", {}},
    /* 44 */ {"MaskOddGrid", "keeps the mask on only where row and column are both odd", {}},
    /* 45 */ {"MaskInside", "mask on inside the sphere, off outside", {}},
    /* 46 */ {"TexTurn", "turns the texture coordinates",
              {{"face", LEN, "on SHAPE_SCREEN_RECT, SHAPE_CLEAR_DEPTH and SHAPE_TORUS the kind acts only when "
                             "this equals the last box face built; leave 0 elsewhere"}}},
    /* 47 */ {"TexSwirl", "texture coordinates moved by amount/8 along a circle growing over the grid", {}},
    /* 48 */ {"TexRipple", "texture coordinates rippled by distance from the texture centre",
              {{"frequency", "length (w); 1w is 45 degrees per texture unit from the centre", "ripple frequency"}}},
    /* 49 */ {"TexPulse", "texture scaled about its centre by 1 + amount x sin(frequency x distance) / 8",
              {{"frequency", "length (w), radians per texture unit from the centre", "pulse frequency"}}},
    /* 50 */ {"TexWaveU", "u += amount x sin(t) / 8, t growing along the columns", {{"frequency", GRID_FREQ, "wave frequency"}}},
    /* 51 */ {"TexWaveV", "v += amount x cos(t) / 8, t growing along the rows", {{"frequency", GRID_FREQ, "wave frequency"}}},
    /* 52 */ {"TexFromXY", "texture coordinates from x and y: u = x scaleU / 2, v = y scaleV / 2", {}},
    /* 53 */ {"TexFromXZ", "texture coordinates from x and z", {}},
    /* 54 */ {"TexFromYZ", "texture coordinates from y and z", {}},
    /* 55 */ {"TexScale", "texture coordinates scaled: u x scaleU / 2, v x scaleV / 2 (2w keeps them)", {}},
    /* 56 */ {"TexScroll", "texture coordinates shifted by shift/2 (2w is one repeat)",
              {{"shiftU", LEN, "shift of u"}, {"shiftV", LEN, "shift of v"}}},
    /* 57 */ {"Nop", "no effect (key points for ring lofts, path tubes and key curves)", {}},
    /* 58 */ {"AnimSpeed",
              "speeds of the animation of every later entry; needs an amplitude entry (AnimSine, AnimAbsSine, "
              "AnimSaw) too, both before the entries they drive",
              {ANIM5(speed, "stored integer (u); at 256u a sine cycle lasts 2048 ms, a sawtooth about 1304 ms")}},
    /* 59 */ {"AnimOffset", "phase offsets of the animation of every later entry",
              {ANIM5(offset, "stored integer (u); 256u per sine turn")}},
    /* 60 */ {"AnimSine", "amplitudes, sine wave: later entries' parameters swing by +-amp/64 of their unit",
              {ANIM5(amp, "stored integer (u); 64u swings a w parameter by 1w")}},
    /* 61 */ {"AnimAbsSine", "amplitudes, absolute sine: parameters rise by 0 to amp/64 and back",
              {ANIM5(amp, "stored integer (u); 64u swings a w parameter by 1w")}},
    /* 62 */ {"AnimSaw", "amplitudes, sawtooth: parameters ramp from -amp/64 to +amp/64 and jump back",
              {ANIM5(amp, "stored integer (u); 64u swings a w parameter by 1w")}},
    /* 63 */ {"ClockRate",
              "sets the animation clock rate for the next frame; every mesh build first sets it back to 256, so "
              "only the last object built counts",
              {{"rate", RAW, "clock rate, 256u normal"}}},
    /* 64 */ {"Proximity", "param4 of the next entry := average size - min(scale x nearest distance, average size)",
              {{"objectCount", RAW, "how many objects to measure"},
               {"firstObject", RAW, "first object index of the scene"},
               {"scale", FACTOR, "distance factor"}}},
    /* 65 */ {"MaskRows", "mask on for grid rows firstRow ... firstRow + rowCount - 1, off elsewhere",
              {{"firstRow", RAW, "grid row"}, {"rowCount", RAW, "rows"}}},
    /* 66 */ {"MaskColumn", "mask on for one grid column, off elsewhere", {{"column", RAW, "grid column"}}},
    /* 67 */ {"MaskRect", "mask on for a block of grid columns and rows (spans inclusive), off elsewhere",
              {{"firstColumn", RAW, "grid column"},
               {"firstRow", RAW, "grid row"},
               {"rowSpan", RAW, "extra rows"},
               {"columnSpan", RAW, "extra columns"}}},
};

#undef ANIM5

}  // namespace showlang
