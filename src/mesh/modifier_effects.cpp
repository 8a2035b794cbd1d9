// One function per modifier kind. P is the point (meshEval.evalX/Y/Z, world units), Q the centre, d
// the point minus the centre, r the radius and a the amount of the entry (see ModifierPass). Rows
// marked "inside" act only where |r| > |d|.
#include "mesh/modifier_effects.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "scene/shape_traits.h"

namespace {

// prepareTurn multiplies an entry's amount by this, so an amount of 1 turns a quarter of the way
// round and 2 a half.
constexpr double QUARTER_TURN = 90 * DEG;


// Rotates (u, v) by the angle of cosine c and sine s: u' = u c - v s, v' = v c + u s, from the old values.
void rotateBy(double& u, double& v, double c, double s) {
    // The old u is kept because u is overwritten before v's formula needs it; without the copy v
    // would mix in the rotated u.
    const double u0 = u;
    u = u0 * c - v * s;
    v = v * c + u0 * s;
}
void rotate(double& u, double& v, double theta) { rotateBy(u, v, std::cos(theta), std::sin(theta)); }

// Puts the point back at the centre plus the offset d; the sphere turns rotate only the pass's
// copy of d, and this is the step that moves P.
void placeAtCentre(const ModifierPass& m) {
    meshEval.evalX = m.qx + m.dx;
    meshEval.evalY = m.qy + m.dy;
    meshEval.evalZ = m.qz + m.dz;
}

// ---- Sphere push and clamp ---------------------------------------------------------------------------
void kindBulge(ModifierPass& m) {
    if (!m.inside) return;
    // The point becomes 2a parts target to 1 - 2a parts itself: a = 0 leaves it, a = 0.5 puts it
    // on the target, a larger amount overshoots.
    const double twoA = 2 * m.a;
    const double h = 1 - twoA;
    if (m.r > 0) {  // push out toward the sphere
        // The offset from Q is stretched by r / dist, never shrunk; r = 2 and dist = 0.95 give in
        // = 2, a target at distance 1.9, just inside the sphere. The 0.05 keeps a point on the
        // centre from dividing by zero.
        const double in = std::max(m.r / (m.dist + 0.05), 1.0);
        meshEval.evalX = twoA * (m.qx + in * m.dx) + h * meshEval.evalX;
        meshEval.evalY = twoA * (m.qy + in * m.dy) + h * meshEval.evalY;
        meshEval.evalZ = twoA * (m.qz + in * m.dz) + h * meshEval.evalZ;
    } else {  // pull in toward the centre
        // k = (dist / |r|)³ is below 1 inside the sphere, so points near the centre are pulled
        // hardest: dist = |r| / 2 gives k = 0.125, a target an eighth of the way from Q to P.
        const double q = m.dist / std::fabs(m.r);
        const double k = q * q * q;
        meshEval.evalX = twoA * (m.qx * (1 - k) + k * meshEval.evalX) + h * meshEval.evalX;
        meshEval.evalY = twoA * (m.qy * (1 - k) + k * meshEval.evalY) + h * meshEval.evalY;
        meshEval.evalZ = twoA * (m.qz * (1 - k) + k * meshEval.evalZ) + h * meshEval.evalZ;
    }
}

double clampTo(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

void kindClamp(ModifierPass& m) {
    const double half = std::fabs(m.r);  // a negative radius clamps like the positive one
    // Each coordinate is held inside the cube of half-side |r| around Q; the inside test plays no
    // part.
    meshEval.evalX = clampTo(meshEval.evalX, m.qx - half, m.qx + half);
    meshEval.evalY = clampTo(meshEval.evalY, m.qy - half, m.qy + half);
    meshEval.evalZ = clampTo(meshEval.evalZ, m.qz - half, m.qz + half);
}

// ---- Turns about the centre, inside the sphere --------------------------------------------------------
double swirlAngle(const ModifierPass& m) { return m.a * std::sin(DEG * 80 * (m.r - m.dist)); }
// The angle depends only on the x offset from the centre, whichever axis the turn is about.
double waveAngle(const ModifierPass& m) { return m.a * std::sin(DEG * 80 * m.dx); }

// U and V pick the two components of d that are turned; with swirlAngle the angle is a·sin of a
// multiple of r - dist, which is zero where dist equals r, so the swirl fades out at the sphere's
// surface.
template <double ModifierPass::*U, double ModifierPass::*V, double (*Angle)(const ModifierPass&)>
void turnInside(ModifierPass& m) {
    if (!m.inside) return;
    rotate(m.*U, m.*V, Angle(m));
    placeAtCentre(m);
}

// The same turn for every point: its sine and cosine are the entry's constants.
template <double ModifierPass::*U, double ModifierPass::*V>
void turnInsideBy(ModifierPass& m) {
    if (!m.inside) return;
    rotateBy(m.*U, m.*V, m.turnCos, m.turnSin);
    placeAtCentre(m);
}

// The angle grows with the offset along one axis; r sets how fast it changes and 3a is the largest
// angle.
double wobbleByX(const ModifierPass& m) { return 3 * m.a * std::sin(4 * m.r * DEG * m.dx); }
double wobbleByY(const ModifierPass& m) { return 3 * m.a * std::sin(4 * m.r * DEG * m.dy); }

// ---- Turns about the origin, flips, scales ------------------------------------------------------------
template <double MeshEval::*U, double MeshEval::*V>
void turnAboutOrigin(ModifierPass& m) {
    // Turns the point itself about the world origin, unlike the sphere turns which turn d about Q;
    // no inside test applies.
    rotateBy(meshEval.*U, meshEval.*V, m.turnCos, m.turnSin);
}

template <double MeshEval::*C>
void flip(ModifierPass&) {
    meshEval.*C = -(meshEval.*C);
}

// Scales the offset from Q by a / 256: 256 leaves the point, 512 doubles its distance from Q, 128
// halves it.
void kindLocalScale(ModifierPass& m) {
    if (!m.inside) return;
    meshEval.evalX = m.qx + m.dx * m.a / 256;
    meshEval.evalY = m.qy + m.dy * m.a / 256;
    meshEval.evalZ = m.qz + m.dz * m.a / 256;
}

// Multiplies about the world origin, not about Q.
void scaleAll(const ModifierPass& m) {
    meshEval.evalX *= m.a;
    meshEval.evalY *= m.a;
    meshEval.evalZ *= m.a;
}
void kindScaleInside(ModifierPass& m) {
    if (m.inside) scaleAll(m);
}
void kindScale(ModifierPass& m) { scaleAll(m); }

template <double MeshEval::*C>
void scaleAxis(ModifierPass& m) {
    meshEval.*C *= m.a;
}

// ---- Tapers and shears: rates per stored size unit ----------------------------------------------------
// The axis the rate runs along, and the stored size that normalises it.
double rateOver(double along, int16_t size, double rate) { return along * rate * 33 / (size + 1); }

// X and Z are multiplied by a factor linear in y that is 1 where y is 0. rateOver(1, 32, 1) is
// 1·1·33 / 33 = 1, so with a stored size of 32 and a rate of 1 the width doubles at y = 1; the + 1
// keeps a zero size from dividing by zero.
void kindTaperAlongY(ModifierPass& m) {
    const double y = meshEval.evalY;
    meshEval.evalX *= 1 + rateOver(y, m.object->sizeY, m.a);
    meshEval.evalZ *= 1 + rateOver(y, m.object->sizeY, m.r);
}
void kindTaperAlongX(ModifierPass& m) {
    const double x = meshEval.evalX;
    meshEval.evalY *= 1 + rateOver(x, m.object->sizeX, m.a);
    meshEval.evalZ *= 1 + rateOver(x, m.object->sizeX, m.r);
}
void kindTaperAlongZ(ModifierPass& m) {
    const double z = meshEval.evalZ;
    meshEval.evalY *= 1 + rateOver(z, m.object->sizeZ, m.a);
    meshEval.evalX *= 1 + rateOver(z, m.object->sizeZ, m.r);
}
// Shears add rateOver to one coordinate instead of scaling it, so the shift is linear in the other
// coordinate and zero where that coordinate is zero.
void kindShearXByY(ModifierPass& m) { meshEval.evalX += rateOver(meshEval.evalY, m.object->sizeY, m.a); }
void kindShearYByX(ModifierPass& m) { meshEval.evalY += rateOver(meshEval.evalX, m.object->sizeX, m.a); }
void kindShearZByY(ModifierPass& m) { meshEval.evalZ += rateOver(meshEval.evalY, m.object->sizeZ, m.a); }

// ---- Bowls, moves, waves --------------------------------------------------------------------------------
void kindBowl(ModifierPass& m) {
    // Lifts y by a·(x² + z²)/2, a paraboloid about the world's y axis rather than about Q, and
    // only for points inside the sphere.
    if (m.inside) meshEval.evalY += m.a * (meshEval.evalX * meshEval.evalX + meshEval.evalZ * meshEval.evalZ) / 2;
}

void kindBowlOver(ModifierPass& m) {
    // The lift is divided by y + qy, so it shrinks as that distance grows; points where |y + qy|
    // is below 1 are left unmoved, which also keeps the division away from zero.
    const double below = meshEval.evalY + m.qy;
    if (std::fabs(below) >= 1)
        meshEval.evalY += m.a * (meshEval.evalX * meshEval.evalX + meshEval.evalZ * meshEval.evalZ) / 2 / below;
}

// The first three parameters are a plain translation; no sphere test is used.
void kindMove(ModifierPass& m) {
    meshEval.evalX += m.qx;
    meshEval.evalY += m.qy;
    meshEval.evalZ += m.qz;
}

// Sums the row and column fractions, each scaled to 0..16, so the sweep runs from 0 at point (0,
// 0) to 32 at the far corner.
double gridSweep(double rows, double cols) { return 16 * rows + 16 * cols; }

void orbitBy(const ModifierPass& m, double sweep) {
    // Offsets x and y along a circle of radius a whose angle follows the sweep at the rate
    // prepareRate derived from r; z is untouched.
    const double theta = m.rate * sweep;
    meshEval.evalX += m.a * std::sin(theta);
    meshEval.evalY += m.a * std::cos(theta);
}
void kindOrbit(ModifierPass& m) {
    orbitBy(m, gridSweep(meshEval.rowIndex / meshEval.rowCount, meshEval.colIndex / meshEval.colCount));
}
void kindOrbitMirrored(ModifierPass& m) {
    // The column fraction is counted from the last column, so the sweep falls across the columns
    // while it rises down the rows, mirroring Orbit's pattern.
    orbitBy(m, 16 * (meshEval.colCount - meshEval.colIndex) / meshEval.colCount +
                   16 * meshEval.rowIndex / meshEval.rowCount);
}

void kindWaveXZ(ModifierPass& m) {
    // Two independent ripples on y: one along x with frequency qx and amplitude a/2, one along z
    // with frequency qz and amplitude r/2.
    meshEval.evalY += m.a * std::sin(32 * meshEval.evalX * m.qx) / 2 + m.r * std::sin(32 * meshEval.evalZ * m.qz) / 2;
}

// The phase is the horizontal distance from the centre in x and z, so the ripple rings outward
// around Q; the y offset plays no part.
void kindRadialWave(ModifierPass& m) { meshEval.evalY += m.a * std::sin(m.r * std::sqrt(m.dx * m.dx + m.dz * m.dz)); }

// ---- Point mask -------------------------------------------------------------------------------------------
void kindMaskOnInside(ModifierPass& m) {
    // The mask kinds write the mask byte of the grid point being built and never move the point.
    if (m.inside) currentMaskByte() = 1;
}
void kindMaskOffInside(ModifierPass& m) {
    if (m.inside) currentMaskByte() = 0;
}
void kindMaskOn(ModifierPass&) { currentMaskByte() = 1; }
void kindMaskOff(ModifierPass&) { currentMaskByte() = 0; }
void kindMaskToggle(ModifierPass&) {
    uint8_t& mask = currentMaskByte();
    // Every writer here and the builder's resets store only 0 or 1, so 1 - mask swaps open and
    // closed.
    mask = static_cast<uint8_t>(1 - mask);
}
void kindMaskOddGrid(ModifierPass&) {
    uint8_t& mask = currentMaskByte();
    // Only an open point can be closed; it stays open only where both its row and its column are
    // odd, so (1, 3) stays open while (2, 3) and (1, 4) close.
    if (mask != 1) return;
    if (static_cast<int>(meshEval.rowIndex) % 2 == 0) mask = 0;
    if (static_cast<int>(meshEval.colIndex) % 2 == 0) mask = 0;
}
// Unlike MaskOnInside and MaskOffInside this also writes points outside the sphere, closing them.
void kindMaskInside(ModifierPass& m) { currentMaskByte() = m.inside ? 1 : 0; }
void kindMaskRows(ModifierPass& m) {
    // Opens rows raw[3] to raw[3] + raw[4] - 1 and closes the rest: raw[3] = 4 and raw[4] = 2
    // leave rows 4 and 5 open, and a count of 0 closes every row.
    currentMaskByte() = m.raw[3] <= meshEval.rowIndex && meshEval.rowIndex < m.raw[3] + m.raw[4] ? 1 : 0;
}
// Exactly one column, raw[3], stays open; every other point is closed.
void kindMaskColumn(ModifierPass& m) { currentMaskByte() = meshEval.colIndex == m.raw[3] ? 1 : 0; }
void kindMaskRect(ModifierPass& m) {
    // Both spans include their end, so firstColumn 2 with span 3 opens columns 2 to 5; columns
    // span by raw[4] and rows by raw[3].
    const bool inColumns = m.raw[0] <= meshEval.colIndex && meshEval.colIndex <= m.raw[0] + m.raw[4];
    const bool inRows = m.raw[1] <= meshEval.rowIndex && meshEval.rowIndex <= m.raw[1] + m.raw[3];
    currentMaskByte() = inColumns && inRows ? 1 : 0;
}

// ---- Texture coordinates -------------------------------------------------------------------------------
// On the shapes that turn one box face only (the screen rectangle, the depth clear and the torus)
// the turn applies to the face equal to r; boxFace counts faces only while a box is built, so
// elsewhere it is the last box's.
void kindTexTurn(ModifierPass& m) {
    if (shapeTraits(m.object->shape).turnsOneBoxFace && meshEval.boxFace != m.r) return;
    // Turns the texture coordinates about (0, 0) of texture space, not about its middle, using the
    // cosine and sine prepareTurn stored.
    rotateBy(meshEval.colFrac, meshEval.rowFrac, m.turnCos, m.turnSin);
}

// Distance from (0.5, 0.5), the middle of one texture repeat before the builder multiplies u and v
// by texRepU and texRepV.
double distanceFromTexCentre() {
    const double dr = meshEval.rowFrac - 0.5;
    const double dc = meshEval.colFrac - 0.5;
    return std::sqrt(dr * dr + dc * dc);
}

void texSwirlBy(const ModifierPass& m, double sweep) {
    // Shifts u and v by up to a/8 along a circle whose angle follows the sweep.
    const double theta = m.rate * sweep;
    meshEval.colFrac += m.a * std::sin(theta) / 8;
    meshEval.rowFrac += m.a * std::cos(theta) / 8;
}
void kindTexSwirl(ModifierPass& m) {
    texSwirlBy(m, gridSweep(meshEval.rowIndex / meshEval.rowCount, meshEval.colIndex / meshEval.colCount));
}
// The sweep is 32 times the distance from the texture middle, so points on a ring around it shift
// alike.
void kindTexRipple(ModifierPass& m) { texSwirlBy(m, 32 * distanceFromTexCentre()); }

// The sine's second term has no defined value; it is taken as 0.
void kindTexPulse(ModifierPass& m) {
    // s scales u and v about the texture middle: a = 8 with the sine at 1 doubles their distance
    // from (0.5, 0.5), with the sine at -1 collapses them onto it.
    const double s = 1 + m.a * std::sin(m.r * distanceFromTexCentre() + 0.0) / 8;
    meshEval.colFrac = (meshEval.colFrac - 0.5) * s + 0.5;
    meshEval.rowFrac = (meshEval.rowFrac - 0.5) * s + 0.5;
}

void kindTexWaveU(ModifierPass& m) {
    // Every point of a column shifts alike, by a/8 times a sine of the column fraction; TexWaveV
    // does the same for v down the rows with a cosine.
    meshEval.colFrac += m.a * std::sin(m.rate * 32 * meshEval.colIndex / meshEval.colCount) / 8;
}
void kindTexWaveV(ModifierPass& m) {
    meshEval.rowFrac += m.a * std::cos(m.rate * 32 * meshEval.rowIndex / meshEval.rowCount) / 8;
}

template <double MeshEval::*U, double MeshEval::*V>
void texFrom(ModifierPass& m) {
    // Replaces the shape's texture coordinates with two of the point's coordinates, scaled by r/2
    // and a/2.
    meshEval.colFrac = meshEval.*U * m.r / 2;
    meshEval.rowFrac = meshEval.*V * m.a / 2;
}
void kindTexScale(ModifierPass& m) {
    // Scales about (0, 0); r = 2 and a = 2 leave the coordinates unchanged.
    meshEval.colFrac = meshEval.colFrac * m.r / 2;
    meshEval.rowFrac = meshEval.rowFrac * m.a / 2;
}
void kindTexScroll(ModifierPass& m) {
    // Adds r/2 to u and a/2 to v.
    meshEval.colFrac += m.r / 2;
    meshEval.rowFrac += m.a / 2;
}

// ---- Animators and specials -------------------------------------------------------------------------------
void kindNop(ModifierPass&) {}

// Any change to speed, offset or amplitude marks the pass's deltas as no longer valid.
void animatorChanged(ModifierPass& m) { m.deltasValid = false; }

void kindAnimSpeed(ModifierPass& m) {
    // Copies the stored integers unscaled into the pass's per-parameter array.
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.speed[i] = m.raw[i];
    animatorChanged(m);
}
void kindAnimOffset(ModifierPass& m) {
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.offset[i] = m.raw[i];
    animatorChanged(m);
}
template <Wave W>
void kindAnimAmplitude(ModifierPass& m) {
    // The pass counts as animated only while at least one amplitude is non-zero, so an entry of
    // all zeros turns the animation off again.
    m.animated = false;
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) {
        m.amplitude[i] = m.raw[i];
        m.animated |= m.raw[i] != 0;
    }
    m.wave = W;
    animatorChanged(m);
}

// evaluateGrid sets the rate back to 256 at the start of every grid it evaluates, so a rate set
// here lasts only until the next grid.
void kindClockRate(ModifierPass& m) { setModifierClockRate(m.raw[3]); }

// Writes param4 of the next entry: the object's mean size less the scaled distance to the nearest of
// the objects M3 .. M3 + M0 - 1. Only object slots of the scene are looked at, and the last entry of
// a full list has no next entry to write.
void kindProximity(ModifierPass& m) {
    // A negative first object starts at slot 0, a negative count measures no object, and the end
    // is capped at OBJECT_SLOTS.
    const int first = std::max(m.raw[3], 0);
    const int end = std::min(m.raw[3] + std::max(m.raw[0], 0), OBJECT_SLOTS);
    float nearest = 32767.0f;  // no object to measure
    for (int k = first; k < end; ++k) {
        const ObjectRecord& o = scene.objects[objectIndex(scene.currentScene, k)];
        const double dx = o.posX - m.object->posX;
        const double dy = o.posY - m.object->posY;
        const double dz = o.posZ - m.object->posZ;
        // Distances are between stored positions, scaled by a; the first object measured always
        // sets nearest.
        const float d = static_cast<float>(m.a * std::sqrt(dx * dx + dy * dy + dz * dz));
        if (k == first || d < nearest) nearest = d;
    }
    // Integer mean of the three stored sizes. value lies between 0 and that mean: sizes 30, 30, 30
    // with nearest 12 give 18, nearest 40 gives 0, and with no object measured the 32767 start
    // gives 0 too.
    const int average = (m.object->sizeX + m.object->sizeY + m.object->sizeZ) / 3;
    const double value = average - std::min(static_cast<double>(nearest), static_cast<double>(average));
    if (m.index + 1 >= MODIFIER_SLOTS) return;
    // The value is truncated to an integer and stored in 16 bits.
    m.list->entries[m.index + 1].param4 = static_cast<int16_t>(static_cast<int32_t>(value));
}

// ---- Constants of an entry ----------------------------------------------------------------------------------
// The products are the leading factors of the per-point expressions, in the same order, so the points
// come out the same to the bit.
void prepareTurn(ModifierPass& m) {
    m.turnCos = std::cos(m.a * QUARTER_TURN);
    m.turnSin = std::sin(m.a * QUARTER_TURN);
}
// Computed once per entry so every point multiplies by the same rate.
void prepareRate(ModifierPass& m) { m.rate = m.r * DEG * DEGREES_PER_ANGLE_STEP; }

// Row helpers: {effect, mask-exempt, needs the distance, changes only the pass, constants}.
constexpr ModifierKindOp deform(ModifierEffect run, ModifierEffect prepare = nullptr) {
    return {run, false, false, false, prepare};
}
constexpr ModifierKindOp sphere(ModifierEffect run, ModifierEffect prepare = nullptr) {
    // Every kind here that reads inside or dist is built with sphere or maskSphere.
    return {run, false, true, false, prepare};
}
constexpr ModifierKindOp mask(ModifierEffect run) { return {run, true, false, false}; }
constexpr ModifierKindOp maskSphere(ModifierEffect run) { return {run, true, true, false}; }
// The kinds built with animator write only fields of the pass, never the point or the mask.
constexpr ModifierKindOp animator(ModifierEffect run) { return {run, false, false, true}; }

using Pass = ModifierPass;

}  // namespace

// Parameter conventions: centreX/Y/Z and radius are the sphere the "inside" test uses (stored /
// STORED_UNITS_PER_WORLD_UNIT); amount is the fifth parameter (scaled alike). Rotation kinds are
// named by the axis they turn about. Animator kinds (58-62) and the raw-parameter kinds (63-67)
// take the stored integers unscaled.
#define P0 "param0"
#define P1 "param1"
#define P2 "param2"
#define P3 "param3"
#define P4 "param4"
// SPHERE fills the first four names of a row, leaving only the fifth to be given.
#define SPHERE "centreX", "centreY", "centreZ", "radius"

// Row k is kind k. The byte after the names has bit k set exactly where parameter k has a name of
// its own instead of P-k: Move's x, y and z give 0x07, and WaveXZ's four named parameters give
// 0x1D.
const ModifierKindInfo MODIFIER_KINDS[MODIFIER_KIND_COUNT] = {
    /* 0 */ {"Bulge", {SPHERE, "amount"}, 0x1F, sphere(kindBulge)},
    /* 1 */ {"Clamp", {SPHERE, P4}, 0x0F, deform(kindClamp)},
    /* 2 */ {"SwirlX", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dz, &Pass::dy, swirlAngle>)},
    /* 3 */ {"SwirlY", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dz, &Pass::dx, swirlAngle>)},
    /* 4 */ {"SwirlZ", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dx, &Pass::dy, swirlAngle>)},
    /* 5 */ {"WaveTurnY", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dx, &Pass::dz, waveAngle>)},
    /* 6 */ {"WaveTurnZ", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dx, &Pass::dy, waveAngle>)},
    /* 7 */ {"WaveTurnX", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dz, &Pass::dy, waveAngle>)},
    /* 8 */ {"LocalTurnX", {SPHERE, "quarterTurns"}, 0x1F, sphere(turnInsideBy<&Pass::dz, &Pass::dy>, prepareTurn)},
    /* 9 */ {"LocalTurnY", {SPHERE, "quarterTurns"}, 0x1F, sphere(turnInsideBy<&Pass::dz, &Pass::dx>, prepareTurn)},
    /* 10 */ {"LocalTurnZ", {SPHERE, "quarterTurns"}, 0x1F, sphere(turnInsideBy<&Pass::dx, &Pass::dy>, prepareTurn)},
    /* 11 */ {"TurnX", {P0, P1, P2, P3, "quarterTurns"}, 0x10,
              deform(turnAboutOrigin<&MeshEval::evalZ, &MeshEval::evalY>, prepareTurn)},
    /* 12 */ {"TurnY", {P0, P1, P2, P3, "quarterTurns"}, 0x10,
              deform(turnAboutOrigin<&MeshEval::evalZ, &MeshEval::evalX>, prepareTurn)},
    /* 13 */ {"TurnZ", {P0, P1, P2, P3, "quarterTurns"}, 0x10,
              deform(turnAboutOrigin<&MeshEval::evalX, &MeshEval::evalY>, prepareTurn)},
    /* 14 */ {"FlipX", {P0, P1, P2, P3, P4}, 0x00, deform(flip<&MeshEval::evalX>)},
    /* 15 */ {"FlipY", {P0, P1, P2, P3, P4}, 0x00, deform(flip<&MeshEval::evalY>)},
    /* 16 */ {"FlipZ", {P0, P1, P2, P3, P4}, 0x00, deform(flip<&MeshEval::evalZ>)},
    /* 17 */ {"LocalScale", {SPHERE, "scale"}, 0x1F, sphere(kindLocalScale)},
    /* 18 */ {"ScaleInside", {SPHERE, "factor"}, 0x1F, sphere(kindScaleInside)},
    /* 19 */ {"Scale", {P0, P1, P2, P3, "factor"}, 0x10, deform(kindScale)},
    /* 20 */ {"ScaleX", {P0, P1, P2, P3, "factor"}, 0x10, deform(scaleAxis<&MeshEval::evalX>)},
    /* 21 */ {"ScaleY", {P0, P1, P2, P3, "factor"}, 0x10, deform(scaleAxis<&MeshEval::evalY>)},
    /* 22 */ {"ScaleZ", {P0, P1, P2, P3, "factor"}, 0x10, deform(scaleAxis<&MeshEval::evalZ>)},
    /* 23 */ {"TaperAlongY", {P0, P1, P2, "rateZ", "rateX"}, 0x18, deform(kindTaperAlongY)},
    /* 24 */ {"TaperAlongX", {P0, P1, P2, "rateZ", "rateY"}, 0x18, deform(kindTaperAlongX)},
    /* 25 */ {"TaperAlongZ", {P0, P1, P2, "rateX", "rateY"}, 0x18, deform(kindTaperAlongZ)},
    /* 26 */ {"ShearXByY", {P0, P1, P2, P3, "rate"}, 0x10, deform(kindShearXByY)},
    /* 27 */ {"ShearYByX", {P0, P1, P2, P3, "rate"}, 0x10, deform(kindShearYByX)},
    /* 28 */ {"ShearZByY", {P0, P1, P2, P3, "rate"}, 0x10, deform(kindShearZByY)},
    /* 29 */ {"WobbleY", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dx, &Pass::dz, wobbleByX>)},
    /* 30 */ {"WobbleZ", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dx, &Pass::dy, wobbleByY>)},
    /* 31 */ {"WobbleX", {SPHERE, "amount"}, 0x1F, sphere(turnInside<&Pass::dz, &Pass::dy, wobbleByY>)},
    /* 32 */ {"Bowl", {SPHERE, "amount"}, 0x1F, sphere(kindBowl)},
    /* 33 */ {"BowlOver", {P0, "offsetY", P2, P3, "amount"}, 0x12, deform(kindBowlOver)},
    /* 34 */ {"Move", {"x", "y", "z", P3, P4}, 0x07, deform(kindMove)},
    /* 35 */ {"Orbit", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindOrbit, prepareRate)},
    /* 36 */ {"OrbitMirrored", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindOrbitMirrored, prepareRate)},
    /* 37 */ {"WaveXZ", {"frequencyX", P1, "frequencyZ", "amountZ", "amountX"}, 0x1D, deform(kindWaveXZ)},
    /* 38 */ {"RadialWave", {"centreX", P1, "centreZ", "frequency", "amount"}, 0x1D, deform(kindRadialWave)},
    /* 39 */ {"MaskOnInside", {SPHERE, P4}, 0x0F, maskSphere(kindMaskOnInside)},
    /* 40 */ {"MaskOffInside", {SPHERE, P4}, 0x0F, maskSphere(kindMaskOffInside)},
    /* 41 */ {"MaskOn", {P0, P1, P2, P3, P4}, 0x00, mask(kindMaskOn)},
    /* 42 */ {"MaskOff", {P0, P1, P2, P3, P4}, 0x00, mask(kindMaskOff)},
    /* 43 */ {"MaskToggle", {P0, P1, P2, P3, P4}, 0x00, mask(kindMaskToggle)},
    /* 44 */ {"MaskOddGrid", {P0, P1, P2, P3, P4}, 0x00, mask(kindMaskOddGrid)},
    /* 45 */ {"MaskInside", {SPHERE, P4}, 0x0F, maskSphere(kindMaskInside)},
    /* 46 */ {"TexTurn", {P0, P1, P2, "face", "quarterTurns"}, 0x18, deform(kindTexTurn, prepareTurn)},
    /* 47 */ {"TexSwirl", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindTexSwirl, prepareRate)},
    /* 48 */ {"TexRipple", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindTexRipple, prepareRate)},
    /* 49 */ {"TexPulse", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindTexPulse)},
    /* 50 */ {"TexWaveU", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindTexWaveU, prepareRate)},
    /* 51 */ {"TexWaveV", {P0, P1, P2, "frequency", "amount"}, 0x18, deform(kindTexWaveV, prepareRate)},
    /* 52 */ {"TexFromXY", {P0, P1, P2, "scaleU", "scaleV"}, 0x18, deform(texFrom<&MeshEval::evalX, &MeshEval::evalY>)},
    /* 53 */ {"TexFromXZ", {P0, P1, P2, "scaleU", "scaleV"}, 0x18, deform(texFrom<&MeshEval::evalX, &MeshEval::evalZ>)},
    /* 54 */ {"TexFromYZ", {P0, P1, P2, "scaleU", "scaleV"}, 0x18, deform(texFrom<&MeshEval::evalY, &MeshEval::evalZ>)},
    /* 55 */ {"TexScale", {P0, P1, P2, "scaleU", "scaleV"}, 0x18, deform(kindTexScale)},
    /* 56 */ {"TexScroll", {P0, P1, P2, "shiftU", "shiftV"}, 0x18, deform(kindTexScroll)},
    /* 57 */ {"Nop", {P0, P1, P2, P3, P4}, 0x00, deform(kindNop)},
    /* 58 */ {"AnimSpeed", {"speed0", "speed1", "speed2", "speed3", "speed4"}, 0x1F, animator(kindAnimSpeed)},
    /* 59 */ {"AnimOffset", {"offset0", "offset1", "offset2", "offset3", "offset4"}, 0x1F, animator(kindAnimOffset)},
    /* 60 */ {"AnimSine", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F, animator(kindAnimAmplitude<Wave::Sine>)},
    /* 61 */ {"AnimAbsSine", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F,
              animator(kindAnimAmplitude<Wave::AbsSine>)},
    /* 62 */ {"AnimSaw", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F, animator(kindAnimAmplitude<Wave::Sawtooth>)},
    /* 63 */ {"ClockRate", {P0, P1, P2, "rate", P4}, 0x08, deform(kindClockRate)},
    /* 64 */ {"Proximity", {"objectCount", P1, P2, "firstObject", "scale"}, 0x19, deform(kindProximity), true},
    /* 65 */ {"MaskRows", {P0, P1, P2, "firstRow", "rowCount"}, 0x18, mask(kindMaskRows)},
    /* 66 */ {"MaskColumn", {P0, P1, P2, "column", P4}, 0x08, mask(kindMaskColumn)},
    /* 67 */ {"MaskRect", {"firstColumn", "firstRow", P2, "rowSpan", "columnSpan"}, 0x1B, mask(kindMaskRect)},
};

#undef P0
#undef P1
#undef P2
#undef P3
#undef P4
#undef SPHERE

// The & 0xFF keeps both indexes inside the 256 × 256 mask, so a read outside a build, at whatever
// position the last build left, still lands on one of its bytes.
uint8_t& currentMaskByte() {
    return meshEval.pointMask[static_cast<int>(meshEval.rowIndex) & 0xFF][static_cast<int>(meshEval.colIndex) & 0xFF];
}
