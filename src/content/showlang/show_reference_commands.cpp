// Notes on the timeline commands, one per code of COMMANDS, and on the mode names of objects,
// materials and textures, one per stored value.
#include "content/showlang/show_reference_notes.h"

namespace showlang {

namespace {
// Range texts shared by the common operand notes and the per-command settings, so the same operand
// reads the same everywhere.
constexpr const char* SCENE = "scene name or 0-63";
constexpr const char* OBJECT = "object name of that scene or 0-254";
constexpr const char* PRESET = "camera preset name or 0-255 (initial = 254, saved = 255)";
constexpr const char* RESTART = "0 or 1";
}  // namespace

// The fallback notes: noteOf searches these by exact operand name after a command's own settings.
// The null row ends the list, and the search stops there.
const SettingNote COMMAND_OPERAND_NOTES[] = {
    {"scene", SCENE, "scene"},
    {"object", OBJECT, "object; scene and object are also written together as object=SCENE.OBJECT"},
    {"preset", PRESET, "camera preset"},
    {"material", "material name or 0-255", "material"},
    {"path", "path name or 0-255", "spline path"},
    {"restart", RESTART, "1: the slide starts from the show-start state instead of the current one"},
    {nullptr, nullptr, nullptr},
};

// Indexed by command code. referenceGaps requires each name to equal COMMANDS[code].name and each
// own setting to be an operand the engine names. Own settings take precedence over the common
// ones, as fromPreset does for SldCam.
const EntryNote COMMAND_NOTES[] = {
    /* 0 */ {"SetScn", "shows the scene from now on", {}},
    /* 1 */ {"SetCam", "puts the camera at the preset and stops camera slides, captures and splines", {}},
    /* 2 */ {"SldCam", "slides the camera from one preset to another over the duration",
             {{"fromPreset", PRESET, "start"}, {"toPreset", PRESET, "end"}}},
    /* 3 */ {"SldMat", "slides a material's colours toward another material's over the duration",
             {{"targetMaterial", "material name or 0-255", "the colours to reach"}}},
    /* 4 */ {"SldObj",
             "slides an object's position, size and modifier parameters toward another object's over the duration",
             {{"destScene", SCENE, "the object that moves: dest=SCENE.OBJECT"},
              {"destObject", OBJECT, "(with destScene)"},
              {"srcScene", SCENE, "the object whose values are reached: src=SCENE.OBJECT"},
              {"srcObject", OBJECT, "(with srcScene)"}}},
    /* 5 */ {"CamCap", "the camera follows two objects: its eye at one, its target at the other",
             {{"eyeScene", SCENE, "eye object: eye=SCENE.OBJECT"},
              {"eyeObject", OBJECT, "(with eyeScene)"},
              {"targetScene", SCENE, "target object: target=SCENE.OBJECT"},
              {"targetObject", OBJECT, "(with targetScene)"}}},
    /* 6 */ {"SetNorm", "sets an object's normal mode", {{"normMode", "a normal mode name or 0-255", "the new mode"}}},
    /* 7 */ {"GetSplObj", "builds a path from the key points of a SHAPE_KEY_CURVE with more than 3 entries", {}},
    /* 8 */ {"SplineObj", "moves an object along a path over the duration", {}},
    /* 9 */ {"GetSplCam", "builds a camera path through the presets firstPreset ... lastPreset (at most 62)",
             {{"firstPreset", PRESET, "first key"}, {"lastPreset", PRESET, "last key"}}},
    /* 10 */ {"SplineCam", "flies the camera along a path over the duration",
              {{"firstSegment", "0-255", "segment to start at (1: at the second preset)"},
               {"segmentLimit", "0-255; 0 all", "how many segments to fly"}}},
    /* 11 */ {"pCamEye", "no effect", {}},
    /* 12 */ {"pCamTgt", "no effect", {}},
};

// One entry per stored blend value, in value order. referenceGaps expects 7 entries and compares
// each name with BLEND_NAMES.
const EntryNote BLEND_NOTES[] = {
    {"opaque", "drawn in the first pass, with depth writes and no blending", {}},
    {"add", "second pass: picture + object, no depth writes", {}},
    {"reverse-subtract", "second pass: picture - object", {}},
    {"subtract", "second pass: object - picture", {}},
    {"min", "second pass: the smaller of picture and object per channel", {}},
    {"max", "second pass: the larger of picture and object per channel", {}},
    {"alpha", "second pass: mixed by texture alpha, texels of alpha 0 dropped, with depth writes", {}},
};

// Indexed by stored normal mode. referenceGaps expects 6 entries whose names match NORMAL_NAMES.
const EntryNote NORMAL_NOTES[] = {
    {"front", "lit normals; the back faces are culled", {}},
    {"zero", "zero normals (ambient light only); nothing culled", {}},
    {"back", "inverted normals; the front faces are culled (for the inside of a dome or box)", {}},
    {"to-camera", "normals toward the camera's target; nothing culled", {}},
    {"back-open", "inverted normals; nothing culled", {}},
    {"hidden", "not drawn", {}},
};

// Indexed by the stage operation byte of a material. referenceGaps expects 12 entries matching
// STAGE_OP_NAMES.
const EntryNote STAGE_OP_NOTES[] = {
    {"off", "stage not used", {}},
    {"reflect-add", "adds the stage texture, coordinates from the camera-space reflection vector", {}},
    {"reflect-sub", "subtracts the stage texture, reflection coordinates", {}},
    {"reflect-mul", "multiplies by the stage texture, reflection coordinates", {}},
    {"sphere-add", "adds the stage texture as a sphere map", {}},
    {"sphere-sub", "subtracts the stage texture as a sphere map", {}},
    {"sphere-mul", "multiplies by the stage texture as a sphere map", {}},
    {"uv-add", "adds the stage texture with the mesh's coordinates", {}},
    {"uv-sub", "subtracts the stage texture with the mesh's coordinates", {}},
    {"uv-mul", "multiplies by the stage texture with the mesh's coordinates", {}},
    {"bump", "stage 1 only: bump mapping with the stage 1 and stage 2 textures", {}},
    {"dmap", "stage 1 only: sets the displacement-map sampler; no texture is drawn by the stages", {}},
};

// Indexed by a texture program's slot mode. referenceGaps expects 3 entries matching
// SLOT_MODE_NAMES.
const EntryNote SLOT_MODE_NOTES[] = {
    {"texture", "texture mode: painted and uploaded", {}},
    {"target", "texture mode: a render target for SHAPE_GRAB_FRAME, not uploaded", {}},
    {"none", "texture mode: nothing is created; the program still runs", {}},
};

}  // namespace showlang
