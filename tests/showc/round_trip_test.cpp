// Build, decompile, build again: the bytes must not change, for the feature show and for random
// valid tables that no author wrote.
#include <gtest/gtest.h>

#include <random>

#include "content/showlang/show_check.h"
#include "content/showlang/show_names.h"
#include "sequence/timeline.h"
#include "showc_test_support.h"
#include "texgen/opcode_table.h"

using namespace showlang;
using showc_test::buildFiles;

namespace {

void expectSameTables(const RawTables& a, const RawTables& b) {
    EXPECT_EQ(a.scenes, b.scenes);
    EXPECT_EQ(a.materials, b.materials);
    EXPECT_EQ(a.presets, b.presets);
    EXPECT_EQ(a.timeline, b.timeline);
    EXPECT_EQ(a.textures, b.textures);
    EXPECT_EQ(a.font, b.font);
}

// Decompiles `tables` and builds the source again.
RawTables rebuild(const RawTables& tables, std::string& source) {
    Diagnostics diags;
    EXPECT_TRUE(decompileTables(tables, source, diags)) << (diags.list.empty() ? "" : formatDiagnostic(diags.list[0]));
    auto again = buildFiles({{"main.show", source}});
    EXPECT_TRUE(again.ok) << again.firstError();
    return again.tables;
}

TEST(RoundTrip, FeatureShowBuildsBackToTheSameBytes) {
    auto first = buildFiles({}, showc_test::sourceDir() + "feature.show");
    ASSERT_TRUE(first.ok) << first.firstError();
    std::string source;
    RawTables second = rebuild(first.tables, source);
    expectSameTables(first.tables, second);
}

TEST(RoundTrip, FeatureShowUsesEveryShapeCommandAndBlendMode) {
    Show show;
    Diagnostics diags;
    ASSERT_TRUE(parseShow(showc_test::sourceDir() + "feature.show", show, diags));
    std::set<int> shapes, commands, blends;
    for (const Scene& s : show.scenes)
        for (const Object& o : s.objects) {
            shapes.insert(o.shape);
            blends.insert(o.blend);
        }
    for (const Event& e : show.events)
        for (int i = 0; i < e.commandCount; ++i) commands.insert(e.commands[i].kind);
    for (int code = 0; code < SHAPE_NAME_COUNT; ++code)
        if (SHAPES[code].name) {
            EXPECT_TRUE(shapes.count(code)) << SHAPES[code].name;
        }
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code) EXPECT_TRUE(commands.count(code)) << COMMANDS[code].name;
    for (int mode = 0; mode <= 6; ++mode) EXPECT_TRUE(blends.count(mode)) << "blend " << mode;
}

// Random tables within the formats' limits: every byte that the formats leave free is random.
class RandomShow {
public:
    explicit RandomShow(unsigned seed) : rng_(seed) {}

    Show make() {
        Show show;
        show.pathNames.resize(256);
        makeTextures(show);
        show.materials.resize(pick(0, 255));
        for (Material& m : show.materials)
            for (uint8_t& b : m.bytes) b = byte();
        show.presets.resize(pick(0, PRESET_COUNT));
        for (Preset& p : show.presets)
            for (int16_t& v : p.s) v = word();
        show.scenes.resize(pick(0, 6));
        for (Scene& s : show.scenes) {
            s.objects.resize(pick(0, 8));
            for (Object& o : s.objects) makeObject(show, s, o);
        }
        show.events.resize(pick(0, 10));
        for (Event& e : show.events) makeEvent(e);
        if (pick(0, 1)) {
            show.font.resize(FONT_BYTES);
            for (uint8_t& b : show.font) b = byte();
        }
        return show;
    }

private:
    std::mt19937 rng_;
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint8_t byte() { return static_cast<uint8_t>(pick(0, 255)); }
    int16_t word() { return static_cast<int16_t>(pick(-32768, 32767)); }
    Clock clock() { return Clock{byte(), byte(), static_cast<uint16_t>(pick(0, 65535))}; }

    void makeTextures(Show& show) {
        const int run = pick(0, 6), spare = pick(0, 2);
        for (int k = 0; k < run + spare; ++k) {
            Texture t;
            t.spare = k >= run;
            t.slotMode = pick(0, 3) == 3 ? byte() : static_cast<uint8_t>(pick(0, 1));
            t.sizeCode = static_cast<uint8_t>(pick(1, 8));
            const int n = pick(0, 5);
            for (int step = 1; step <= n; ++step) t.instructions.push_back(instruction(step));
            t.emptyWithZero = n == 0 && pick(0, 1);
            show.textures.push_back(t);
        }
    }

    TexInstruction instruction(int step) {
        TexInstruction ins;
        ins.opcode = static_cast<uint8_t>(pick(0, TEX_OPCODE_COUNT - 1));
        const TexOpInfo& info = TEX_OPS[ins.opcode];
        for (uint32_t i = 0; i < TEX_OP_ARG_COUNT[ins.opcode]; ++i) {
            std::string name = info.name ? info.operands[i] : "";
            uint8_t v = byte();
            if (name.compare(0, 4, "step") == 0) v = static_cast<uint8_t>(pick(0, step - 1));
            if (name == "scene") v = static_cast<uint8_t>(pick(0, 63));
            ins.operands.push_back(v);
        }
        if (ins.opcode == TEX_OP_TXTOUT)
            for (int c = pick(0, MAX_TEXT); c > 0; --c) ins.text += static_cast<char>(pick(1, 255));
        return ins;
    }

    const Texture* painted(const Show& show, int slot) {
        return slot < show.runTextureCount() && show.textures[slot].slotMode == 0 ? &show.textures[slot] : nullptr;
    }

    void makeObject(const Show& show, const Scene& s, Object& o) {
        o.shape = pick(0, 3) == 3 ? byte() : static_cast<uint8_t>(pick(0, 31));
        for (int16_t& v : o.pos) v = word();
        for (int16_t& v : o.size) v = word();
        o.segU = byte(), o.segV = byte(), o.texRepU = byte(), o.texRepV = byte();
        o.matIdx = byte(), o.texIdx = byte(), o.blend = byte(), o.normMode = byte();
        o.linkObj = byte(), o.linkMode = static_cast<uint8_t>(pick(0, 4));
        const ShapeInfo info = shapeInfo(o.shape);
        const int limit = info.box ? BOX_GRID_LIMIT : GRID_POINT_LIMIT;
        while (o.segU * o.segV > limit) o.segU = static_cast<uint8_t>(o.segU / 2);
        if ((o.linkMode == 1 || o.linkMode == 2) && o.linkObj >= s.objects.size())
            o.linkObj = static_cast<uint8_t>(pick(0, static_cast<int>(s.objects.size()) - 1));
        if (o.shape == 19) o.texIdx = SLOT_FRAME_TARGET;
        if (info.heightMapped) {
            const uint8_t slot = o.matIdx < show.materials.size() ? show.materials[o.matIdx].bytes[MAT_HEIGHT_TEX] : 0;
            const Texture* t = painted(show, slot);
            if (!t) o.shape = 0;
            while (t && std::max(o.segU, o.segV) > t->side())
                o.segU = static_cast<uint8_t>(o.segU / 2), o.segV = static_cast<uint8_t>(o.segV / 2);
        }
        o.modifiers.resize(pick(0, 4));
        for (Modifier& m : o.modifiers) {
            for (int16_t& p : m.param) p = word();
            m.kind = byte();
        }
    }

    void makeEvent(Event& e) {
        e.time = clock();
        e.commandCount = static_cast<uint8_t>(pick(0, MAX_COMMANDS));
        for (int i = 0; i < MAX_COMMANDS; ++i) {
            Command& c = e.commands[i];
            if (i >= e.commandCount && pick(0, 1)) continue;  // blank slot
            c.kind = pick(0, 1) ? static_cast<uint8_t>(pick(0, 12)) : byte();
            c.duration = pick(0, 1) ? Clock{} : clock();
            for (uint8_t& op : c.ops) op = byte();
            if (i < e.commandCount) keepActiveCommandValid(c);
        }
    }

    void keepActiveCommandValid(Command& c) {
        if (c.kind >= COMMAND_CODE_COUNT) return;
        const CommandInfo& info = COMMANDS[c.kind];
        for (int k = 0; k < info.operandCount; ++k) {
            std::string name = info.operands[k];
            if (name.find("cene") != std::string::npos) c.ops[k] = static_cast<uint8_t>(c.ops[k] % MAX_SCENES);
        }
        if (c.kind == CMD_GET_SPL_CAM) {
            c.ops[0] = static_cast<uint8_t>(pick(0, 190));
            c.ops[1] = static_cast<uint8_t>(c.ops[0] + pick(-std::min<int>(c.ops[0], 61), 61));
        }
    }
};

TEST(RoundTrip, RandomValidTablesBuildBackToTheSameBytes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Show show = RandomShow(seed).make();
        Diagnostics diags;
        ASSERT_TRUE(checkShow(show, diags)) << formatDiagnostic(diags.list[0]);
        RawTables tables = writeTables(show);
        std::string source;
        RawTables again = rebuild(tables, source);
        expectSameTables(tables, again);
        if (HasFailure()) {
            ADD_FAILURE() << source;
            return;
        }
    }
}

TEST(RoundTrip, DecompileRefusesTablesNoSourceCouldMake) {
    auto built = showc_test::buildText("scene a\n  object o SHAPE_TORUS\nend\n");
    ASSERT_TRUE(built.ok);
    struct Case {
        const char* what;
        void (*spoil)(RawTables&);
        const char* message;
    } cases[] = {
        {"high byte in a byte column", [](RawTables& t) { t.scenes[5] = 1; }, "scenes.bin: error: at byte 4"},
        {"stream goes on", [](RawTables& t) { t.scenes.push_back(0), t.scenes.push_back(0); }, "goes on after"},
        {"short materials", [](RawTables& t) { t.materials.pop_back(); }, "materials.bin: error"},
        {"event count past its events", [](RawTables& t) { t.timeline[0] = 1; }, "timeline.bin: error"},
        {"changed operand table", [](RawTables& t) { t.textures.back() = 9; }, "differs from the engine's"},
        {"short font", [](RawTables& t) { t.font.assign(10, 0); }, "font.bin: error"},
    };
    for (const Case& c : cases) {
        RawTables spoilt = built.tables;
        c.spoil(spoilt);
        Diagnostics diags;
        std::string source;
        EXPECT_FALSE(decompileTables(spoilt, source, diags)) << c.what;
        ASSERT_FALSE(diags.list.empty()) << c.what;
        EXPECT_NE(formatDiagnostic(diags.list[0]).find(c.message), std::string::npos)
            << c.what << ": " << formatDiagnostic(diags.list[0]);
    }
}

}  // namespace
