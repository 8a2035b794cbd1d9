/*
 * Builds and draws the Catmull-Rom path through the current object's modifier entries, reading
 * each entry's three parameters as a stored position. drawKeyCurve refills the point buffer on
 * every call, passes each point through the current camera basis, and sends all of them as one
 * line strip. The buffer stays readable afterwards through keyCurvePointCount and
 * keyCurvePointData.
 */
#include "render/key_curve.h"

#include "platform/gfx.h"
#include "scene/camera.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "scene/catmull_rom.h"
#include "scene/texture_slots.h"

namespace {

struct KeyCurveState {
    // Sized for 64 entries: a list of 62 to 64 entries still draws every point.
    float points[KEY_CURVE_POINTS][3];
    int count = 0;
};
KeyCurveState keyCurve;

void addPoint(const Modifier& a, const Modifier& b, const Modifier& c, const Modifier& d, double t) {
    const CameraState& cam = camera.cameraState;
    const double x = catmullRom(a.param0, b.param0, c.param0, d.param0, t);
    const double y = catmullRom(a.param1, b.param1, c.param1, d.param1, t);
    const double z = catmullRom(a.param2, b.param2, c.param2, d.param2, t);
    // Each point is made relative to the camera target, converted to world units, multiplied by
    // the camera scale and then rotated by the camera.
    const Vec3d v = cameraTransform((x - cam.targetX) / STORED_UNITS_PER_WORLD_UNIT * cam.scale,
                                    (y - cam.targetY) / STORED_UNITS_PER_WORLD_UNIT * cam.scale,
                                    (z - cam.targetZ) / STORED_UNITS_PER_WORLD_UNIT * cam.scale);
    float* p = keyCurve.points[keyCurve.count++];
    p[0] = static_cast<float>(v.x);
    p[1] = static_cast<float>(v.y);
    p[2] = static_cast<float>(v.z);
}

}  // namespace

void drawKeyCurve() {
    const ObjectRecord& o = currentObject();
    const ModifierList& list = currentModifiers();
    if (o.shape != SHAPE_KEY_CURVE || list.count <= 3) return;
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 0);
    gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_FALSE);
    gfx::setTexture(0, textureSlots[WHITE_SLOT].texture);
    gfx::Material line;
    line.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    gfx::setMaterial(line);
    keyCurve.count = 0;
    const int count = list.count > MODIFIER_SLOTS ? MODIFIER_SLOTS : list.count;
    // Each window of four consecutive entries gives one segment between its middle two entries,
    // sampled at t = 0, 0.1, 0.2 and so on. Entries beyond MODIFIER_SLOTS are ignored.
    for (int s = 0; s <= count - 4; ++s) {
        // The last segment steps once past its end key, as the show always drew it.
        const double end = s == count - 4 ? 1.1 : 1.0;
        for (double t = 0.0; t <= end; t += 0.1)
            addPoint(list.entries[s], list.entries[s + 1], list.entries[s + 2], list.entries[s + 3], t);
    }
    // A strip of n points is n - 1 lines.
    gfx::drawPrimitiveUp(gfx::PT_LINESTRIP, static_cast<uint32_t>(keyCurve.count - 1), keyCurve.points,
                         sizeof keyCurve.points[0]);
}

int keyCurvePointCount() { return keyCurve.count; }
const float* keyCurvePointData() { return &keyCurve.points[0][0]; }
