// Build, decompile, build again: the bytes must not change, for the feature show and for random
// valid tables that no author wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "content/scene_columns.h"
#include "content/show_loader.h"
#include "content/table_files.h"
#include "content/showlang/show_check.h"
#include "content/showlang/show_names.h"
#include "sequence/timeline.h"
#include "loaded_state.h"
#include "showc_test_support.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"

using namespace showlang;
using showc_test::buildFiles;

namespace {

// Compares the two sets of tables one table file at a time through tableOf, so a failure names the
// file that differs (from TABLE_FILES) and not just the whole set.
void expectSameTables(const ShowTables& a, const ShowTables& b) {
    for (int i = 0; i < TABLE_FILE_COUNT; ++i) EXPECT_EQ(tableOf(a, i), tableOf(b, i)) << TABLE_FILES[i].name;
}

// Decompiles `tables` and builds the source again.
ShowTables rebuild(const ShowTables& tables, std::string& source) {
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
    ShowTables second = rebuild(first.tables, source);
    expectSameTables(first.tables, second);
}

TEST(RoundTrip, FeatureShowUsesEveryShapeCommandAndBlendMode) {
    Show show;
    Diagnostics diags;
    ASSERT_TRUE(parseShow(showc_test::sourceDir() + "feature.show", show, diags));
    // Shapes and blend modes are collected from every object of every scene. Commands are
    // collected only up to each event's commandCount, so an inactive command stored past the count
    // does not count as used.
    std::set<int> shapes, commands, blends;
    for (const Scene& s : show.scenes)
        for (const Object& o : s.objects) {
            shapes.insert(o.shape);
            blends.insert(o.blend);
        }
    for (const Event& e : show.events)
        for (int i = 0; i < e.commandCount; ++i) commands.insert(e.commands[i].kind);
    // Only shape codes whose SHAPE_TRAITS row has a name are required. Codes with no name are
    // skipped, so the table's gaps need not appear in the show.
    for (int code = 0; code < SHAPE_TRAIT_COUNT; ++code)
        if (SHAPE_TRAITS[code].name) {
            EXPECT_TRUE(shapes.count(code)) << SHAPE_TRAITS[code].name;
        }
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code) EXPECT_TRUE(commands.count(code)) << COMMANDS[code].name;
    // Blend modes are the seven values 0 to 6, checked by number because there is no name table
    // for them here.
    for (int mode = 0; mode <= 6; ++mode) EXPECT_TRUE(blends.count(mode)) << "blend " << mode;
}

// Random tables within the formats' limits: every byte that the formats leave free is random.
class RandomShow {
public:
    // The same seed always gives the same show, because std::mt19937 is deterministic for a given
    // seed. A failing seed from the test below can be rerun on its own.
    explicit RandomShow(unsigned seed) : rng_(seed) {}

    Show make() {
        Show show;
        show.pathNames.resize(256);
        // Textures and materials are made before the scenes because makeObject reads both when it
        // fixes a height-mapped object's grid. Making objects first would point them at slots that
        // do not exist yet.
        makeTextures(show);
        show.materials.resize(pick(0, 255));
        for (Material& m : show.materials)
            for (uint8_t& b : m.bytes) b = byte();
        // Zero up to STORED_PRESETS presets are made, and each of their words is drawn from the
        // full int16 range.
        show.presets.resize(pick(0, STORED_PRESETS));
        for (Preset& p : show.presets)
            for (int16_t& v : p.s) v = word();
        show.scenes.resize(pick(0, 6));
        for (Scene& s : show.scenes) {
            s.objects.resize(pick(0, 8));
            for (Object& o : s.objects) makeObject(show, s, o);
        }
        show.events.resize(pick(0, 10));
        for (Event& e : show.events) makeEvent(e);
        // The font is either absent or exactly FONT_TABLE_BYTES of random bytes. Half of the seeds
        // make each case.
        if (pick(0, 1)) {
            show.font.resize(FONT_TABLE_BYTES);
            for (uint8_t& b : show.font) b = byte();
        }
        return show;
    }

private:
    std::mt19937 rng_;
    // uniform_int_distribution includes both bounds, so pick(0, 1) is a coin toss and pick(0, 255)
    // can return 255.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    uint8_t byte() { return static_cast<uint8_t>(pick(0, 255)); }
    int16_t word() { return static_cast<int16_t>(pick(-32768, 32767)); }
    // The clock's first two fields are single bytes and its third is any 16-bit value, each drawn
    // on its own.
    Clock clock() { return Clock{byte(), byte(), static_cast<uint16_t>(pick(0, 65535))}; }

    void makeTextures(Show& show) {
        // Run textures come first and spare ones after them, so t.spare is true only for the last
        // `spare` entries. The slots that painted() indexes are therefore the run textures at the
        // front.
        const int run = pick(0, 6), spare = pick(0, 2);
        for (int k = 0; k < run + spare; ++k) {
            Texture t;
            t.spare = k >= run;
            // One time in four the slot mode is any byte, and otherwise it is 0 or 1, so most
            // textures have an ordinary mode. Only mode 0 counts as painted.
            t.slotMode = pick(0, 3) == 3 ? byte() : static_cast<uint8_t>(pick(0, 1));
            t.sizeCode = static_cast<uint8_t>(pick(1, 8));
            const int n = pick(0, 5);
            for (int step = 1; step <= n; ++step) t.instructions.push_back(instruction(step));
            // A texture can be marked emptyWithZero only when it has no instructions, and then
            // only half of the time.
            t.emptyWithZero = n == 0 && pick(0, 1);
            show.textures.push_back(t);
        }
    }

    TexInstruction instruction(int step) {
        TexInstruction ins;
        ins.opcode = static_cast<uint8_t>(pick(0, TEX_OPCODE_COUNT - 1));
        const TexOpInfo& info = TEX_OPS[ins.opcode];
        for (int i = 0; i < info.operandCount; ++i) {
            std::string name = info.name ? info.operands[i] : "";
            uint8_t v = byte();
            // Operands that texStepOperand marks are kept below the instruction's own step number.
            // For example, the instruction at step 3 gets a value from 0 to 2, and the first
            // instruction always gets 0.
            if (texStepOperand(ins.opcode, i)) v = static_cast<uint8_t>(pick(0, step - 1));
            // An operand named "scene" is kept in 0-63. Opcodes whose info has no name get an
            // empty operand name, so no special case applies to them.
            if (name == "scene") v = static_cast<uint8_t>(pick(0, 63));
            ins.operands.push_back(v);
        }
        if (info.text)
            for (int c = pick(0, TEX_MAX_TEXT_CHARS); c > 0; --c) ins.text += static_cast<char>(pick(1, 255));
        return ins;
    }

    const Texture* painted(const Show& show, int slot) {
        // Returns the texture only if the slot is a run texture with slot mode 0, and null
        // otherwise. Spare textures and render targets are never painted.
        return slot < show.runTextureCount() && show.textures[slot].slotMode == 0 ? &show.textures[slot] : nullptr;
    }

    void makeObject(const Show& show, const Scene& s, Object& o) {
        // One shape in four is any byte, and the rest are codes 0 to 31. This tests both named
        // shapes and codes the tables do not name.
        o.shape = pick(0, 3) == 3 ? byte() : static_cast<uint8_t>(pick(0, 31));
        for (int16_t& v : o.pos) v = word();
        for (int16_t& v : o.size) v = word();
        o.segU = byte(), o.segV = byte(), o.texRepU = byte(), o.texRepV = byte();
        o.matIdx = byte(), o.texIdx = byte(), o.blend = byte(), o.normMode = byte();
        o.linkObj = byte(), o.linkMode = static_cast<uint8_t>(pick(0, 4));
        const ShapeTraits info = shapeTraits(o.shape);
        const int limit = info.box ? BOX_GRID_CELL_LIMIT : MESH_GRID_CELL_LIMIT;
        while (o.segU * o.segV > limit) o.segU = static_cast<uint8_t>(o.segU / 2);
        // Link modes 1 and 2 need linkObj to name an object of the same scene. s.objects was
        // resized before the loop, so the size is at least 1, pick stays in range, and the object
        // may name itself.
        if ((o.linkMode == 1 || o.linkMode == 2) && o.linkObj >= s.objects.size())
            o.linkObj = static_cast<uint8_t>(pick(0, static_cast<int>(s.objects.size()) - 1));
        if (o.shape == SHAPE_GRAB_FRAME) o.texIdx = TEX_FINAL_SLOT;
        // A height-mapped shape reads its height texture slot from its material's MAT_HEIGHT_TEX
        // byte. When matIdx is past the materials, slot 0 is used. If that slot is not painted,
        // the shape falls back to 0.
        if (info.heightMapped) {
            const uint8_t slot = o.matIdx < show.materials.size() ? show.materials[o.matIdx].bytes[MAT_HEIGHT_TEX] : 0;
            const Texture* t = painted(show, slot);
            if (!t) o.shape = 0;
            // Halves both grid counts until the larger fits the height texture's side. For
            // example, with side 64 a grid of 200x90 becomes 100x45 and then 50x22. Halving only
            // lowers the counts, so the cell limit above still holds.
            while (t && std::max(o.segU, o.segV) > t->side())
                o.segU = static_cast<uint8_t>(o.segU / 2), o.segV = static_cast<uint8_t>(o.segV / 2);
        }
        o.modifiers.resize(pick(0, 4));
        for (showlang::Modifier& m : o.modifiers) {
            for (int16_t& p : m.param) p = word();
            m.kind = byte();
        }
    }

    void makeEvent(Event& e) {
        e.time = clock();
        // Slots from commandCount up are inactive. Half of them stay blank, and the rest get
        // random bytes that are stored but never checked for validity.
        e.commandCount = static_cast<uint8_t>(pick(0, COMMAND_SLOTS));
        for (int i = 0; i < COMMAND_SLOTS; ++i) {
            Command& c = e.commands[i];
            if (i >= e.commandCount && pick(0, 1)) continue;  // blank slot
            // Half of the kinds are codes 0 to 12. The other half are any byte, which may be past
            // the command table.
            c.kind = pick(0, 1) ? static_cast<uint8_t>(pick(0, 12)) : byte();
            c.duration = pick(0, 1) ? Clock{} : clock();
            for (uint8_t& op : c.ops) op = byte();
            // Only active commands are made valid, so inactive slots keep whatever random bytes
            // they were given.
            if (i < e.commandCount) keepActiveCommandValid(c);
        }
    }

    void keepActiveCommandValid(Command& c) {
        // Kinds past the command table are left as they are, since there is no operand list to
        // check them against.
        if (c.kind >= COMMAND_CODE_COUNT) return;
        const CommandInfo& info = COMMANDS[c.kind];
        for (int k = 0; k < info.operandCount; ++k) {
            std::string name = info.operands[k];
            // Any operand whose name contains "cene" is reduced modulo SCENE_COUNT, so it names a
            // scene that exists.
            if (name.find("cene") != std::string::npos) c.ops[k] = static_cast<uint8_t>(c.ops[k] % SCENE_COUNT);
        }
        if (c.kind == CMD_GET_SPL_CAM) {
            c.ops[0] = static_cast<uint8_t>(pick(0, 190));
            // ops[1] stays within 61 of ops[0] and never drops below 0. For example, ops[0] = 30
            // gives ops[1] from 0 to 91, and the largest value, 190 + 61 = 251, still fits in a
            // byte.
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
        ShowTables tables = writeTables(show);
        std::string source;
        ShowTables again = rebuild(tables, source);
        expectSameTables(tables, again);
        if (HasFailure()) {
            ADD_FAILURE() << source;
            return;
        }
    }
}

// A texture table of one program that runs.
std::vector<uint8_t> programTable(const std::vector<uint8_t>& stream) { return makeTextureTable(stream.data(), stream.size(), 1); }

TEST(RoundTrip, DecompileRefusesWhatThePlayerRefuses) {
    // One scene with one torus and one modifier. Per the layout below, this is 4 + 23 x 2 = 50
    // bytes of columns before the modifier count, then a 12-byte entry from byte 52.
    auto built = showc_test::buildText("scene a\n  object o SHAPE_TORUS\n    mod AnimSine amp4=16u\nend\n");
    ASSERT_TRUE(built.ok);
    // The stream: scene count at 0, object count at 2, 23 one-word columns from 4, the modifier
    // count at 50 and one entry of six words from 52.
    struct Case {
        const char* what;
        // Changes a copy of the built tables in place, so every case starts from the same valid
        // bytes.
        void (*spoil)(ShowTables&);
        const char* message;
    } cases[] = {
        {"65 scenes", [](ShowTables& t) { t.scenes[0] = 65; }, "scenes.bin: error: at byte 0: the scene count is 65"},
        {"object count past the stream", [](ShowTables& t) { t.scenes[2] = 2, t.scenes[3] = 1; }, "scenes.bin: error"},
        {"65 modifiers under a high byte", [](ShowTables& t) { t.scenes[50] = 65, t.scenes[51] = 1; },
         "scenes.bin: error: at byte 50: a modifier count of 65, expected at most 64"},
        {"modifier list cut short", [](ShowTables& t) { t.scenes.pop_back(); }, "scenes.bin: error"},
        {"short materials", [](ShowTables& t) { t.materials.pop_back(); }, "materials.bin: error"},
        {"event count past its events", [](ShowTables& t) { t.timeline[0] = 1; }, "timeline.bin: error"},
        {"event count under high bytes past its events", [](ShowTables& t) { t.timeline[0] = 1, t.timeline[2] = 7; },
         "timeline.bin: error"},
        {"changed operand table", [](ShowTables& t) { t.textures.back() = 9; }, "differs from the engine's"},
        // One program that runs, cut or spoilt in each part of an instruction.
        {"program cut after its step count", [](ShowTables& t) { t.textures = programTable({2}); },
         "textures.bin: error: at byte 1: the table ends where a slot mode was expected"},
        {"opcode 62", [](ShowTables& t) { t.textures = programTable({2, 0, 1, 62}); },
         "textures.bin: error: at byte 3: opcode 62 is not 0-61"},
        {"operands cut short", [](ShowTables& t) { t.textures = programTable({2, 0, 1, 11, 1, 2}); },
         "textures.bin: error: at byte 6: the table ends where an operand was expected"},
        {"text without its zero byte", [](ShowTables& t) { t.textures = programTable({2, 0, 1, 15, 1, 2, 3, 'A'}); },
         "textures.bin: error: at byte 8: the table ends where the end of a TxtOut text was expected"},
        {"short font", [](ShowTables& t) { t.font.assign(10, 0); }, "font.bin: error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowTables spoilt = built.tables;
        c.spoil(spoilt);
        std::string error;
        // The player's own validator must refuse each case first. This keeps every case about
        // input the player rejects.
        EXPECT_FALSE(validateShowTables(spoilt, error)) << "the player refuses it as well";
        Diagnostics diags;
        std::string source;
        EXPECT_FALSE(decompileTables(spoilt, source, diags));
        // Warnings may come before the error in the list, so the first diagnostic that is not a
        // warning is checked instead of list[0].
        const auto refusal = std::find_if(diags.list.begin(), diags.list.end(), [](const Diagnostic& d) { return !d.warning; });
        ASSERT_NE(refusal, diags.list.end());
        EXPECT_NE(formatDiagnostic(*refusal).find(c.message), std::string::npos) << formatDiagnostic(*refusal);
    }
}

// Byte offsets in a scene stream the writer made.
struct StreamMap {
    // Byte 0 holds the scene count and byte 2 holds scene 0's object count, so scene 0's columns
    // start at byte 4.
    size_t columns0 = 4;          // scene 0's first column
    size_t objects0 = 0;          // scene 0's object count
    // Stays 0 when no list has entries. Offset 0 holds the scene count, so it can never be a real
    // list.
    size_t firstFullList = 0;     // the count word of the first modifier list with entries
    size_t end = 0;
    // Columns are numbered from 1 and each holds objects0 words, so this is valid only for scene
    // 0. For example, with objects0 = 5, column 7 of object 2 is at 4 + (6 x 5 + 2) x 2 = 68.
    size_t column(int number, size_t object) const { return columns0 + ((number - 1) * objects0 + object) * 2; }
};

StreamMap mapStream(const std::vector<uint8_t>& t) {
    // Stored words are little-endian: the low byte comes first.
    auto word = [&t](size_t at) { return static_cast<size_t>(t[at] | t[at + 1] << 8); };
    StreamMap m;
    m.objects0 = word(2);
    std::vector<size_t> objects;
    size_t at = 2;
    // Each scene is a count word followed by count x 23 column words. The object counts are kept
    // because the modifier lists that follow have one list per object, in scene order.
    for (size_t s = 0; s < word(0); ++s) {
        objects.push_back(word(at));
        at += 2 + objects.back() * 23 * 2;
    }
    for (size_t n : objects)
        for (size_t i = 0; i < n; ++i) {
            if (word(at) && !m.firstFullList) m.firstFullList = at;
            // Each list is a count word followed by that many entries of six words (12 bytes), so
            // `at` ends just after the last list.
            at += 2 + word(at) * 12;
        }
    m.end = at;
    return m;
}

void setWord(std::vector<uint8_t>& t, size_t at, unsigned w) {
    // Writes the low byte, then the high byte, matching the little-endian order that mapStream
    // reads.
    t[at] = static_cast<uint8_t>(w & 0xFF);
    t[at + 1] = static_cast<uint8_t>(w >> 8 & 0xFF);
}
unsigned getWord(const std::vector<uint8_t>& t, size_t at) { return t[at] | t[at + 1] << 8; }

// Joins every diagnostic, errors as well as warnings, one per line. The result is used both to
// search for the expected text and to show everything on failure.
std::string allWarnings(const Diagnostics& diags) {
    std::string out;
    for (const Diagnostic& d : diags.list) out += formatDiagnostic(d) + "\n";
    return out;
}

// Stored words that the player loads the same as the writer's encoding: decompile warns with the
// file and offset, and the source it prints builds tables that load the same live state.
TEST(RoundTrip, DecompileWarnsWhereTheBytesWillChangeButTheLoadedShowWillNot) {
    auto feature = buildFiles({}, showc_test::sourceDir() + "feature.show");
    ASSERT_TRUE(feature.ok) << feature.firstError();
    const StreamMap m = mapStream(feature.tables.scenes);
    // Two cases below write into the first modifier list with entries, so the feature show must
    // have one.
    ASSERT_GT(m.firstFullList, 0u);
    // snprintf ignores arguments the format does not use, so cases can pass fewer than three
    // values.
    auto text = [](const char* format, size_t at, unsigned a = 0, unsigned b = 0) {
        char out[200];
        std::snprintf(out, sizeof out, format, at, a, b);
        return std::string(out);
    };
    const std::vector<uint8_t>& scenes = feature.tables.scenes;
    // Columns 7 and 8 hold the high and low parts of sizeX, and these are object 2's values before
    // any change.
    const unsigned sizeHigh = getWord(scenes, m.column(7, 2)), sizeLow = getWord(scenes, m.column(8, 2));
    struct Case {
        const char* what;
        std::function<void(ShowTables&)> spoil;
        std::string warning;
    } cases[] = {
        {"object count with a high byte", [](ShowTables& t) { t.scenes[3] = 1; },
         text("scenes.bin: warning: at byte %zu: the object count word 0x01%02X has high byte 1, ignored (count %u)", 2,
              static_cast<unsigned>(m.objects0), static_cast<unsigned>(m.objects0))},
        {"byte column with a high byte", [&](ShowTables& t) { t.scenes[m.column(14, 1) + 1] = 0x7F; },
         text("at byte %zu: the column 14 word 0x7F%02X of object 1 has high byte 127, ignored", m.column(14, 1),
              scenes[m.column(14, 1)])},
        {"high part with a high byte", [&](ShowTables& t) { t.scenes[m.column(7, 2) + 1] = 3; },
         text("at byte %zu: the high part word 0x03%02X of sizeX has high byte 3, ignored", m.column(7, 2), sizeHigh)},
        {"low part above 255 for the same size",
         [&](ShowTables& t) { setWord(t.scenes, m.column(7, 2), (sizeHigh - 1) & 0xFF), setWord(t.scenes, m.column(8, 2), sizeLow + 256); },
         text("at byte %zu: the low part word 0x%04X of sizeX is above 255 and adds to the high part", m.column(8, 2),
              sizeLow + 256)},
        {"low part above 255 that moves a position", [&](ShowTables& t) { t.scenes[m.column(16, 0) + 1] = 2; },
         text("at byte %zu: the low part word 0x02%02X of posX is above 255", m.column(16, 0), scenes[m.column(16, 0)])},
        {"modifier count with a high byte", [&](ShowTables& t) { t.scenes[m.firstFullList + 1] = 2; },
         text("at byte %zu: the modifier count word 0x02%02X has high byte 2, ignored (count %u)", m.firstFullList,
              scenes[m.firstFullList], scenes[m.firstFullList])},
        {"modifier kind with a high byte", [&](ShowTables& t) { t.scenes[m.firstFullList + 13] = 0xFF; },
         text("at byte %zu: the modifier kind word 0xFF%02X has high byte 255, ignored (kind %u)", m.firstFullList + 12,
              scenes[m.firstFullList + 12], scenes[m.firstFullList + 12])},
        {"bytes after the last list", [](ShowTables& t) { t.scenes.insert(t.scenes.end(), {1, 2, 3}); },
         text("scenes.bin: warning: at byte %zu: 3 bytes after the last modifier list are not read, ignored", m.end)},
        {"event count with high bytes", [](ShowTables& t) { t.timeline[1] = 1, t.timeline[3] = 0x80; },
         text("timeline.bin: warning: at byte %zu: the event count 0x800001%02X has high bytes 0x800001, ignored (count %u)",
              0, feature.tables.timeline[0], feature.tables.timeline[0])},
        {"bytes after the last event", [](ShowTables& t) { t.timeline.insert(t.timeline.end(), 5, 0xEE); },
         text("timeline.bin: warning: at byte %zu: 5 bytes after the last event are not read, ignored",
              feature.tables.timeline.size())},
        {"bytes after the programs that are not programs",
         [](ShowTables& t) { t.textures.insert(t.textures.end() - 253, {9, 0}); },
         text("textures.bin: warning: at byte %zu: 2 bytes after the programs that run are not whole programs, ignored",
              feature.tables.textures.size() - 253)},
    };
    // Used only for the object count check at the end, since the cases write to objects 0, 1 and
    // 2.
    const LoadedShow original = loadedShow(feature.tables);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowTables spoilt = feature.tables;
        c.spoil(spoilt);
        std::string error;
        // The player must accept each changed table. Only then is the case about bytes that load
        // the same and not about refusal.
        ASSERT_TRUE(validateShowTables(spoilt, error)) << "the player accepts it: " << error;
        Diagnostics diags;
        std::string source;
        ASSERT_TRUE(decompileTables(spoilt, source, diags)) << allWarnings(diags);
        EXPECT_NE(allWarnings(diags).find(c.warning), std::string::npos) << c.warning << "\n" << allWarnings(diags);
        auto rebuilt = buildFiles({{"main.show", source}});
        ASSERT_TRUE(rebuilt.ok) << rebuilt.firstError();
        EXPECT_TRUE(validateShowTables(rebuilt.tables, error)) << error;
        // The rebuilt tables must load the same live state as the changed tables. Materials,
        // presets and the font are not part of loadedShow, so they are compared byte for byte.
        EXPECT_EQ(loadedShow(rebuilt.tables), loadedShow(spoilt));
        EXPECT_EQ(rebuilt.tables.materials, spoilt.materials);
        EXPECT_EQ(rebuilt.tables.presets, spoilt.presets);
        EXPECT_EQ(rebuilt.tables.font, spoilt.font);
        // The rebuilt texture table must equal the unchanged feature table: the bytes inserted
        // after the programs are dropped, and the other cases never touch textures.
        EXPECT_EQ(rebuilt.tables.textures, feature.tables.textures) << "the programs that run are kept";
    }
    EXPECT_GT(original.objects.size(), 2u) << "the cases above change words of live objects";
}

// A negative scene count loads no scene, and a program count below 2 runs no program: both are
// accepted, warned about, and built back as the writer encodes them.
TEST(RoundTrip, CountsThatLoadNothingDecompileWithAWarning) {
    auto built = showc_test::buildText("texture t size=32\n  FillRct 0,0,32,32,255,0,0\nend\n"
                                       "scene a\n  object o SHAPE_TORUS\nend\n");
    ASSERT_TRUE(built.ok) << built.firstError();
    ShowTables noScenes = built.tables;
    // 0xFFFB read as a signed 16-bit word is -5.
    setWord(noScenes.scenes, 0, 0xFFFB);
    ShowTables noPrograms = built.tables;
    // This byte holds the program count, as the expected warning's offset shows.
    noPrograms.textures[noPrograms.textures.size() - 252] = 1;
    struct Case {
        const char* what;
        // Held by reference to the two local copies, which outlive the loop.
        const ShowTables& tables;
        std::string warning;
    } cases[] = {
        {"scene count -5", noScenes, "scenes.bin: warning: at byte 0: the scene count word 0xFFFB is negative (-5), so no scene is loaded"},
        {"program count 1", noPrograms,
         "textures.bin: warning: at byte " + std::to_string(noPrograms.textures.size() - 252) +
             ": the program count 1 is below 2, so no program runs (built back as 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(validateShowTables(c.tables, error)) << error;
        Diagnostics diags;
        std::string source;
        ASSERT_TRUE(decompileTables(c.tables, source, diags)) << allWarnings(diags);
        EXPECT_NE(allWarnings(diags).find(c.warning), std::string::npos) << allWarnings(diags);
        auto rebuilt = buildFiles({{"main.show", source}});
        ASSERT_TRUE(rebuilt.ok) << rebuilt.firstError();
        EXPECT_EQ(loadedShow(rebuilt.tables), loadedShow(c.tables));
        // Rebuilding stores the program count as 2 instead of 1, so the texture bytes differ. The
        // two tables are compared by which programs run instead.
        TexProgramTable a, b;
        ASSERT_TRUE(splitTextureTable(rebuilt.tables.textures.data(), rebuilt.tables.textures.size(), a));
        ASSERT_TRUE(splitTextureTable(c.tables.textures.data(), c.tables.textures.size(), b));
        EXPECT_EQ(a.programsRun(), b.programsRun());
    }
}

}  // namespace

// Every field an object stores, written by showc's writer from the model, comes back at the edges of
// its range both where the player loads it (ObjectRecord) and where showc's reader does (Object).
TEST(SceneColumns, EveryFieldComesBackFromItsColumns) {
    // Each case writes a value into a model Object and reads it back from both the record the
    // player loads and the Object that showc reads.
    struct Case {
        const char* field;
        std::function<void(Object&, int)> set;
        std::function<int(const ObjectRecord&)> loaded;
        std::function<int(const Object&)> read;
        std::vector<int> values;  // the edges of the field's range
    };
    // Byte fields are tested at 0, 1, 127, 128 and 255, the edges of both signed and unsigned byte
    // readings.
    auto byteCase = [](const char* field, uint8_t Object::*model, uint8_t ObjectRecord::*record) {
        return Case{field, [model](Object& o, int v) { o.*model = static_cast<uint8_t>(v); },
                    [record](const ObjectRecord& r) { return int{r.*record}; }, [model](const Object& o) { return int{o.*model}; },
                    {0, 1, 127, 128, 255}};
    };
    auto wordCase = [](const char* field, bool position, int axis, int16_t ObjectRecord::*record) {
        // Picks the pos or size array and the axis, so each word case names its field by array and
        // index.
        auto of = [position, axis](auto& o) -> auto& { return (position ? o.pos : o.size)[static_cast<size_t>(axis)]; };
        return Case{field, [of](Object& o, int v) { of(o) = static_cast<int16_t>(v); },
                    [record](const ObjectRecord& r) { return int{r.*record}; }, [of](const Object& o) { return int{of(o)}; },
                    {0, 1, -1, 255, 256, -256, 32767, -32768}};
    };
    const Case cases[] = {
        byteCase("texRepU", &Object::texRepU, &ObjectRecord::texRepU),
        byteCase("texRepV", &Object::texRepV, &ObjectRecord::texRepV),
        byteCase("matIdx", &Object::matIdx, &ObjectRecord::matIdx),
        byteCase("normMode", &Object::normMode, &ObjectRecord::normMode),
        byteCase("segU", &Object::segU, &ObjectRecord::segU),
        byteCase("segV", &Object::segV, &ObjectRecord::segV),
        byteCase("texIdx", &Object::texIdx, &ObjectRecord::texIdx),
        byteCase("shape", &Object::shape, &ObjectRecord::shape),
        byteCase("blend", &Object::blend, &ObjectRecord::blend),
        byteCase("linkObj", &Object::linkObj, &ObjectRecord::linkObj),
        byteCase("linkMode", &Object::linkMode, &ObjectRecord::linkMode),
        wordCase("sizeX", false, 0, &ObjectRecord::sizeX),
        wordCase("sizeY", false, 1, &ObjectRecord::sizeY),
        wordCase("sizeZ", false, 2, &ObjectRecord::sizeZ),
        wordCase("posX", true, 0, &ObjectRecord::posX),
        wordCase("posY", true, 1, &ObjectRecord::posY),
        wordCase("posZ", true, 2, &ObjectRecord::posZ),
    };
    // Each column's field name must belong to some case. Several columns share a name: the six
    // position and size fields each take two columns, so 11 + 6 x 2 = 23 columns are covered by 17
    // cases.
    for (int c = 0; c < SCENE_COLUMNS; ++c)
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [c](const Case& k) { return std::string(k.field) == SCENE_COLUMN_FIELDS<Object>[c].name; }))
            << "column " << c << " holds " << SCENE_COLUMN_FIELDS<Object>[c].name << ", which no case covers";
    for (const Case& k : cases) {
        for (const int v : k.values) {
            SCOPED_TRACE(testing::Message() << k.field << " = " << v);
            Object model{};
            k.set(model, v);
            ObjectRecord loaded{};
            Object read{};
            // Every column is written from the model and loaded into both objects. This way a word
            // field's high and low columns both reach the record, as they would in a stream.
            for (int c = 0; c < SCENE_COLUMNS; ++c) {
                const uint16_t word = storedSceneColumn(model, c);
                // Every column fits in one byte, so a 16-bit field such as -256 or 32767 must come
                // back from its two byte-sized columns.
                EXPECT_LE(word, 0xFF) << "column " << c << " is stored as one byte";
                loadSceneColumn(loaded, c, word);
                loadSceneColumn(read, c, word);
            }
            // The model starts value-initialised, so every other field stays 0 and only the tested
            // field is checked.
            EXPECT_EQ(k.loaded(loaded), v);
            EXPECT_EQ(k.read(read), v);
        }
    }
}
