// The programs generated per state against the general program: the same scene drawn both ways must
// read back the same bytes, and each state's program is built once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx.h"
#include "platform/gfx_gl_state.h"
#include "render/device.h"

namespace {

// The back buffer size; drawnWith copies W * 4 bytes from each of H rows, so each picture it
// returns holds 96 * 72 * 4 = 27648 bytes.
constexpr int W = 96, H = 72;
using gfx::detail::gl::glState;

// Passed to drawPrimitiveUp with stride sizeof(Vertex): position, normal, a packed 32-bit colour
// and one pair of texture coordinates.
struct Vertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Render and stage states that hold a float, such as the fog start or a bump matrix entry, are set
// with the float's bit pattern as a uint32_t.
uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A bent sheet over the whole screen: depth, normals, colours, alphas and coordinates all vary, so
// every formula meets more than one value.
std::vector<Vertex> sheet() {
    // N by N cells of two triangles each give 128 triangles and 384 vertices; at(i, j) is also
    // called with i or j equal to N, the grid's far edge.
    constexpr int N = 8;
    auto at = [](int i, int j) {
        // x runs from -6 to 6 and z from -5 to 5, and y, the depth axis, bends with a sine in x
        // and a cosine in z, so depth differs across the picture.
        const float x = -6.0f + 12.0f * static_cast<float>(i) / N, z = -5.0f + 10.0f * static_cast<float>(j) / N;
        const float y = 1.5f * std::sin(0.7f * x) * std::cos(0.5f * z);
        // One integer per grid point is spread into four colour bytes with different multipliers;
        // the & 255u masks keep each byte in range even at the largest c, 8 * 37 + 8 * 91 = 1024.
        const auto c = static_cast<uint32_t>(i * 37 + j * 91);
        const uint32_t colour = ((c * 29u) & 255u) << 24 | ((c * 7u) & 255u) << 16 | ((c * 13u + 90u) & 255u) << 8 |
                                ((255u - c * 5u) & 255u);
        // The normal keeps y = -1 with small x and z terms; u runs from -0.3 to 1.7 and v from 1.7
        // down to -0.3, so coordinates leave 0..1 on both sides.
        return Vertex{x, y, z, 0.4f * std::cos(x), -1.0f, 0.3f * std::sin(z), colour,
                      -0.3f + 2.0f * static_cast<float>(i) / N, 1.7f - 2.0f * static_cast<float>(j) / N};
    };
    std::vector<Vertex> v;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            // The corners of cell (i, j); its two triangles a-b-c and b-d-c share the diagonal
            // b-c.
            const Vertex a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
            v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

// Fills the locked 8 * 8 * 4 bytes with a stride pattern whose multiplier (53, 67 or 81 for seeds
// 0 to 2) and offset depend on seed, so each stage samples different texels.
gfx::Texture patterned(int seed) {
    const gfx::Texture t = gfx::createTexture(8, false);
    const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
    for (int i = 0; i < 8 * 8 * 4; ++i) r.bits[i] = static_cast<uint8_t>((i * (53 + seed * 14) + seed * 71) & 255);
    gfx::unlockTexture(t);
    return t;
}

// Scene state every case starts from: a directional and a point light, a material with all four
// colours and a power, fog parameters for whichever fog mode a case turns on, an alpha reference
// for the alpha-test cases and a texture on stages 0 to 2.
void setUpScene() {
    gfx::setTransform(gfx::TS_VIEW, VIEW_MATRIX);
    gfx::setTransform(gfx::TS_PROJECTION, PROJECTION_MATRIX);
    gfx::setRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    gfx::setRenderState(gfx::RS_AMBIENT, 0x00303840);
    gfx::setRenderState(gfx::RS_FOGCOLOR, 0x00406080);
    gfx::setRenderState(gfx::RS_FOGSTART, bits(2.5f));
    gfx::setRenderState(gfx::RS_FOGEND, bits(6.0f));
    gfx::setRenderState(gfx::RS_FOGDENSITY, bits(0.2f));
    gfx::setRenderState(gfx::RS_ALPHAREF, 0x70);
    gfx::Material m;
    m.diffuse = {0.8f, 0.6f, 0.5f, 0.7f};
    m.ambient = {0.2f, 0.3f, 0.1f, 1};
    m.specular = {0.9f, 0.8f, 0.7f, 1};
    m.emissive = {0.05f, 0.0f, 0.1f, 0};
    m.power = 12;
    gfx::setMaterial(m);
    gfx::Light sun;
    sun.diffuse = {0.7f, 0.7f, 0.6f, 1};
    sun.specular = {1, 1, 1, 1};
    sun.ambient = {0.1f, 0.1f, 0.1f, 0};
    sun.direction = {0.3f, 1.0f, 0.4f};
    gfx::Light lamp;
    lamp.type = gfx::LIGHT_POINT;
    lamp.diffuse = {0.2f, 0.5f, 0.9f, 1};
    lamp.specular = {0.5f, 0.5f, 1, 1};
    lamp.position = {2, -2, -1};
    lamp.range = 9;
    lamp.attenuation0 = 0.5f;
    lamp.attenuation1 = 0.2f;
    gfx::setLight(0, sun);
    gfx::setLight(1, lamp);
    gfx::lightEnable(0, true);
    gfx::lightEnable(1, true);
    // Stage 1 uses point filtering and stages 0 and 2 linear, so both filters appear in cases that
    // use several stages.
    for (uint32_t s = 0; s < 3; ++s) {
        gfx::setSamplerState(s, gfx::SAMP_MAGFILTER, s == 1 ? gfx::TEXF_POINT : gfx::TEXF_LINEAR);
        gfx::setSamplerState(s, gfx::SAMP_MINFILTER, s == 1 ? gfx::TEXF_POINT : gfx::TEXF_LINEAR);
        gfx::setTexture(s, patterned(static_cast<int>(s)));
    }
    // Stage 2 takes its coordinates from the camera-space normal instead of the vertex's u and v.
    gfx::setTextureStageState(2, gfx::TSS_TEXCOORDINDEX, gfx::TCI_CAMERASPACENORMAL);
}

// For Render the stage field goes unused; for Texture the state field goes unused and value holds
// the texture handle cast to uint32_t.
struct Setting {
    enum Kind { Render, Stage, Texture } kind;  // Texture: the stage's texture is `value`
    uint32_t stage, state, value;
};
Setting renderSetting(uint32_t state, uint32_t value) { return {Setting::Render, 0, state, value}; }
Setting stageSetting(uint32_t stage, uint32_t state, uint32_t value) { return {Setting::Stage, stage, state, value}; }
// Sets the texture handle 0 on the stage.
Setting untextured(uint32_t stage) { return {Setting::Texture, stage, 0, 0}; }

// Applies the settings and returns those that put the states back, last first.
std::vector<Setting> apply(const std::vector<Setting>& settings) {
    // Each state's old value is read before it is set and put at the front of undo, so undo runs
    // last change first; a state a case sets twice therefore ends, after restore, on its value
    // from before the case.
    std::vector<Setting> undo;
    for (const Setting& s : settings) {
        if (s.kind == Setting::Render) {
            undo.insert(undo.begin(), renderSetting(s.state, gfx::renderState(s.state)));
            gfx::setRenderState(s.state, s.value);
        } else if (s.kind == Setting::Stage) {
            undo.insert(undo.begin(), stageSetting(s.stage, s.state, gfx::textureStageState(s.stage, s.state)));
            gfx::setTextureStageState(s.stage, s.state, s.value);
        } else {
            // The current handle is kept as uint32_t, the same cast restore undoes with
            // static_cast<gfx::Texture>.
            undo.insert(undo.begin(), Setting{Setting::Texture, s.stage, 0, static_cast<uint32_t>(gfx::texture(s.stage))});
            gfx::setTexture(s.stage, static_cast<gfx::Texture>(s.value));
        }
    }
    return undo;
}

// Sets each recorded value in list order, which apply made the reverse of the order of the
// changes.
void restore(const std::vector<Setting>& undo) {
    for (const Setting& s : undo) {
        if (s.kind == Setting::Render) gfx::setRenderState(s.state, s.value);
        if (s.kind == Setting::Stage) gfx::setTextureStageState(s.stage, s.state, s.value);
        if (s.kind == Setting::Texture) gfx::setTexture(s.stage, static_cast<gfx::Texture>(s.value));
    }
}

// generalOnly chooses the general program or the one generated for the current state; clearing
// colour and depth before the draw gives both draws the same starting picture.
std::vector<uint8_t> drawnWith(bool general, const std::vector<Vertex>& v) {
    glState.generalOnly = general;
    gfx::clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(v.size() / 3), v.data(), sizeof(Vertex));
    const gfx::LockedRect r = gfx::lockBackBuffer();
    std::vector<uint8_t> pixels;
    // Only the first W * 4 bytes of each row are copied, leaving out whatever lies beyond them
    // within pitch, so the two pictures compare byte for byte.
    for (int y = 0; y < H; ++y) pixels.insert(pixels.end(), r.bits + y * r.pitch, r.bits + y * r.pitch + W * 4);
    return pixels;
}

class FfpGeneratedTest : public ::testing::Test {
protected:
    // The GL device is created at the test size and the shared scene set before beginScene; every
    // draw in a test happens inside that one scene.
    void SetUp() override {
        gfx::DeviceDesc desc;
        desc.width = W;
        desc.height = H;
        desc.backend = gfx::Backend::GL;
        ASSERT_TRUE(gfx::createDevice(desc)) << gfx::lastError();
        setUpScene();
        gfx::beginScene();
    }
};

TEST_F(FfpGeneratedTest, EveryStateDrawsTheGeneralProgramsPixels) {
    using namespace gfx;
    const uint32_t tex = TA_TEXTURE, cur = TA_CURRENT, dif = TA_DIFFUSE, spec = 4;
    const struct {
        const char* name;
        std::vector<Setting> settings;
    } cases[] = {
        {"the device defaults: lit, texture times diffuse", {}},
        {"unlit vertex colour, flat", {renderSetting(RS_LIGHTING, 0), renderSetting(RS_SHADEMODE, SHADE_FLAT), stageSetting(0, TSS_COLOROP, TOP_SELECTARG2)}},
        {"specular add, material from the vertex colour",
         {renderSetting(RS_SPECULARENABLE, 1), renderSetting(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1), renderSetting(RS_LOCALVIEWER, 0)}},
        {"two stages, linear fog, alpha modulated",
         {stageSetting(0, TSS_ALPHAOP, TOP_MODULATE), stageSetting(1, TSS_COLOROP, TOP_ADD), stageSetting(1, TSS_COLORARG2, cur),
          stageSetting(1, TSS_TEXCOORDINDEX, TCI_CAMERASPACEPOSITION), renderSetting(RS_FOGENABLE, 1), renderSetting(RS_FOGVERTEXMODE, FOG_LINEAR)}},
        {"three stages: modulate 2x, subtract, add signed 2x, exp fog",
         {stageSetting(0, TSS_COLOROP, 5), stageSetting(1, TSS_COLOROP, TOP_SUBTRACT), stageSetting(1, TSS_COLORARG1, cur),
          stageSetting(1, TSS_COLORARG2, tex), stageSetting(1, TSS_ALPHAOP, 8), stageSetting(2, TSS_COLOROP, 9), stageSetting(2, TSS_ALPHAOP, TOP_ADD),
          renderSetting(RS_FOGENABLE, 1), renderSetting(RS_FOGVERTEXMODE, FOG_EXP)}},
        {"bump map into a reflected stage, exp2 fog",
         {stageSetting(0, TSS_COLOROP, TOP_BUMPENVMAP), stageSetting(0, TSS_BUMPENVMAT00, bits(0.3f)),
          stageSetting(0, TSS_BUMPENVMAT01, bits(-0.2f)), stageSetting(0, TSS_BUMPENVMAT10, bits(0.1f)),
          stageSetting(0, TSS_BUMPENVMAT11, bits(0.25f)), stageSetting(1, TSS_COLOROP, TOP_MODULATE), stageSetting(1, TSS_COLORARG2, dif),
          stageSetting(1, TSS_TEXCOORDINDEX, TCI_CAMERASPACEREFLECTIONVECTOR), renderSetting(RS_FOGENABLE, 1),
          renderSetting(RS_FOGTABLEMODE, FOG_EXP2)}},
        {"sphere map, modulate 4x with specular, alpha test",
         {stageSetting(0, TSS_TEXCOORDINDEX, TCI_SPHEREMAP), stageSetting(0, TSS_COLOROP, 6), stageSetting(0, TSS_COLORARG2, spec),
          stageSetting(0, TSS_ALPHAOP, TOP_SELECTARG2), stageSetting(0, TSS_ALPHAARG2, dif), renderSetting(RS_ALPHATESTENABLE, 1),
          renderSetting(RS_ALPHAFUNC, CMP_GREATER)}},
        {"untextured stage, unnamed op, add signed, alpha test equal-or-less",
         {untextured(0), stageSetting(0, TSS_COLOROP, 13), stageSetting(1, TSS_COLOROP, 8), stageSetting(1, TSS_COLORARG2, dif),
          stageSetting(1, TSS_ALPHAOP, TOP_MODULATE), renderSetting(RS_ALPHATESTENABLE, 1), renderSetting(RS_ALPHAFUNC, CMP_LESSEQUAL)}},
        {"fog on with no mode, alpha test always, specular unlit",
         {renderSetting(RS_LIGHTING, 0), renderSetting(RS_SPECULARENABLE, 1), renderSetting(RS_FOGENABLE, 1), renderSetting(RS_FOGVERTEXMODE, FOG_NONE),
          renderSetting(RS_ALPHATESTENABLE, 1), renderSetting(RS_ALPHAFUNC, CMP_ALWAYS), stageSetting(0, TSS_ALPHAOP, TOP_DISABLE)}},
    };
    const std::vector<Vertex> v = sheet();
    // apply records what the case changes and restore at the end of the iteration puts it back, so
    // each case differs from the shared scene only by its own settings, not by those of earlier
    // cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Setting> undo = apply(c.settings);
        // Same vertices and the same state, drawn first with the general program and then with the
        // generated one.
        const std::vector<uint8_t> general = drawnWith(true, v);
        const std::vector<uint8_t> generated = drawnWith(false, v);
        int differing = 0, drawn = 0;
        // differing counts every byte that does not match; drawn counts colour bytes, skipping
        // byte 3 of each pixel, that differ from the clear colour 0xFF102030, whose bytes in
        // memory order are 0x30, 0x20 and 0x10.
        for (size_t i = 0; i < general.size(); ++i) {
            differing += general[i] != generated[i];
            drawn += (i % 4 != 3) && general[i] != (i % 4 == 0 ? 0x30 : i % 4 == 1 ? 0x20 : 0x10);
        }
        EXPECT_EQ(differing, 0) << c.name;
        // drawn counts bytes, up to 3 * 6912 of them, against W * H / 2 = 3456; without it a case
        // that drew nothing in either program would pass on two identical cleared pictures.
        EXPECT_GT(drawn, W * H / 2) << c.name << ": the sheet should cover much of the picture";
        restore(undo);
    }
}

TEST_F(FfpGeneratedTest, EachKeyIsBuiltOnceAndKept) {
    const std::vector<Vertex> v = sheet();
    // The number of programs compiled during one generated-path draw, from
    // glState.programs.compiles before and after.
    auto drawCounting = [&] {
        const int before = glState.programs.compiles;
        drawnWith(false, v);
        return glState.programs.compiles - before;
    };
    // The first draw on the fresh device compiles the program for the shared scene's state; the
    // same state drawn again compiles nothing.
    EXPECT_EQ(drawCounting(), 1);
    EXPECT_EQ(drawCounting(), 0);
    gfx::setRenderState(gfx::RS_FOGENABLE, 1);
    // Enabling fog changes the key, so a second program is compiled.
    EXPECT_EQ(drawCounting(), 1);
    // A state outside the key (the fog's colour) and an argument the op ignores share the program.
    gfx::setRenderState(gfx::RS_FOGCOLOR, 0x00FF0000);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    // Changing stage 0's op is a key change, so a third program is compiled even though the fog
    // colour changed too.
    EXPECT_EQ(drawCounting(), 1);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    EXPECT_EQ(drawCounting(), 0);
    gfx::setRenderState(gfx::RS_FOGENABLE, 0);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_CURRENT);
    EXPECT_EQ(drawCounting(), 0);  // the first key again
    // Three keys in all (the shared scene, fog on, fog on with SELECTARG1), and every slot holds a
    // nonzero program name.
    EXPECT_EQ(glState.programs.size, 3);
    for (int i = 0; i < glState.programs.size; ++i) EXPECT_NE(glState.programs.programs[i], 0u) << "slot " << i;
}

}  // namespace
