/*
 * Draws the current scene's objects in two passes and sets the lights, texture stages and fog they
 * use. setupLights runs first and turns light objects into device lights. drawObjects then walks
 * the objects twice, opaque ones (blend 0) first and blended ones second. Each object either
 * changes a device or camera state directly or goes through the mesh path: build, blend, cull,
 * layers, material, draw. Each public walk moves the object cursor and puts it back afterwards;
 * objectDraw's light table is the only state this file keeps of its own.
 */
#include "render/objects.h"

#include "render/inspect_view.h"
#include <cstring>

#include "mesh/mesh_builder.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/inspect_view.h"
#include "render/key_curve.h"
#include "scene/scene_tables.h"
#include "scene/shape_traits.h"
#include "mesh/modifiers.h"
#include "scene/texture_slots.h"

ObjectDrawState objectDraw;

void resetObjectDrawState() { objectDraw = ObjectDrawState{}; }

namespace {

// Render and stage states take a float as the bits of a 32-bit value, so 1.0f is sent as
// 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Colour channels come from the material; alpha comes from the light's current colour, which the
// table keeps between frames.
gfx::Colour rgbOf(const ColourValue& c, const gfx::Colour& keepAlpha) { return {c.r, c.g, c.b, keepAlpha.a}; }

void lightColoursFromMaterial(gfx::Light& light, const MaterialRecord& m) {
    light.diffuse = rgbOf(m.Diffuse, light.diffuse);
    light.ambient = rgbOf(m.Ambient, light.ambient);
    light.specular = rgbOf(m.Specular, light.specular);
}

gfx::Vec3 toFloats(const Vec3d& v, double scale) {
    return {static_cast<float>(v.x * scale), static_cast<float>(v.y * scale), static_cast<float>(v.z * scale)};
}

// The light shines from its position toward the scene's origin, shifted by its modifiers.
void makeDirectionalLight(gfx::Light& light, const ObjectRecord& o, const MaterialRecord& m) {
    light.type = gfx::LIGHT_DIRECTIONAL;
    lightColoursFromMaterial(light, m);
    // The direction runs from the light's position to the modified origin, rotated into camera
    // space and multiplied by the camera scale.
    const CapturedPoint origin = modifiedOrigin();
    const Vec3d v = cameraTransform(origin.x - o.posX / STORED_UNITS_PER_WORLD_UNIT,
                                    origin.y - o.posY / STORED_UNITS_PER_WORLD_UNIT,
                                    origin.z - o.posZ / STORED_UNITS_PER_WORLD_UNIT);
    light.direction = toFloats(v, camera.cameraState.scale);
}

void makePointLight(gfx::Light& light, const ObjectRecord& o, const MaterialRecord& m) {
    light.type = gfx::LIGHT_POINT;
    lightColoursFromMaterial(light, m);
    const CapturedPoint origin = modifiedOrigin();
    const CameraState& c = camera.cameraState;
    // The position is the object's offset from the camera target in world units, added to the
    // modified origin, then rotated and scaled.
    const Vec3d v = cameraTransform(origin.x + (o.posX - c.targetX) / STORED_UNITS_PER_WORLD_UNIT,
                                    origin.y + (o.posY - c.targetY) / STORED_UNITS_PER_WORLD_UNIT,
                                    origin.z + (o.posZ - c.targetZ) / STORED_UNITS_PER_WORLD_UNIT);
    light.position = toFloats(v, c.scale);
    // The range is 0.64 of sizeX in world units when the camera scale is 1, and grows in
    // proportion to the scale.
    light.range = static_cast<float>(o.sizeX * (c.scale * 0.64) / STORED_UNITS_PER_WORLD_UNIT);
}

void setMaterialOf(const ObjectRecord& o) {
    const MaterialRecord& m = scene.materials[o.matIdx];
    gfx::Material g;
    g.diffuse = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
    g.ambient = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
    g.specular = {m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a};
    g.emissive = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
    g.power = m.Power;
    gfx::setMaterial(g);
}

// Blend set-ups of the blended pass, by the object's blend value (7 and above keep the last one).
void applyBlend(uint8_t blend) {
    static const uint32_t OPS[] = {0, gfx::BLENDOP_ADD, gfx::BLENDOP_REVSUBTRACT, gfx::BLENDOP_SUBTRACT,
                                   gfx::BLENDOP_MIN, gfx::BLENDOP_MAX};
    // Only the blended pass calls this, so blend 0 never arrives here. Values 1 to 5 only swap the
    // operation and keep ONE/ONE from drawObjects, so 2 subtracts the object from the picture.
    if (blend >= 1 && blend <= 5) {
        gfx::setRenderState(gfx::RS_BLENDOP, OPS[blend]);
    } else if (blend == 6) {
        gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
        gfx::setRenderState(gfx::RS_ZWRITEENABLE, 1);
        gfx::setRenderState(gfx::RS_ALPHAREF, 1);
        gfx::setRenderState(gfx::RS_ALPHATESTENABLE, 1);
        gfx::setRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
        gfx::setRenderState(gfx::RS_BLENDOP, gfx::BLENDOP_ADD);
        gfx::setRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        gfx::setRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    }
}

// After an object of blend 6 (alpha blending with an alpha test and depth writes): the blended pass's
// additive set-up again, the depth test left on.
void restoreAdditiveBlend() {
    gfx::setRenderState(gfx::RS_ALPHATESTENABLE, 0);
    gfx::setRenderState(gfx::RS_BLENDOP, gfx::BLENDOP_ADD);
    gfx::setRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    gfx::setRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 0);
}

// Cull modes by normMode; NORM_HIDDEN hides the object, codes above it keep the previous object's.
enum class Cull { Set, Hide, Keep };
Cull applyCull(uint8_t normMode) {
    static const uint32_t MODES[] = {gfx::CULL_CCW, CULL_NOTHING, gfx::CULL_CW, CULL_NOTHING, CULL_NOTHING};
    if (normMode <= NORM_BACK_OPEN) {
        gfx::setRenderState(gfx::RS_CULLMODE, MODES[normMode]);
        return Cull::Set;
    }
    // A hidden object leaves the mesh path after its mesh is built and its blend is set, so those
    // changes stay for the next object.
    return normMode == NORM_HIDDEN ? Cull::Hide : Cull::Keep;
}

// The displacement sampler's offset that STAGE_OP_DISPLACE sets.
constexpr uint32_t DISPLACE_MAP_OFFSET = 111;

// Copies the back buffer, as drawn so far, stretched into the object's texture slot, so later
// objects can draw with it.
void grabFrame(uint8_t slot) { gfx::stretchBackBufferToTexture(textureSlots[slot].texture); }

void drawMesh() {
    gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(primitiveCount), meshVertices,
                         sizeof(MeshVertex));
}

// The mesh path: build, blend set-up, cull, layers, material, then the shape's own action.
// Returns true when the object reached its action (it was not hidden).
bool meshPath(bool blendedPass) {
    ObjectRecord& o = currentObject();
    // Only the mesh build is timed; the frame adds this time to its mesh figure.
    const int64_t buildStartNs = frameClockNs();
    buildMesh();
    addMeshTime(frameClockNs() - buildStartNs);
    if (blendedPass) applyBlend(o.blend);
    if (applyCull(o.normMode) == Cull::Hide) return false;
    setupLayers();
    setMaterialOf(o);
    // Placed after the material and layers, so the normal-colour view overrides what they set.
    applyNormalColours();
    switch (o.shape) {
        // Clears depth to 1.0, so later objects draw over everything drawn before them.
        case SHAPE_CLEAR_DEPTH: gfx::clear(gfx::CLEAR_ZBUFFER, 0, 1.0f, 0); break;
        case SHAPE_VIEW: break;
        case SHAPE_GRAB_FRAME: grabFrame(o.texIdx); break;
        // Screen rectangles draw without depth; afterwards the depth test and depth writes are
        // turned back on for the objects that follow.
        case SHAPE_SCREEN_RECT:
            gfx::setRenderState(gfx::RS_ZWRITEENABLE, 0);
            gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_FALSE);
            drawMesh();
            gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
            gfx::setRenderState(gfx::RS_ZWRITEENABLE, 1);
            break;
        default: drawMesh(); break;
    }
    endNormalColours();
    return true;
}

void drawObject(bool blendedPass) {
    ObjectRecord& o = currentObject();
    const ShapeTraits& traits = shapeTraits(o.shape);
    if (traits.kind == ShapeKind::Light) return;  // setupLights made them lights; nothing is drawn
    switch (o.shape) {
        // State shapes act in whichever pass their blend value puts them in, and return before the
        // mesh path.
        case SHAPE_KEY_CURVE: drawKeyCurve(); return;
        case SHAPE_SAMPLER_STATE: {
            // The raw positions are the filter codes of samplers 0, 1 and 2.
            const int16_t filters[3] = {o.posX, o.posY, o.posZ};
            for (uint32_t sampler = 0; sampler < 3; ++sampler) {
                gfx::setSamplerState(sampler, gfx::SAMP_MAGFILTER, static_cast<uint32_t>(filters[sampler]));
                gfx::setSamplerState(sampler, gfx::SAMP_MINFILTER, static_cast<uint32_t>(filters[sampler]));
            }
            return;
        }
        case SHAPE_SHADE_STATE: gfx::setRenderState(gfx::RS_SHADEMODE, static_cast<uint32_t>(o.posX)); return;
        case SHAPE_MIRROR_EYE: mirrorCameraEye(); return;
        case SHAPE_FOG: setupFog(); return;
        default: break;
    }
    // Such a shape with blend 0 is never drawn, because runPass offers it only to the opaque pass.
    if (traits.blendedPassOnly && !blendedPass) return;
    const bool drawn = meshPath(blendedPass);
    // Command shapes with blend 6 leave the blend-6 states in place for the objects after them.
    if (drawn && blendedPass && o.blend == 6 && traits.kind != ShapeKind::Command) restoreAdditiveBlend();
}

void runPass(bool blendedPass) {
    const uint8_t count = scene.objectCount[scene.currentScene];
    for (int i = 0; i < count; ++i) {
        selectObject(static_cast<uint8_t>(i));
        // Blend 0 selects the opaque pass and any other value the blended pass, so each object is
        // offered once per drawObjects call.
        if ((currentObject().blend != 0) == blendedPass) drawObject(blendedPass);
    }
}

// One plain stage operation. Ops 1 to 3 generate coordinates from the camera-space reflection
// vector, 4 to 6 from a sphere map, and 7 to 9 use the mesh's coordinate set 0. Op 0 turns the
// stage off and binds no texture.
struct StageRow {
    bool bind;
    uint32_t colourOp;
    uint32_t texCoordIndex;
};
// The plain stage operations of the material side tables.
const StageRow STAGE_ROWS[STAGE_OP_PLAIN_COUNT] = {
    {false, gfx::TOP_DISABLE, 0},
    {true, gfx::TOP_ADD, gfx::TCI_CAMERASPACEREFLECTIONVECTOR},
    {true, gfx::TOP_SUBTRACT, gfx::TCI_CAMERASPACEREFLECTIONVECTOR},
    {true, gfx::TOP_MODULATE, gfx::TCI_CAMERASPACEREFLECTIONVECTOR},
    {true, gfx::TOP_ADD, gfx::TCI_SPHEREMAP},
    {true, gfx::TOP_SUBTRACT, gfx::TCI_SPHEREMAP},
    {true, gfx::TOP_MODULATE, gfx::TCI_SPHEREMAP},
    {true, gfx::TOP_ADD, 0},
    {true, gfx::TOP_SUBTRACT, 0},
    {true, gfx::TOP_MODULATE, 0},
};

void setupStage(uint32_t stage, uint8_t op, uint8_t slot) {
    // Codes from STAGE_OP_PLAIN_COUNT upward leave the stage exactly as it was.
    if (op >= STAGE_OP_PLAIN_COUNT) return;
    const StageRow& row = STAGE_ROWS[op];
    if (!row.bind) {
        gfx::setTextureStageState(stage, gfx::TSS_COLOROP, row.colourOp);
        return;
    }
    gfx::setTexture(stage, textureSlots[slot].texture);
    gfx::setTextureStageState(stage, gfx::TSS_COLOROP, row.colourOp);
    gfx::setTextureStageState(stage, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_COUNT2);
    gfx::setTextureStageState(stage, gfx::TSS_TEXCOORDINDEX, row.texCoordIndex);
}

void setupBumpLayers(uint8_t tex1, uint8_t tex2) {
    // Stage 0 multiplies its texture by the vertex diffuse colour and takes alpha from the
    // texture. Stage 1 reads tex1 as bump offsets for the lookup of tex2, which stage 2 multiplies
    // by diffuse.
    gfx::setTexture(1, textureSlots[tex1].texture);
    gfx::setTexture(2, textureSlots[tex2].texture);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    gfx::setTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    gfx::setTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    gfx::setTextureStageState(1, gfx::TSS_TEXCOORDINDEX, 0);
    gfx::setTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_BUMPENVMAP);
    gfx::setTextureStageState(1, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    gfx::setTextureStageState(1, gfx::TSS_COLORARG2, gfx::TA_CURRENT);
    gfx::setTextureStageState(2, gfx::TSS_TEXCOORDINDEX, 0);
    gfx::setTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    gfx::setTextureStageState(2, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    gfx::setTextureStageState(2, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    // An identity bump matrix, so the offsets are applied unscaled and unrotated.
    gfx::setTextureStageState(1, gfx::TSS_BUMPENVMAT00, floatBits(1.0f));
    gfx::setTextureStageState(1, gfx::TSS_BUMPENVMAT01, floatBits(0.0f));
    gfx::setTextureStageState(1, gfx::TSS_BUMPENVMAT10, floatBits(0.0f));
    gfx::setTextureStageState(1, gfx::TSS_BUMPENVMAT11, floatBits(1.0f));
}

}  // namespace

void setupLights() {
    // Diffuse and specular colours come from the material set for each object, and the global
    // ambient is full white.
    gfx::setRenderState(gfx::RS_LIGHTING, 1);
    gfx::setRenderState(gfx::RS_SPECULARENABLE, 1);
    gfx::setRenderState(gfx::RS_AMBIENT, 0x00FFFFFF);
    gfx::setRenderState(gfx::RS_SPECULARMATERIALSOURCE, gfx::MCS_MATERIAL);
    gfx::setRenderState(gfx::RS_DIFFUSEMATERIALSOURCE, gfx::MCS_MATERIAL);
    gfx::setRenderState(gfx::RS_NORMALIZENORMALS, 1);
    // All lights are switched off first, so a light object that is gone leaves no light on.
    for (uint32_t i = 0; i < gfx::LIGHT_COUNT; ++i) gfx::lightEnable(i, false);
    openPointMask();
    const uint8_t saved = currentObjectIndex();
    uint32_t n = 0;
    const uint8_t count = scene.objectCount[scene.currentScene];
    // Lights fill table slots 0, 1, 2 and so on in object order; light objects after the
    // LIGHT_COUNT-th are ignored.
    for (int i = 0; i < count && n < gfx::LIGHT_COUNT; ++i) {
        selectObject(static_cast<uint8_t>(i));
        const ObjectRecord& o = currentObject();
        gfx::Light& light = objectDraw.lightTable[n];
        // These are written before the kind check, so a non-light object writes them into slot n,
        // and the next light object writes over them.
        light.attenuation0 = 0;
        light.attenuation1 = static_cast<float>(o.sizeY / STORED_UNITS_PER_WORLD_UNIT);
        light.attenuation2 = static_cast<float>(o.sizeZ / STORED_UNITS_PER_WORLD_UNIT);
        light.falloff = 1.0f;
        if (shapeTraits(o.shape).kind != ShapeKind::Light) continue;
        if (o.shape == SHAPE_DIR_LIGHT) makeDirectionalLight(light, o, scene.materials[o.matIdx]);
        else makePointLight(light, o, scene.materials[o.matIdx]);
        gfx::lightEnable(n, true);
        gfx::setLight(n, light);
        ++n;
    }
    selectObject(saved);
}

void drawObjects() {
    // The world matrix is the identity because mesh vertices are already in device coordinates.
    setIdentityWorld();
    gfx::setFvf(gfx::FVF_MESH);
    const uint8_t saved = currentObjectIndex();
    runPass(false);
    // The blended pass starts additive (ONE, ONE, ADD) with depth writes off, so blended objects
    // do not hide one another.
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 0);
    gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    gfx::setRenderState(gfx::RS_BLENDOP, gfx::BLENDOP_ADD);
    gfx::setRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
    gfx::setRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
    runPass(true);
    // Back to opaque settings for whatever draws after the scene.
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 1);
    gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    gfx::setRenderState(gfx::RS_ALPHATESTENABLE, 0);
    selectObject(saved);
}

void setupLayers() {
    const ObjectRecord& o = currentObject();
    // Stage 0 always uses the object's own slot; stages 1 and 2 come from side tables indexed by
    // material.
    gfx::setTexture(0, textureSlots[o.texIdx].texture);
    const uint8_t op1 = scene.stage1Op[o.matIdx], tex1 = scene.stage1Tex[o.matIdx];
    const uint8_t op2 = scene.stage2Op[o.matIdx], tex2 = scene.stage2Tex[o.matIdx];
    if (op1 == STAGE_OP_BUMP) {
        setupBumpLayers(tex1, tex2);
        return;
    }
    // Displacement, and codes from STAGE_OP_NO_EFFECT upward, leave stages 1 and 2 as the previous
    // object left them; bump sets stages 0 to 2 itself.
    if (op1 == STAGE_OP_DISPLACE) {
        gfx::setSamplerState(gfx::DMAP_SAMPLER, gfx::SAMP_DMAPOFFSET, DISPLACE_MAP_OFFSET);
        return;
    }
    if (op1 >= STAGE_OP_NO_EFFECT) return;
    setupStage(1, op1, tex1);
    setupStage(2, op2, tex2);
}

uint32_t fogColour(float r, float g, float b) {
    // Each channel is held at 255: a full channel must not carry into the next one.
    auto channel = [](float v) {
        // For example, (1.0, 0.5, 0.0) scales to 256, 128 and 0, which the clamp turns into
        // 0x00FF8000; negative channels give 0.
        const double scaled = static_cast<double>(v) * 256.0;
        const int64_t t = static_cast<int64_t>(scaled);
        return static_cast<uint32_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

void setupFog() {
    const ObjectRecord& o = currentObject();
    gfx::setRenderState(gfx::RS_FOGENABLE, 1);
    const double scale = camera.cameraState.scale;
    // Start and end are a third of sizeX and sizeY times the camera scale, without the division
    // into world units that the lights use.
    const float start = static_cast<float>(o.sizeX * scale * (1.0 / 3.0));
    const float end = static_cast<float>(o.sizeY * scale * (1.0 / 3.0));
    const ColourValue& a = scene.materials[o.matIdx].Ambient;
    gfx::setRenderState(gfx::RS_FOGCOLOR, fogColour(a.r, a.g, a.b));
    gfx::setRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_LINEAR);
    gfx::setRenderState(gfx::RS_FOGSTART, floatBits(start));
    gfx::setRenderState(gfx::RS_FOGEND, floatBits(end));
}
