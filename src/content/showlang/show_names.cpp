#include "content/showlang/show_names.h"

namespace showlang {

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
const NameTable STAGE_OP_NAMES{STAGE_OP, STAGE_OP_NO_EFFECT};
const NameTable SLOT_MODE_NAMES{SLOT_MODE, 3};

}  // namespace showlang
