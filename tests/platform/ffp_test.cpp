// The fixed-function emulation read back as pixels, against values worked out from the device's
// lighting, stage, fog and blending formulas. The transforms are the show's own: a point at device
// (x, 0, z) lies at view depth 4, x across and z down the screen. Every case runs twice: with the
// programs generated for each state and with the general program alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx.h"
#include "platform/gfx_gl_state.h"
#include "render/device.h"

namespace {

// (32, 24) is the pixel the tests read for the centre of the picture.
constexpr int W = 64, H = 48;

struct Vertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};
// Pins the layout handed to drawPrimitiveUp: nine 4-byte fields and no padding.
static_assert(sizeof(Vertex) == 36);

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct Pixel {
    int r, g, b;
};

// The parameter is written to glState.generalOnly: false draws with the programs generated per
// state, true with the general program, as the instance names at the end show.
class FfpTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        gfx::DeviceDesc desc;
        desc.width = W;
        desc.height = H;
        desc.backend = gfx::Backend::GL;
        ASSERT_TRUE(gfx::createDevice(desc)) << gfx::lastError();
        gfx::detail::gl::glState.generalOnly = GetParam();
        gfx::setTransform(gfx::TS_VIEW, VIEW_MATRIX);
        gfx::setTransform(gfx::TS_PROJECTION, PROJECTION_MATRIX);
        gfx::setRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
        gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);  // diffuse only
        gfx::setTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG2);
        gfx::clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        gfx::beginScene();
    }
    // Each test creates its own device in SetUp and releases it here.
    void TearDown() override { gfx::releaseDevice(); }

    // A quad in the plane y = depthY spanning the whole screen, normal toward the viewer.
    static std::vector<Vertex> screenQuad(uint32_t colour, float depthY = 0.0f, float u0 = 0, float u1 = 1) {
        // x spans -5 to 5 and z -4 to 4, enough for the tests to find it at corner pixels such as
        // (1, 1) and (62, 46); u goes from u0 to u1 across and v from 0 to 1 downward.
        const Vertex a{-5, depthY, -4, 0, -1, 0, colour, u0, 0}, b{5, depthY, -4, 0, -1, 0, colour, u1, 0};
        const Vertex c{-5, depthY, 4, 0, -1, 0, colour, u0, 1}, d{5, depthY, 4, 0, -1, 0, colour, u1, 1};
        return {a, b, c, b, d, c};
    }
    static void draw(const std::vector<Vertex>& v) {
        gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(v.size() / 3), v.data(), sizeof(Vertex));
    }
    // Back buffer bytes sit in blue, green, red order, so p[2] is red; the fourth byte is not
    // read.
    static Pixel at(int x, int y) {
        const gfx::LockedRect r = gfx::lockBackBuffer();
        const uint8_t* p = r.bits + y * r.pitch + x * 4;
        return {p[2], p[1], p[0]};
    }
    // Expected channels are given in 0..1 and scaled to 0..255; a tolerance of 2 levels absorbs
    // rounding in the two programs.
    static void expectNear(Pixel p, double r, double g, double b, int tolerance = 2) {
        EXPECT_NEAR(p.r, r * 255.0, tolerance);
        EXPECT_NEAR(p.g, g * 255.0, tolerance);
        EXPECT_NEAR(p.b, b * 255.0, tolerance);
    }
    static void unlit() { gfx::setRenderState(gfx::RS_LIGHTING, 0); }
};

TEST_P(FfpTest, DirectionalLightGivesAmbientPlusDiffuseEverywhere) {
    gfx::setRenderState(gfx::RS_AMBIENT, 0x00404040);  // 64/255 grey
    gfx::setRenderState(gfx::RS_DIFFUSEMATERIALSOURCE, gfx::MCS_MATERIAL);
    gfx::Material m;
    m.diffuse = {0.5f, 0.25f, 0.0f, 1.0f};
    m.ambient = {0.1f, 0.2f, 0.3f, 0.0f};
    gfx::setMaterial(m);
    gfx::Light l;
    l.type = gfx::LIGHT_DIRECTIONAL;
    l.diffuse = {1, 1, 1, 1};
    l.ambient = {0.2f, 0.2f, 0.2f, 0};
    l.direction = {0, 1, 0};  // travelling into the screen: N.L = 1
    gfx::setLight(0, l);
    gfx::lightEnable(0, true);
    draw(screenQuad(0xFFFFFFFF));
    const double ga = 64.0 / 255.0;
    // Two corners and the centre must agree, since a directional light on a flat plane lights
    // every point alike.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{32, 24}, std::pair{62, 46}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // Ambient: material ambient times (64/255 + light ambient 0.2) = 0.451 times it; diffuse:
        // material diffuse times N.L = 1. Red is 0.045 + 0.5 = 0.545, about 139; blue has no
        // diffuse and comes to 0.135, about 34.
        expectNear(at(x, y), 0.1 * (ga + 0.2) + 0.5, 0.2 * (ga + 0.2) + 0.25, 0.3 * (ga + 0.2));
    }
}

TEST_P(FfpTest, PointLightAttenuatesAndSpecularUsesALocalViewer) {
    gfx::setRenderState(gfx::RS_DIFFUSEMATERIALSOURCE, gfx::MCS_MATERIAL);
    gfx::setRenderState(gfx::RS_SPECULARMATERIALSOURCE, gfx::MCS_MATERIAL);
    gfx::setRenderState(gfx::RS_SPECULARENABLE, 1);
    gfx::Material m;
    m.diffuse = {0.5f, 0.5f, 0.5f, 1};
    // Specular only in red, so green and blue show the diffuse term alone; with N.H = 1 the power
    // of 4 leaves the specular term unchanged.
    m.specular = {0.25f, 0.0f, 0.0f, 0};
    m.power = 4;
    gfx::setMaterial(m);
    gfx::Light l;
    l.type = gfx::LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    l.position = {0, -2, 0};  // two units in front of the plane's centre
    l.range = 100;
    l.attenuation0 = 1;
    l.attenuation1 = 0.5f;  // 1 / (1 + 0.5 * 2) = 0.5 at the centre
    gfx::setLight(0, l);
    gfx::lightEnable(0, true);
    // A small triangle around the centre, so the per-vertex values barely vary across it.
    const Vertex a{-0.05f, 0, -0.05f, 0, -1, 0, 0xFFFFFFFF, 0, 0};
    const Vertex b{0.05f, 0, -0.05f, 0, -1, 0, 0xFFFFFFFF, 0, 0};
    const Vertex c{0, 0, 0.06f, 0, -1, 0, 0xFFFFFFFF, 0, 0};
    // The tolerance of 3 in the check below allows for the per-vertex values at the corners
    // differing slightly from the centre's.
    draw({a, b, c});
    // Diffuse 0.5 * 0.5 = 0.25; specular: N.H = 1 at the centre, 0.25 * 0.5 = 0.125 added to red.
    expectNear(at(32, 24), 0.25 + 0.125, 0.25, 0.25, 3);
}

TEST_P(FfpTest, BlendOperations) {
    unlit();
    // With ONE and ONE as factors each op combines the plain source (0.2, 0.2, 1.0) with the
    // destination (0.6, 0.4, 0.2), clamped to 0..1: subtract gives 0.2 - 0.6 = 0 in red and 1.0 -
    // 0.2 = 0.8 in blue.
    const struct {
        uint32_t op, src, dest;
        double r, g, b;
    } cases[] = {
        {gfx::BLENDOP_ADD, gfx::BLEND_ONE, gfx::BLEND_ONE, 0.8, 0.6, 1.0},            // 0.6+0.2, 0.4+0.2, 0.2+1 clamped
        {gfx::BLENDOP_REVSUBTRACT, gfx::BLEND_ONE, gfx::BLEND_ONE, 0.4, 0.2, 0.0},    // dest - source
        {gfx::BLENDOP_SUBTRACT, gfx::BLEND_ONE, gfx::BLEND_ONE, 0.0, 0.0, 0.8},       // source - dest
        {gfx::BLENDOP_MIN, gfx::BLEND_ONE, gfx::BLEND_ONE, 0.2, 0.2, 0.2},
        {gfx::BLENDOP_MAX, gfx::BLEND_ONE, gfx::BLEND_ONE, 0.6, 0.4, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("blend op " + std::to_string(c.op));
        gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 0);
        // With depth testing off the second quad, at the same depth as the first, reaches the
        // blend whatever the depth test would decide; no clear is needed because the base quad
        // repaints the sampled pixel in each case.
        gfx::setRenderState(gfx::RS_ZENABLE, 0);
        draw(screenQuad(0xFF996633));  // 0.6, 0.4, 0.2
        gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        gfx::setRenderState(gfx::RS_BLENDOP, c.op);
        gfx::setRenderState(gfx::RS_SRCBLEND, c.src);
        gfx::setRenderState(gfx::RS_DESTBLEND, c.dest);
        draw(screenQuad(0xFF3333FF));  // 0.2, 0.2, 1.0
        expectNear(at(10, 10), c.r, c.g, c.b);
    }
}

TEST_P(FfpTest, LinearVertexFogByViewDepth) {
    unlit();
    gfx::setRenderState(gfx::RS_FOGENABLE, 1);
    gfx::setRenderState(gfx::RS_FOGVERTEXMODE, gfx::FOG_LINEAR);
    gfx::setRenderState(gfx::RS_FOGCOLOR, 0x000000FF);
    gfx::setRenderState(gfx::RS_FOGSTART, bits(2.0f));
    gfx::setRenderState(gfx::RS_FOGEND, bits(6.0f));
    // Linear fog f = (end - depth) / (end - start) = (6 - 4) / (6 - 2) = 0.5, so the pixel is half
    // the red vertex colour plus half the blue fog colour.
    draw(screenQuad(0xFFFF0000));  // depth 4: halfway, f = 0.5
    expectNear(at(32, 24), 0.5, 0.0, 0.5);
}

TEST_P(FfpTest, TextureStagesModulateAddAndSubtract) {
    unlit();
    const gfx::Texture t = gfx::createTexture(4, false);
    const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
    // Sixteen texels of four bytes, all alike, so any coordinate samples red 1, green 128/255,
    // blue 64/255.
    for (int i = 0; i < 16; ++i) {
        r.bits[i * 4 + 0] = 0x40;  // B
        r.bits[i * 4 + 1] = 0x80;  // G
        r.bits[i * 4 + 2] = 0xFF;  // R
        r.bits[i * 4 + 3] = 0xFF;
    }
    gfx::unlockTexture(t);
    gfx::setTexture(0, t);
    // Diffuse 0x80 is written as 0.5 though it is 128/255 = 0.502; the tolerance covers it. Add
    // clamps red at 1, and subtract leaves red 1 - 0.5 = 0.5 with green near 0 and blue clamped to
    // 0.
    const struct {
        uint32_t op;
        double r, g, b;
    } cases[] = {
        {gfx::TOP_MODULATE, 0.5, 128.0 / 255 * 0.5, 64.0 / 255 * 0.5},
        {gfx::TOP_ADD, 1.0, 128.0 / 255 + 0.5, 64.0 / 255 + 0.5},
        {gfx::TOP_SUBTRACT, 0.5, 128.0 / 255 - 0.5 < 0 ? 0 : 128.0 / 255 - 0.5, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stage op " + std::to_string(c.op));
        gfx::setTextureStageState(0, gfx::TSS_COLOROP, c.op);
        gfx::setTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        gfx::setTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
        draw(screenQuad(0xFF808080));
        expectNear(at(20, 20), c.r, c.g, c.b);
    }
}

TEST_P(FfpTest, CullModesAndTheUnnamedValueSixteen) {
    unlit();
    gfx::setRenderState(gfx::RS_ZENABLE, 0);
    // Clockwise on screen: top-left, top-right, bottom-left.
    const std::vector<Vertex> clockwise = {{-5, 0, -4, 0, -1, 0, 0xFFFFFFFF, 0, 0},
                                           {5, 0, -4, 0, -1, 0, 0xFFFFFFFF, 0, 0},
                                           {-5, 0, 4, 0, -1, 0, 0xFFFFFFFF, 0, 0}};
    // The triangle is clockwise on screen: CULL_CCW keeps it, CULL_CW removes it, and 16, a value
    // with no named mode, is expected to draw like no culling.
    const struct {
        uint32_t cull;
        bool drawn;
    } cases[] = {{gfx::CULL_CCW, true}, {gfx::CULL_CW, false}, {gfx::CULL_NONE, true}, {16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cull " + std::to_string(c.cull));
        // Only colour is cleared between cases; depth testing is off, so the depth buffer plays no
        // part.
        gfx::clear(gfx::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        gfx::setRenderState(gfx::RS_CULLMODE, c.cull);
        draw(clockwise);
        // Pixel (4, 4) lies near the top-left corner, inside the triangle, which covers the
        // upper-left half of the screen.
        EXPECT_EQ(at(4, 4).r, c.drawn ? 255 : 0) << c.cull;
    }
}

TEST_P(FfpTest, FlatShadingTakesTheFirstVertexAndAlphaTestDiscards) {
    unlit();
    gfx::setRenderState(gfx::RS_SHADEMODE, gfx::SHADE_FLAT);
    const std::vector<Vertex> tri = {{-5, 0, -4, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {5, 0, -4, 0, -1, 0, 0xFF00FF00, 0, 0},
                                     {-5, 0, 4, 0, -1, 0, 0xFF0000FF, 0, 0}};
    draw(tri);
    // Flat shading gives the whole triangle the first vertex's red, even at (20, 10) where smooth
    // shading would mix in green and blue.
    expectNear(at(20, 10), 1, 0, 0);
    gfx::clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    gfx::setRenderState(gfx::RS_ALPHATESTENABLE, 1);
    gfx::setRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
    gfx::setRenderState(gfx::RS_ALPHAREF, 0x80);
    draw(screenQuad(0x7FFFFFFF));  // alpha 127 < 128: discarded
    expectNear(at(20, 20), 0, 0, 0);
    // Alpha 128 passes GREATEREQUAL against 0x80, so white reaches the pixel.
    draw(screenQuad(0x80FFFFFF));
    expectNear(at(20, 20), 1, 1, 1);
}

TEST_P(FfpTest, AGrabLandsUprightInItsTexture) {
    unlit();
    gfx::setRenderState(gfx::RS_ZENABLE, 0);
    const std::vector<Vertex> top = {{-5, 0, -4, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {5, 0, -4, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {-5, 0, 0, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {5, 0, -4, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {5, 0, 0, 0, -1, 0, 0xFFFF0000, 0, 0},
                                     {-5, 0, 0, 0, -1, 0, 0xFFFF0000, 0, 0}};
    // Red covers z from -4 to 0, the upper half of the screen, leaving the lower half black.
    draw(top);
    EXPECT_EQ(at(5, 2).r, 255);  // the top of the back buffer is row 0
    EXPECT_EQ(at(5, 45).r, 0);
    const gfx::Texture target = gfx::createTexture(16, true);
    gfx::stretchBackBufferToTexture(target);
    const gfx::LockedRect r = gfx::lockTexture(target, gfx::LOCK_READONLY);
    // In the 16-row target row 0 must be red and row 15 black; a grab that flipped the rows would
    // show the reverse.
    EXPECT_EQ(r.bits[2], 255);                      // row 0: red
    EXPECT_EQ(r.bits[15 * r.pitch + 2], 0);         // last row: the black bottom
    gfx::unlockTexture(target);
}

// Names each instance by its parameter: false as Generated, true as General.
INSTANTIATE_TEST_SUITE_P(Shaders, FfpTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& shader) { return shader.param ? "General" : "Generated"; });

}  // namespace
