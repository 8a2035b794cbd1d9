#include "content/showlang/show_model.h"

#include "content/showlang/show_names.h"
#include "scene/texture_slots.h"

namespace showlang {

int Show::runTextureCount() const {
    int n = 0;
    for (const Texture& t : textures) n += t.spare ? 0 : 1;
    return n;
}

// What an author who leaves a setting out expects: a unit-sized, untextured (white), opaque object
// with front normals and no link; a mesh gets a 16 × 16 grid, the other shapes build no grid.
Object defaultObject(uint8_t shape) {
    Object o;
    o.shape = shape;
    o.size = {64, 64, 64};
    bool mesh = shapeTraits(shape).kind == ShapeKind::Mesh;
    o.segU = o.segV = mesh ? 16 : 0;
    o.texRepU = o.texRepV = 1;
    o.texIdx = WHITE_SLOT;
    return o;
}

// White diffuse with a quarter ambient, no specular highlight, no height map, stages off.
Material defaultMaterial() {
    Material m;
    m.bytes.fill(0);
    for (int i = 0; i < 3; ++i) {
        m.bytes[MAT_DIFFUSE + i] = 64;
        m.bytes[MAT_AMBIENT + i] = 16;
    }
    m.bytes[MAT_POWER] = 16;
    return m;
}

// The start-up camera: looking at the origin from 100 stored units along z, scale 1.
Preset defaultPreset() {
    Preset p;
    p.s = {64, 0, 0, 0, 0, 0, 100, 0};
    return p;
}

}  // namespace showlang
