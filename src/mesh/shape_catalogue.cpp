// The shape evaluators. Notation of the formulas: a = column angle, b = half the row angle, sX, sY,
// sZ = the object's sizes, A = the material's displacement amount, h = the height byte (0-255).
#include "mesh/shape_catalogue.h"

#include <cmath>

#include "scene/texture_slots.h"

ShapeContext shapeContext;

namespace {


int rowOf() { return static_cast<int>(meshEval.rowIndex); }
int colOf() { return static_cast<int>(meshEval.colIndex); }
double sizeX() { return shapeContext.object->sizeX; }
double sizeY() { return shapeContext.object->sizeY; }
double sizeZ() { return shapeContext.object->sizeZ; }
int32_t amountA() { return scene.displaceAmount[shapeContext.object->matIdx]; }
int heightHere() { return heightSample(rowOf(), colOf()); }

// Integer product of A * sX * h, wrapping like the 32-bit arithmetic it stands for.
int32_t heightProduct(int32_t a, int32_t s, int32_t h) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(s) * static_cast<uint32_t>(h));
}

void writePoint(double x, double y, double z) {
    meshEval.evalX = x;
    meshEval.evalY = y;
    meshEval.evalZ = z;
}

// ---- Spheres ---------------------------------------------------------------------------------------
void ellipsoidRadii(double rx, double ry, double rz, const double* sinB, const double* cosB) {
    const int i = rowOf();
    const int j = colOf();
    writePoint(rx * shapeContext.colCos[j] * sinB[i], ry * shapeContext.colSin[j] * sinB[i], rz * cosB[i]);
}

// Radius 32 stored units, half a world unit, whatever the sizes.
void evalMarker() { ellipsoidRadii(32, 32, 32, shapeContext.halfSin, shapeContext.halfCos); }
// Row 0 is the pole z = +sZ, the last row the pole z = -sZ.
void evalEllipsoid() { ellipsoidRadii(sizeX(), sizeY(), sizeZ(), shapeContext.halfSin, shapeContext.halfCos); }
// A quarter of the row angle: the last row is the equator.
void evalDome() { ellipsoidRadii(sizeX(), sizeY(), sizeZ(), shapeContext.quarterSin, shapeContext.quarterCos); }

// The same displacement on all three radii, proportional to sX.
void evalHeightEllipsoid() {
    const double d = static_cast<double>(amountA()) * sizeX() * heightHere() / 256;
    ellipsoidRadii(sizeX() + d, sizeY() + d, sizeZ() + d, shapeContext.halfSin, shapeContext.halfCos);
}

// ---- Tubes (axis z, from -sZ at row 0 to +sZ at the last row) ---------------------------------------
void tubeRadii(double rx, double ry) {
    const int j = colOf();
    writePoint(rx * shapeContext.colSin[j], ry * shapeContext.colCos[j], sizeZ() * meshEval.rowDeg / 180 - sizeZ());
}

void evalTube() { tubeRadii(sizeX(), sizeY()); }

void evalTubeClosed() {
    tubeRadii(sizeX(), sizeY());
    if (meshEval.rowIndex == 0 || meshEval.rowIndex == meshEval.rowCount) meshEval.evalX = meshEval.evalY = 0;
}

void evalTubeCapped() {
    tubeRadii(sizeX(), sizeY());
    if (meshEval.rowIndex == meshEval.rowCount) meshEval.evalX = meshEval.evalY = 0;
}

void evalHeightTube() {
    const double d = static_cast<double>(amountA()) * sizeX() * heightHere() / 256;
    tubeRadii(sizeX() + d, sizeY() + d);
}

// ---- Flat shapes --------------------------------------------------------------------------------------
// x from +sX at column 0 to -sX at the last column, y from -sY to +sY.
void evalPlane() {
    writePoint(-(2 * sizeX() * meshEval.colDeg / 360 - sizeX()), 2 * sizeY() * meshEval.rowDeg / 360 - sizeY(), 0);
}

// 1/32, not 1/64: the builder does not divide this shape by 64.
void evalScreenRect() {
    writePoint((sizeX() * meshEval.colDeg / 360 - sizeX() * 0.5) * 0.03125,
               (sizeY() * meshEval.rowDeg / 360 - sizeY() * 0.5) * 0.03125, 0);
}

// In the x-z plane; the height grows toward -y.
void evalHeightPlane() {
    const int32_t product = heightProduct(amountA(), shapeContext.object->sizeX, heightHere());
    writePoint(-(2 * sizeX() * meshEval.colDeg / 360 - sizeX()), -static_cast<double>(product) / 16384,
               2 * sizeY() * meshEval.rowDeg / 360 - sizeY());
}

// ---- Boxes -------------------------------------------------------------------------------------------
// Face distance D in the face's own units (the face spans -180 to 180).
void boxFace(double distance) {
    const double u = meshEval.colDeg - 180;
    const double v = meshEval.rowDeg - 180;
    double bx, by, bz;
    if (meshEval.boxFace < 4) {
        bx = shapeContext.faceCos * u - shapeContext.faceSin * distance;
        bz = shapeContext.faceSin * u + shapeContext.faceCos * distance;
        by = v;
    } else {
        bx = u;
        bz = shapeContext.faceCos * distance - shapeContext.faceSin * v;
        by = shapeContext.faceSin * distance + shapeContext.faceCos * v;
    }
    writePoint(-sizeX() * bx / 180, -sizeY() * by / 180, -sizeZ() * bz / 180);
}

int32_t boxHeight() { return static_cast<int32_t>(static_cast<uint32_t>(amountA()) * static_cast<uint32_t>(heightHere())); }
void evalBox() { boxFace(180); }
void evalBoxOut() { boxFace(180 + boxHeight() * 0.25); }
void evalBoxIn() { boxFace(180 - boxHeight() * 0.25); }

// ---- Torus (axis x; sZ is the ring radius) ------------------------------------------------------------
void torusWithDisplacement(double d) {
    const int i = rowOf();
    const int j = colOf();
    const double r = (sizeY() + d) * shapeContext.colCos[j] * 0.015625 + 1;
    writePoint(-(sizeX() + d) * shapeContext.colSin[j] * 0.015625 * sizeZ(), -r * shapeContext.ringCos[i] * sizeZ(),
               r * shapeContext.ringSin[i] * sizeZ());
}

void evalTorus() { torusWithDisplacement(0); }
void evalHeightTorus() { torusWithDisplacement(static_cast<double>(amountA()) * sizeX() * heightHere() / 16384); }

// ---- Key-ring shapes -----------------------------------------------------------------------------------
// Each list entry places (param0-2) and scales (param3 / 256) one ring; rows past the list keep the tube.
void evalRingLoft() {
    evalTube();
    const int i = rowOf();
    if (i >= shapeContext.modifiers->count) return;
    const Modifier& e = shapeContext.modifiers->entries[i];
    writePoint(e.param0 + e.param3 * meshEval.evalX / 256, e.param1 + e.param3 * meshEval.evalY / 256,
               e.param2 + meshEval.evalZ);
}

double pathDirection(const Modifier& from, const Modifier& to) {
    return std::atan2(static_cast<double>(to.param1 - from.param1), static_cast<double>(to.param2 - from.param2));
}

// Tilt of row i about the x axis, along the path of the entries' (y, z). The ends of the list use the
// one direction they have; the last row reuses the previous row's tilt, or none when there is none.
bool pathTiltOf(int i, double& tilt) {
    if (i == 0) return false;
    if (i == static_cast<int>(meshEval.rowCount)) {
        tilt = shapeContext.pathTilt;
        return shapeContext.pathTiltSet;
    }
    const ModifierList& list = *shapeContext.modifiers;
    const Modifier& e = list.entries[i];
    const double back = pathDirection(list.entries[i - 1], e);
    tilt = i + 1 < list.count ? (back + pathDirection(e, list.entries[i + 1])) * 0.5 : back;
    shapeContext.pathTilt = tilt;
    shapeContext.pathTiltSet = true;
    return true;
}

void evalPathTube() {
    const int i = rowOf();
    const int j = colOf();
    const double x0 = sizeX() * shapeContext.colSin[j];
    const double y0 = sizeY() * shapeContext.colCos[j];
    if (i >= shapeContext.modifiers->count) return writePoint(x0, y0, 0);
    const Modifier& e = shapeContext.modifiers->entries[i];
    const double x1 = e.param3 * x0 / 256;
    double y1 = e.param3 * y0 / 256;
    double z1 = 0;
    double tilt = 0;
    if (pathTiltOf(i, tilt)) {
        z1 = -std::sin(tilt) * y1;
        y1 = std::cos(tilt) * y1;
    }
    writePoint(e.param0 + x1, e.param1 + y1, sizeZ() * meshEval.rowDeg / 180 + z1 - sizeZ() + e.param2);
}

// Faces 0-3 turn about z by 90 degrees each; the caps 4 and 5 by 90 and 270 degrees about x.
void prepareShapeFace() {
    const int f = meshEval.boxFace;
    const double angle = (f < 4 ? 90.0 * f : 180.0 * f - 630) * DEG;
    shapeContext.faceCos = std::cos(angle);
    shapeContext.faceSin = std::sin(angle);
}

void prepareColumnTables(int cols) {
    ShapeContext& c = shapeContext;
    c.tableCols = cols;
    for (int j = 0; j <= cols; ++j) {
        c.colDeg[j] = 360.0 * j / meshEval.colCount;
        c.colFrac[j] = c.colDeg[j] / 360;
        const double a = 360.0 * j / meshEval.colCount * DEG;
        c.colCos[j] = std::cos(a);
        c.colSin[j] = std::sin(a);
    }
}

void prepareRowTables(int rows) {
    ShapeContext& c = shapeContext;
    c.tableRows = rows;
    // A torus turns its rings in steps of a full turn over an even row count (2 * trunc(R / 2)); with
    // fewer than two rows that count is 0 and every ring stays at angle 0.
    const int ringRows = 2 * (rows / 2);
    for (int i = 0; i <= rows; ++i) {
        const double rowDeg = 360.0 * i / meshEval.rowCount;
        c.rowDeg[i] = rowDeg;
        c.rowFrac[i] = rowDeg / 360;
        c.halfCos[i] = std::cos(rowDeg * DEG / 2);
        c.halfSin[i] = std::sin(rowDeg * DEG / 2);
        c.quarterCos[i] = std::cos(rowDeg * DEG / 4);
        c.quarterSin[i] = std::sin(rowDeg * DEG / 4);
        const double ring = ringRows ? 2 * (180.0 * i / ringRows) * DEG : 0;
        c.ringCos[i] = std::cos(ring);
        c.ringSin[i] = std::sin(ring);
    }
}

}  // namespace

// Codes 24, 29, 30 and 32-255 stay null, as do the commands and lights.
const ShapeEvaluator SHAPE_EVALUATORS[256] = {
    /* 0 SHAPE_ELLIPSOID */ evalEllipsoid,
    /* 1 SHAPE_TUBE */ evalTube,
    /* 2 SHAPE_TUBE_CLOSED */ evalTubeClosed,
    /* 3 SHAPE_TUBE_CAPPED */ evalTubeCapped,
    /* 4 SHAPE_PLANE */ evalPlane,
    /* 5 SHAPE_HEIGHT_PLANE */ evalHeightPlane,
    /* 6 SHAPE_HEIGHT_ELLIPSOID */ evalHeightEllipsoid,
    /* 7 SHAPE_HEIGHT_TUBE */ evalHeightTube,
    /* 8 SHAPE_BOX */ evalBox,
    /* 9 SHAPE_BOX_OUT */ evalBoxOut,
    /* 10 SHAPE_BOX_IN */ evalBoxIn,
    /* 11 SHAPE_SCREEN_RECT */ evalScreenRect,
    /* 12 SHAPE_CLEAR_DEPTH */ nullptr,
    /* 13 SHAPE_TORUS */ evalTorus,
    /* 14 SHAPE_HEIGHT_TORUS */ evalHeightTorus,
    /* 15 SHAPE_DIR_LIGHT */ nullptr,
    /* 16 SHAPE_POINT_LIGHT */ nullptr,
    /* 17 SHAPE_RING_LOFT */ evalRingLoft,
    /* 18 SHAPE_PATH_TUBE */ evalPathTube,
    /* 19 SHAPE_GRAB_FRAME */ nullptr,
    /* 20 SHAPE_VIEW */ nullptr,
    /* 21 SHAPE_FOG */ nullptr,
    /* 22 SHAPE_BILLBOARD */ evalPlane,
    /* 23 SHAPE_DOME */ evalDome,
    /* 24 */ nullptr,
    /* 25 SHAPE_SAMPLER_STATE */ nullptr,
    /* 26 SHAPE_SHADE_STATE */ nullptr,
    /* 27 SHAPE_MARKER */ evalMarker,
};

namespace {

gfx::Texture heightTexture(int material) {
    const int32_t slot = scene.displaceTexture[material];
    return slot >= 0 && slot < TEXTURE_SLOT_COUNT ? textureSlots[slot].texture : 0;
}

}  // namespace

void readHeightMaps() {
    for (int material = 0; material < MATERIAL_COUNT; ++material) {
        const gfx::Texture texture = heightTexture(material);
        if (!texture) continue;
        gfx::lockTexture(texture, gfx::LOCK_READONLY);
        gfx::unlockTexture(texture);
    }
}

void lockHeightMap() {
    ShapeContext& c = shapeContext;
    c.heightBits = nullptr;
    c.heightPitch = c.heightSide = 0;
    c.heightTexture = heightTexture(currentObject().matIdx);
    if (!c.heightTexture) return;
    const gfx::LockedRect rect = gfx::lockTexture(c.heightTexture, gfx::LOCK_READONLY);
    c.heightBits = rect.bits;
    c.heightPitch = rect.pitch;
    c.heightSide = c.heightBits ? gfx::textureSide(c.heightTexture) : 0;
}

void unlockHeightMap() {
    ShapeContext& c = shapeContext;
    if (c.heightTexture) gfx::unlockTexture(c.heightTexture);
    c.heightTexture = 0;
    c.heightBits = nullptr;
}

int heightSample(int i, int j) {
    const ShapeContext& c = shapeContext;
    const int r = i == static_cast<int>(meshEval.rowCount) ? 0 : i;
    const int k = j == static_cast<int>(meshEval.colCount) ? 0 : j;
    if (!c.heightBits || r >= c.heightSide || k >= c.heightSide) return 0;
    return c.heightBits[static_cast<size_t>(r) * static_cast<size_t>(c.heightPitch) + 4 * static_cast<size_t>(k)];
}

void prepareShapeGrid() {
    ShapeContext& c = shapeContext;
    c.object = &currentObject();
    c.modifiers = &currentModifiers();
    c.pathTilt = 0;
    c.pathTiltSet = false;
    prepareShapeFace();
    const int rows = static_cast<int>(meshEval.rowCount);
    const int cols = static_cast<int>(meshEval.colCount);
    if (cols != c.tableCols) prepareColumnTables(cols);
    if (rows != c.tableRows) prepareRowTables(rows);
}
