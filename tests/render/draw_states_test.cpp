// The states each object sets, read from the recording device's call log: the shape table, the
// blend set-ups and the blend-6 reset, culling by normal mode, and the texture stages of a material.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/engine_reset.h"
#include "render/objects.h"
#include "scene/texture_slots.h"

namespace {

using gfx::Call;

class DrawStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine(gfx::Backend::Null);
        useDisplaySettings(DisplaySettings{64, 48, 1});
        ASSERT_TRUE(initDevice(0, shell.displaySettings));
        selectScene(1);
        log.resize(4096);
    }
    void TearDown() override {
        gfx::setCallLog(nullptr, 0);
        releaseDevice();
    }

    static ObjectRecord& add(uint8_t shape, uint8_t blend = 0, uint8_t normMode = 0) {
        ObjectRecord& o = scene.objects[objectIndex(1, scene.objectCount[1]++)];
        o = ObjectRecord{};
        o.shape = shape;
        o.sizeX = o.sizeY = o.sizeZ = 64;
        o.segU = o.segV = 2;
        o.blend = blend;
        o.normMode = normMode;
        return o;
    }
    // Runs drawObjects with the log on and returns the calls.
    std::vector<Call> draw() {
        gfx::setCallLog(log.data(), static_cast<int>(log.size()));
        drawObjects();
        std::vector<Call> calls(log.begin(), log.begin() + gfx::callLogSize());
        gfx::setCallLog(nullptr, 0);
        return calls;
    }
    static int count(const std::vector<Call>& calls, Call::Kind kind) {
        int n = 0;
        for (const Call& c : calls) n += c.kind == kind;
        return n;
    }
    // The render-state writes between the i-th and the (i+1)-th draw call (i = -1: before the first).
    static std::vector<std::pair<uint32_t, uint32_t>> statesAfterDraw(const std::vector<Call>& calls, int i) {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        int draws = -1;
        for (const Call& c : calls) {
            if (c.kind == Call::Draw) {
                if (++draws > i) break;
                continue;
            }
            if (draws == i && c.kind == Call::RenderState) out.emplace_back(c.a, c.b);
        }
        return out;
    }

    std::vector<Call> log;
};

TEST_F(DrawStatesTest, BlendSixSetsAlphaBlendingAndIsResetAfterItsDraw) {
    add(SHAPE_ELLIPSOID, 6);
    const auto calls = draw();
    ASSERT_EQ(count(calls, Call::Draw), 1);
    const std::vector<std::pair<uint32_t, uint32_t>> before = statesAfterDraw(calls, -1);
    const std::vector<std::pair<uint32_t, uint32_t>> blendSix = {
        {gfx::RS_ZENABLE, 1}, {gfx::RS_ZWRITEENABLE, 1}, {gfx::RS_ALPHAREF, 1}, {gfx::RS_ALPHATESTENABLE, 1},
        {gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL}, {gfx::RS_BLENDOP, gfx::BLENDOP_ADD},
        {gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA}, {gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA}};
    // The blended pass's own states come first, then the object's set-up in this order.
    auto at = std::search(before.begin(), before.end(), blendSix.begin(), blendSix.end());
    EXPECT_NE(at, before.end());
    const std::vector<std::pair<uint32_t, uint32_t>> after = statesAfterDraw(calls, 0);
    const std::vector<std::pair<uint32_t, uint32_t>> reset = {
        {gfx::RS_ALPHATESTENABLE, 0}, {gfx::RS_BLENDOP, gfx::BLENDOP_ADD}, {gfx::RS_SRCBLEND, gfx::BLEND_ONE},
        {gfx::RS_DESTBLEND, gfx::BLEND_ONE}, {gfx::RS_ZWRITEENABLE, 0},
        // the end states of the passes
        {gfx::RS_ZWRITEENABLE, 1}, {gfx::RS_ALPHABLENDENABLE, 0}, {gfx::RS_ALPHATESTENABLE, 0}};
    EXPECT_EQ(after, reset);
}

TEST_F(DrawStatesTest, ACommandShapeWithBlendSixLeavesItsBlendingInForce) {
    add(SHAPE_GRAB_FRAME, 6);   // builds, sets blend 6, grabs, no reset
    add(SHAPE_ELLIPSOID, 7);    // blend 7 keeps what the previous blended object set
    draw();
    EXPECT_EQ(gfx::renderState(gfx::RS_SRCBLEND), gfx::BLEND_SRCALPHA);
    EXPECT_EQ(gfx::renderState(gfx::RS_DESTBLEND), gfx::BLEND_INVSRCALPHA);
    EXPECT_EQ(gfx::renderState(gfx::RS_ALPHATESTENABLE), 0u);  // the end states only
}

TEST_F(DrawStatesTest, BlendOperationsOfTheBlendedPass) {
    const uint32_t expected[] = {0, gfx::BLENDOP_ADD, gfx::BLENDOP_REVSUBTRACT, gfx::BLENDOP_SUBTRACT,
                                 gfx::BLENDOP_MIN, gfx::BLENDOP_MAX};
    for (uint8_t blend = 1; blend <= 5; ++blend) {
        SCOPED_TRACE("blend " + std::to_string(blend));
        scene.objectCount[1] = 0;
        add(SHAPE_ELLIPSOID, blend);
        add(SHAPE_ELLIPSOID, 200);  // keeps the operation of the object before it
        draw();
        EXPECT_EQ(gfx::renderState(gfx::RS_BLENDOP), expected[blend]) << int(blend);
    }
}

TEST_F(DrawStatesTest, CullModesByNormalModeAndHiddenObjects) {
    const struct {
        uint8_t normMode;
        uint32_t cull;
        int draws;
    } cases[] = {{0, gfx::CULL_CCW, 1}, {1, 16, 1}, {2, gfx::CULL_CW, 1}, {3, 16, 1}, {4, 16, 1}, {5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.normMode));
        scene.objectCount[1] = 0;
        add(SHAPE_ELLIPSOID, 0, c.normMode);
        gfx::setRenderState(gfx::RS_CULLMODE, 0);
        const auto calls = draw();
        EXPECT_EQ(count(calls, Call::Draw), c.draws) << int(c.normMode);
        EXPECT_EQ(gfx::renderState(gfx::RS_CULLMODE), c.cull) << int(c.normMode);
    }
    scene.objectCount[1] = 0;
    add(SHAPE_ELLIPSOID, 0, 2);
    add(SHAPE_ELLIPSOID, 0, 9);  // keeps the previous object's cull mode
    draw();
    EXPECT_EQ(gfx::renderState(gfx::RS_CULLMODE), gfx::CULL_CW);
}

TEST_F(DrawStatesTest, CommandShapesOfTheShapeTable) {
    ObjectRecord& samplers = add(SHAPE_SAMPLER_STATE);
    samplers.posX = 1, samplers.posY = 2, samplers.posZ = 0;
    ObjectRecord& shade = add(SHAPE_SHADE_STATE);
    shade.posX = gfx::SHADE_FLAT;
    add(SHAPE_CLEAR_DEPTH);
    add(29);          // no evaluator: skipped in the opaque pass
    add(30, 1);       // drawn in the blended pass
    add(SHAPE_DIR_LIGHT);
    const auto calls = draw();
    EXPECT_EQ(gfx::samplerState(0, gfx::SAMP_MAGFILTER), 1u);
    EXPECT_EQ(gfx::samplerState(1, gfx::SAMP_MINFILTER), 2u);
    EXPECT_EQ(gfx::samplerState(2, gfx::SAMP_MAGFILTER), 0u);
    EXPECT_EQ(gfx::renderState(gfx::RS_SHADEMODE), gfx::SHADE_FLAT);
    int depthClears = 0;
    for (const Call& c : calls) depthClears += c.kind == Call::Clear && c.a == gfx::CLEAR_ZBUFFER;
    EXPECT_EQ(depthClears, 1);
    EXPECT_EQ(count(calls, Call::Draw), 1);  // only shape 30, in the blended pass
}

// Each material's stage operations from the side tables, drawn one after another on one device as
// a show would (the stage-2 texture coordinates stay as the first case set them).
TEST_F(DrawStatesTest, MaterialStagesFromTheSideTables) {
    struct State {
        uint32_t unit, state, value;  // a texture stage or sampler, its state, the value it must hold
    };
    const struct {
        const char* what;
        uint8_t stage1Op, stage1Tex, stage2Op, stage2Tex;
        std::vector<State> stages;
        std::vector<std::pair<uint32_t, int>> textures;  // stage, the slot whose texture it holds
        std::vector<State> samplers;
    } cases[] = {
        {"stage 1 off, stage 2 modulates its texture on the vertex coordinates", 0, 0, 9, 7,
         {{1, gfx::TSS_COLOROP, gfx::TOP_DISABLE},
          {2, gfx::TSS_COLOROP, gfx::TOP_MODULATE},
          {2, gfx::TSS_TEXCOORDINDEX, 0},
          {2, gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_COUNT2}},
         {{2, 7}},
         {}},
        {"a sphere map added on stage 1", 4, 8, 9, 7,
         {{1, gfx::TSS_COLOROP, gfx::TOP_ADD}, {1, gfx::TSS_TEXCOORDINDEX, gfx::TCI_SPHEREMAP}},
         {},
         {}},
        {"bump mapping", 10, 8, 9, 9,
         {{0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE},
          {1, gfx::TSS_COLOROP, gfx::TOP_BUMPENVMAP},
          {2, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE}},
         {{1, 8}, {2, 9}},
         {}},
        {"the displacement-map sampler only", 11, 8, 9, 9, {}, {}, {{gfx::DMAP_SAMPLER, gfx::SAMP_DMAPOFFSET, 111}}},
    };
    ObjectRecord& o = add(SHAPE_ELLIPSOID);
    o.matIdx = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.stage1Op[4] = c.stage1Op;
        scene.stage1Tex[4] = c.stage1Tex;
        scene.stage2Op[4] = c.stage2Op;
        scene.stage2Tex[4] = c.stage2Tex;
        draw();
        for (const State& s : c.stages)
            EXPECT_EQ(gfx::textureStageState(s.unit, s.state), s.value) << "stage " << s.unit << " state " << s.state;
        for (const auto& [stage, slot] : c.textures) EXPECT_EQ(gfx::texture(stage), textureSlots[slot].texture) << stage;
        for (const State& s : c.samplers)
            EXPECT_EQ(gfx::samplerState(s.unit, s.state), s.value) << "sampler " << s.unit << " state " << s.state;
    }
}

// Eight light objects alternating directional and point, then a ninth (a point light, unlike the
// first) that is left out: no device light is set or enabled past the eighth, none is overwritten.
TEST_F(DrawStatesTest, LightsFromLightObjectsStopAtEight) {
    for (int i = 0; i < 9; ++i) add(i % 2 || i == 8 ? SHAPE_POINT_LIGHT : SHAPE_DIR_LIGHT).sizeX = 64;
    gfx::setCallLog(log.data(), static_cast<int>(log.size()));
    setupLights();
    std::vector<uint32_t> set, enabled;
    for (int i = 0; i < gfx::callLogSize(); ++i) {
        if (log[i].kind == Call::SetLight) set.push_back(log[i].a);
        if (log[i].kind == Call::LightEnable && log[i].b) enabled.push_back(log[i].a);
    }
    gfx::setCallLog(nullptr, 0);
    const std::vector<uint32_t> firstEight = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(set, firstEight);
    EXPECT_EQ(enabled, firstEight);
    for (uint32_t n = 0; n < 8; ++n) EXPECT_TRUE(gfx::lightEnabled(n)) << n;
    EXPECT_EQ(objectDraw.lightTable[0].type, gfx::LIGHT_DIRECTIONAL) << "the ninth took the first light's place";
    EXPECT_EQ(objectDraw.lightTable[1].type, gfx::LIGHT_POINT);
    EXPECT_EQ(gfx::renderState(gfx::RS_AMBIENT), 0x00FFFFFFu);
}

}  // namespace
