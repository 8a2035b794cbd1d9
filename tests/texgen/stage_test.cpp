// The texture stage: program decoding, slot modes, the step history and the upload, on the calling
// thread and on workers.
#include <csignal>
#include <string>
#include <thread>
#include <utility>

#include "scene/texture_slots.h"
#include "platform/caught_interrupts.h"
#include "texgen/glyph_font.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "texgen/program_inputs.h"
#include "texgen/texture_cost.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"
#include "texgen_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class StageTest : public TexgenTest {
protected:
    void SetUp() override {
        TexgenTest::SetUp();
        ASSERT_TRUE(initDevice(0, shell.displaySettings));  // fresh 32-pixel slots
    }
    void TearDown() override {
        texStepHook = nullptr;
        texStageWorkers = 2;
    }
    // Runs a stream of programs as the stage does, with texProgramCount = programs + 2.
    void buildFrom(const Bytes& stream, uint32_t programs) {
        showTables.textures = makeTextureTable(stream.data(), stream.size(), programs);
        std::string error;
        ASSERT_TRUE(validateTexturePrograms(showTables.textures.data(), showTables.textures.size(), error)) << error;
        buildTextures(showTables.textures.data(), showTables.textures.size());
    }
    static Bytes textureBytes(uint8_t slot) {
        const gfx::Texture t = textureSlots[slot].texture;
        const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_READONLY);
        const int side = gfx::textureSide(t);
        Bytes out;
        for (int y = 0; y < side; ++y) out.insert(out.end(), r.bits + y * r.pitch, r.bits + y * r.pitch + side * 4);
        gfx::unlockTexture(t);
        return out;
    }
};

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// FillRct over the whole bitmap with (R, G, B).
Bytes fill(uint8_t r, uint8_t g, uint8_t b) { return {11, 127, 127, 255, 255, r, g, b}; }

TEST_F(StageTest, ProgramsWithoutInstructionsUploadZeros) {
    std::memset(stepBitmap(0), 0x5A, 64 * 64 * 4);
    buildFrom(Bytes{0, 0, 2} + Bytes{1, 0, 1}, 2);
    EXPECT_EQ(gfx::textureSide(textureSlots[0].texture), 64);
    EXPECT_EQ(textureBytes(0), Bytes(64 * 64 * 4, 0));
    EXPECT_EQ(textureBytes(1), Bytes(32 * 32 * 4, 0));
}

TEST_F(StageTest, SlotModesDecideWhatIsCreatedAndUploaded) {
    const gfx::Texture before2 = textureSlots[2].texture;
    buildFrom(Bytes{2, 0, 1} + fill(1, 2, 3) + Bytes{2, 1, 2} + fill(4, 5, 6) + Bytes{2, 2, 4} + fill(7, 8, 9), 3);
    const Bytes painted = textureBytes(0);
    EXPECT_EQ(painted[0], 3);  // B, G, R in memory
    EXPECT_EQ(painted[2], 1);
    EXPECT_FALSE(gfx::textureIsRenderTarget(textureSlots[0].texture));

    EXPECT_TRUE(gfx::textureIsRenderTarget(textureSlots[1].texture));
    EXPECT_EQ(gfx::textureSide(textureSlots[1].texture), 64);
    EXPECT_EQ(textureBytes(1)[2], 0);  // created, never uploaded

    EXPECT_EQ(textureSlots[2].texture, before2);  // mode 2 creates nothing
    EXPECT_EQ(gfx::textureSide(before2), 32);
    EXPECT_EQ(texgen.texSide, 512);
    texgen.texSide = 128;
    EXPECT_EQ(stepBitmap(1)[2], 7);  // but its instructions ran, at side 128
}

TEST_F(StageTest, OnlyTexProgramCountMinusTwoProgramsRun) {
    const Bytes stream = Bytes{2, 0, 1} + fill(1, 1, 1) + Bytes{2, 0, 1} + fill(2, 2, 2) + Bytes{2, 0, 2} + fill(3, 3, 3);
    const gfx::Texture before2 = textureSlots[2].texture;
    buildFrom(stream, 2);
    EXPECT_EQ(textureBytes(1)[0], 2);
    EXPECT_EQ(textureSlots[2].texture, before2);
    EXPECT_EQ(textureBytes(2)[0], 0);
}

TEST_F(StageTest, FinalSlotIsA512RenderTarget) {
    buildFrom(Bytes{1, 0, 1}, 1);
    EXPECT_TRUE(gfx::textureIsRenderTarget(textureSlots[140].texture));
    EXPECT_EQ(gfx::textureSide(textureSlots[140].texture), 512);
    EXPECT_EQ(texgen.texSide, 512);
    EXPECT_EQ(texgen.currentSlot, 140);
}

TEST_F(StageTest, StepHistoryKeepsEveryStepAndCopiesForward) {
    // #1 red fill, #2 TexNop (copy of #1), #3 green disc, #4 opcode 0, #5 opcode 52 (7 operands).
    const Bytes program = Bytes{6, 0, 1} + fill(200, 0, 0) + Bytes{10} + Bytes{12, 128, 128, 64, 0, 99, 0} + Bytes{0} +
                          Bytes{52, 1, 2, 3, 4, 5, 6, 7};
    std::memset(texMemory.stepHistory, 0x77, 8 * 32 * 32 * 4);
    buildFrom(program, 1);
    texgen.texSide = 32;
    EXPECT_EQ(step(0), Bytes(32 * 32 * 4, 0));
    EXPECT_EQ(step(1)[2], 200);
    EXPECT_EQ(step(2), step(1));
    EXPECT_EQ(step(3)[(16 * 32 + 16) * 4 + 1], 99);
    EXPECT_EQ(step(3)[2], 200);
    EXPECT_EQ(step(4), step(3));
    EXPECT_EQ(step(5), step(3));
    EXPECT_EQ(step(6), step(5));  // the final copy #n + 1
    EXPECT_EQ(step(7)[0], 0x77);  // nothing beyond
    EXPECT_EQ(textureBytes(0), step(5));
}

// An interrupt that arrives inside a program (here during its scene capture) leaves the program's
// later steps and every later program unrun, so that a long start can be left at once.
TEST_F(StageTest, AnInterruptStopsTheStageWhereItIs) {
    const CaughtInterrupts caught;
    static int programsDone;
    programsDone = 0;
    const SceneCaptureHook savedCapture = sceneCaptureHook;
    sceneCaptureHook = [](uint8_t) { std::raise(SIGINT); };
    texProgressHook = [](uint32_t, uint32_t) { ++programsDone; };
    const Bytes rndScn{9, 130, 0};  // scene 130: nothing is captured, the hook is not called
    const Bytes capture{9, 0, 0};
    const Bytes stream = Bytes{3, 0, 1} + fill(1, 1, 1) + rndScn + Bytes{4, 0, 1} + capture + fill(200, 0, 0) + Bytes{48} +
                         Bytes{2, 0, 1} + fill(3, 3, 3);
    showTables.textures = makeTextureTable(stream.data(), stream.size(), 3);
    std::string error;
    ASSERT_TRUE(validateTexturePrograms(showTables.textures.data(), showTables.textures.size(), error)) << error;
    EXPECT_FALSE(buildTextures(showTables.textures.data(), showTables.textures.size()));
    sceneCaptureHook = savedCapture;
    texProgressHook = nullptr;
    EXPECT_EQ(programsDone, 1) << "the interrupted program and the one after it do not finish";
    EXPECT_EQ(textureBytes(0)[0], 1);
    texgen.texSide = 32;
    EXPECT_EQ(step(2), step(1)) << "the fill after the capture ran";
    EXPECT_EQ(textureBytes(2)[0], 0) << "the program after the interrupted one ran";
}

// What the step hook was handed, copied while it was valid.
struct SeenStep {
    int slot, step, instructions, side;
    uint8_t opcode;
    Bytes operands;
    std::string text;
    std::vector<int32_t> registers;
    Bytes bitmap;
    const uint8_t* where;
};
std::vector<SeenStep> seenSteps;

void keepStep(const TexStep& s) {
    const TexInstructionView& ins = s.instruction;
    seenSteps.push_back({s.slot, s.step, s.instructions, s.side, ins.opcode,
                         Bytes(ins.operands, ins.operands + ins.operandCount), ins.text ? ins.text : "",
                         std::vector<int32_t>(s.registers, s.registers + TEX_MAX_OPERANDS),
                         Bytes(s.bitmap, s.bitmap + static_cast<size_t>(s.side) * s.side * 4), s.bitmap});
}

TEST_F(StageTest, StepHookSeesEveryStepInOrderAndTheHistoryKeepsThemAfterTheProgram) {
    // Slot 0 leaves a red #1 behind; slot 1's text draws over that leftover, ChkBrd keeps registers
    // 2-6 from the fill, MixStp reads steps 1 and 3. Slot 2 is not run.
    const Bytes stream = Bytes{2, 0, 1} + fill(200, 0, 0) + Bytes{5, 0, 1} + Bytes{15, 0, 0, 16, 'H', 'I', 0} +
                         fill(0, 0, 50) + Bytes{3, 63, 63} + Bytes{40, 1, 3, 128, 128, 0} + Bytes{2, 0, 2} + fill(1, 1, 1);
    showTables.textures = makeTextureTable(stream.data(), stream.size(), 3);
    const gfx::Texture before2 = textureSlots[2].texture;
    seenSteps.clear();
    texStepHook = keepStep;
    ASSERT_TRUE(runTexturePrograms(showTables.textures.data(), showTables.textures.size(), 2));

    ASSERT_EQ(seenSteps.size(), 5u);
    const int order[5][3] = {{0, 1, 1}, {1, 1, 4}, {1, 2, 4}, {1, 3, 4}, {1, 4, 4}};  // slot, step, instructions
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(seenSteps[i].slot, order[i][0]) << i;
        EXPECT_EQ(seenSteps[i].step, order[i][1]) << i;
        EXPECT_EQ(seenSteps[i].instructions, order[i][2]) << i;
        EXPECT_EQ(seenSteps[i].side, 32) << i;
    }
    EXPECT_EQ(seenSteps[1].opcode, 15);
    EXPECT_EQ(seenSteps[1].text, "HI");
    EXPECT_EQ(seenSteps[1].bitmap[(32 * 32 - 1) * 4 + 2], 200) << "the text starts from slot 0's leftover";
    EXPECT_EQ(seenSteps[3].opcode, 3);
    EXPECT_EQ(seenSteps[3].operands, (Bytes{63, 63}));
    EXPECT_EQ(seenSteps[3].registers, (std::vector<int32_t>{63, 63, 255, 255, 0, 0, 50}));
    EXPECT_EQ(seenSteps[4].opcode, 40);

    // The last program run keeps every step in the history, where the hook saw it.
    EXPECT_EQ(texgen.texSide, 32) << "no final slot after a partial run";
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(seenSteps[i].where, stepBitmap(seenSteps[i].step)) << i;
        EXPECT_EQ(seenSteps[i].bitmap, step(seenSteps[i].step)) << i;
    }
    EXPECT_NE(seenSteps[4].bitmap, seenSteps[3].bitmap);
    EXPECT_EQ(textureBytes(1), seenSteps[4].bitmap) << "the last step is the slot's bitmap";
    EXPECT_EQ(textureSlots[2].texture, before2);
}

std::vector<uint32_t> progressSeen;
void keepProgress(uint32_t done, uint32_t total) {
    progressSeen.push_back(done);
    progressSeen.push_back(total);
}

TEST_F(StageTest, ARunInPiecesPaintsWhatAWholeRunPaints) {
    // Slot 1 starts from slot 0's leftover, so a piece must carry the step history over.
    const Bytes stream = Bytes{2, 0, 1} + fill(200, 0, 0) + Bytes{3, 0, 1} + Bytes{15, 0, 0, 16, 'H', 'I', 0} +
                         fill(0, 0, 50) + Bytes{2, 0, 2} + fill(1, 2, 3);
    // Both runs start from the same leftovers (a program's first step starts from what was there).
    const size_t history = 8 * 64 * 64 * 4;
    std::memset(texMemory.stepHistory, 0x5A, history);
    buildFrom(stream, 3);
    const Bytes whole[3] = {textureBytes(0), textureBytes(1), textureBytes(2)};
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    std::memset(texMemory.stepHistory, 0x5A, history);
    TexStageRun run;
    ASSERT_TRUE(beginTexturePrograms(showTables.textures.data(), showTables.textures.size(), UINT32_MAX, run));
    EXPECT_EQ(run.total, 3u);
    progressSeen.clear();
    texProgressHook = keepProgress;
    EXPECT_FALSE(continueTexturePrograms(run, 2));
    EXPECT_EQ(run.done, 2u);
    EXPECT_TRUE(continueTexturePrograms(run, 2));
    EXPECT_TRUE(continueTexturePrograms(run, 1)) << "nothing left to run";
    texProgressHook = nullptr;
    EXPECT_EQ(progressSeen, (std::vector<uint32_t>{1, 3, 2, 3, 3, 3}));
    for (uint8_t slot = 0; slot < 3; ++slot) EXPECT_EQ(textureBytes(slot), whole[slot]) << int{slot};
    const Bytes shortTable(TEX_TABLE_TAIL_BYTES - 1, 0);
    EXPECT_FALSE(beginTexturePrograms(shortTable.data(), shortTable.size(), UINT32_MAX, run));
    EXPECT_EQ(run.total, 0u);
}

TEST_F(StageTest, OperandRegistersOutliveShorterInstructions) {
    // FillRct sets registers 0-6; ChkBrd overwrites 0-1 only; InvRgb none.
    buildFrom(Bytes{4, 0, 1} + fill(10, 20, 30) + Bytes{3, 63, 63} + Bytes{48}, 1);
    const int32_t expected[7] = {63, 63, 255, 255, 10, 20, 30};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(texgen.opArgs[i], expected[i]) << i;
}

TEST_F(StageTest, InlineTextIsDecodedAndSkipped) {
    std::memcpy(texMemory.glyphFont, fontResource.data(), GLYPH_FONT_BYTES);
    texStageWorkers = 1;  // the first program's steps stay in the step history only when it runs there
    const Bytes text = {'H', 'I', ' ', '9', 0};
    buildFrom(Bytes{4, 0, 2} + Bytes{15, 0, 0, 16} + text + Bytes{15, 128, 0, 16, 0} + fill(0, 0, 50) + Bytes{1, 0, 1}, 2);
    EXPECT_STREQ(texgen.opText, "");
    texgen.texSide = 64;
    int ink = 0;
    for (size_t i = 0; i < 64 * 64 * 4; i += 4) ink += step(1)[i] == 255;
    EXPECT_GT(ink, 100);
    EXPECT_EQ(step(2), step(1));
    EXPECT_EQ(step(3)[0], 50);
    EXPECT_EQ(gfx::textureSide(textureSlots[1].texture), 32);  // the second program decoded
}

TEST_F(StageTest, UploadKeepsRowZeroFirstAndAlpha) {
    buildFrom(Bytes{3, 0, 1} + Bytes{8, 0, 0, 0, 0, 0, 255} + Bytes{46}, 1);  // blue at row 0 fading
    const Bytes t = textureBytes(0);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[31 * 32 * 4], 7);  // trunc(255 (1 - 31/32))
    EXPECT_EQ(t[3], 255);
}

// What the stage gave each slot, as the result hook saw it, and whether the bitmap came from a
// worker rather than the step history of the thread that ran the stage.
struct SlotResult {
    int slot, mode, side;
    uint64_t hash;  // FNV-1a of the bitmap
    bool operator==(const SlotResult&) const = default;
};
std::vector<SlotResult> slotResults;
int fromWorkers = 0;

void keepResult(uint8_t slot, uint8_t mode, int32_t side, const uint8_t* bitmap) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < static_cast<size_t>(side) * static_cast<size_t>(side) * 4; ++i)
        hash = (hash ^ bitmap[i]) * 1099511628211ull;
    slotResults.push_back({slot, mode, side, hash});
    fromWorkers += bitmap < texMemory.stepHistory || bitmap >= texMemory.stepHistory + TEX_STEP_HISTORY_BYTES;
}

// The whole stage of a table on `workers` threads: each slot's result, in the order given.
std::vector<SlotResult> runStage(const Bytes& table, int workers) {
    slotResults.clear();
    progressSeen.clear();
    fromWorkers = 0;
    texStageWorkers = workers;
    texResultHook = keepResult;
    texProgressHook = keepProgress;
    EXPECT_TRUE(buildTextures(table.data(), table.size()));
    texStageWorkers = 2;
    texResultHook = nullptr;
    texProgressHook = nullptr;
    return slotResults;
}

// What keepProgress sees of a whole run of n programs, one after another.
std::vector<uint32_t> progressOfWholeRun(size_t n) {
    std::vector<uint32_t> seen;
    for (size_t i = 1; i <= n; ++i) seen.insert(seen.end(), {static_cast<uint32_t>(i), static_cast<uint32_t>(n)});
    return seen;
}

// The built-in show's slots, all 62 of them, are the same whichever threads paint them; the stage's
// thread fills them in order and is left with the registers of the sequential run.
TEST_F(StageTest, WorkersPaintEverySlotOfTheBuiltInShowAsTheSequentialRunDoes) {
    ShowTables tables;
    showlang::Diagnostics diags;
    ASSERT_TRUE(showlang::compileShow(std::string(VORTELLE_SOURCE_DIR) + "/content/show/main.show", tables, diags));
    const std::vector<SlotResult> sequential = runStage(tables.textures, 1);
    EXPECT_EQ(fromWorkers, 0);
    const std::vector<int32_t> registers(texgen.opArgs, texgen.opArgs + TEX_MAX_OPERANDS);
    const std::vector<SlotResult> parallel = runStage(tables.textures, 2);
    EXPECT_GT(fromWorkers, 30) << "most programs run on the workers";
    ASSERT_EQ(parallel.size(), sequential.size());
    EXPECT_EQ(parallel.size(), 62u);
    for (size_t k = 0; k < sequential.size(); ++k) EXPECT_EQ(parallel[k], sequential[k]) << "slot " << k;
    EXPECT_EQ(progressSeen, progressOfWholeRun(sequential.size()));
    EXPECT_EQ(std::vector<int32_t>(texgen.opArgs, texgen.opArgs + TEX_MAX_OPERANDS), registers);
}

// Tables that lean on what earlier programs left: registers an instruction does not set (here
// FillRct stores only its rectangle, so its colour is what the last AddLgt left, in a program
// before, twice: once a worker's, once the stage thread's own, after its scene capture), slots that
// are render targets or get nothing, steps read by MixStp; and a program whose bitmap starts from
// the one before's leftovers, which keeps the whole stage on one thread. (A capture keeps the alpha
// it starts from, so its program makes it opaque.)
TEST_F(StageTest, WorkersPaintWhatTheSequentialRunPaintsWhateverEarlierProgramsLeft) {
    const Bytes light{13, 100, 90, 40, 50, 60, 200, 255}, otherLight{13, 30, 30, 10, 20, 30, 99, 40};  // AddLgt: registers 0-6
    const Bytes rect{11, 0, 0, 255, 128};                                                            // FillRct with 4 operands stored
    const Bytes disc{12, 128, 128, 40, 0, 250, 0};                                                   // FillCrc: covers only a disc
    const Bytes clear{42}, opaque{46}, noise{7, 20, 3, 16}, mix{40, 1, 2, 200, 100, 0}, capture{9, 0, 0};
    const Bytes independent = Bytes{4, 0, 2} + clear + light + noise + Bytes{3, 0, 2} + clear + rect +
                              Bytes{3, 1, 4} + clear + noise + Bytes{4, 2, 1} + clear + noise + mix +
                              Bytes{4, 0, 2} + capture + otherLight + opaque + Bytes{3, 0, 4} + clear + rect +
                              Bytes{3, 0, 1} + clear + noise;
    const Bytes leftovers = Bytes{2, 0, 2} + noise + Bytes{2, 0, 2} + disc + Bytes{3, 0, 2} + clear + noise;
    const struct Case {
        const char* what;
        Bytes stream;
        uint32_t programs;
        bool onWorkers;
    } cases[] = {{"independent programs", independent, 7, true}, {"a program over leftovers", leftovers, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes table = makeTextureTable(c.stream.data(), c.stream.size(), c.programs);
        table[c.stream.size() + 5 + 4 * 11] = 4;  // FillRct's stored operand count
        std::string error;
        ASSERT_TRUE(validateTexturePrograms(table.data(), table.size(), error)) << error;
        const std::vector<SlotResult> sequential = runStage(table, 1);
        // The capture draws with the device, so on the stage's thread, once the slots before it are filled.
        const SceneCaptureHook savedCapture = sceneCaptureHook;
        static std::vector<std::pair<std::thread::id, size_t>> captures;
        captures.clear();
        sceneCaptureHook = [](uint8_t) { captures.emplace_back(std::this_thread::get_id(), progressSeen.size() / 2); };
        const std::vector<SlotResult> parallel = runStage(table, 2);
        sceneCaptureHook = savedCapture;
        EXPECT_EQ(parallel, sequential);
        EXPECT_EQ(parallel.size(), c.programs);
        EXPECT_EQ(fromWorkers > 0, c.onWorkers);
        EXPECT_EQ(progressSeen, progressOfWholeRun(c.programs));
        if (c.onWorkers) {
            EXPECT_EQ(captures, (std::vector<std::pair<std::thread::id, size_t>>{{std::this_thread::get_id(), 4}}));
        }
    }
}

// A worker packs a program's steps into the bitmaps its reads keep alive, and gives back what a
// larger program before left: the slots get what the sequential run paints, run after run.
TEST_F(StageTest, WorkersPackTheStepsTheirProgramsReadAndPaintAsTheSequentialRun) {
    const Bytes clear{42}, noise{7, 20, 3, 16}, blur{24, 2, 0}, shift{27, 200, 100, 50, 128}, sharpen{26};
    using Program = std::vector<Bytes>;
    const Program chain{clear, noise, blur, shift, sharpen, blur, shift};
    const struct Case {
        const char* what;
        Program instructions;
        uint32_t bitmaps;  // of the packed history; the linear one takes the instructions + 2
    } cases[] = {
        {"a chain reading no step: each step over the one before", chain, 2},
        {"MixStp of steps 2 and 3 at step 8", {clear, noise, blur, shift, sharpen, blur, shift, {40, 2, 3, 128, 128, 0}, blur}, 4},
        {"StmpAdd of step 0, which stamps step 1", {clear, noise, blur, shift, {14, 128, 128, 0, 80, 30}}, 4},
        {"DspMap by step 2 at step 6", {clear, noise, blur, shift, sharpen, {29, 2, 60, 60}}, 3},
    };
    Bytes stream;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes program{static_cast<uint8_t>(c.instructions.size() + 1), 0, 2};
        for (const Bytes& instruction : c.instructions) program = program + instruction;
        const Bytes alone = makeTextureTable(program.data(), program.size(), 1);
        const std::vector<TexProgramInputs> in = readProgramInputs(alone.data(), alone.size());
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].packed.bitmaps, c.bitmaps);
        EXPECT_LT(in[0].packed.bitmaps, c.instructions.size() + 2);
        stream = stream + program;
    }
    stream = stream + Bytes{2, 0, 1} + clear;  // the last program, which the stage's thread runs
    const auto programs = static_cast<uint32_t>(std::size(cases) + 1);
    const Bytes table = makeTextureTable(stream.data(), stream.size(), programs);
    std::string error;
    ASSERT_TRUE(validateTexturePrograms(table.data(), table.size(), error)) << error;
    const std::vector<SlotResult> sequential = runStage(table, 1);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(runStage(table, 2), sequential) << "run " << run;
        EXPECT_EQ(fromWorkers, static_cast<int>(std::size(cases)));
    }
}

// The estimate the show compiler warns with: every operator has a measured rate (RndScn's frame
// depends on its scene), the blurs cost once per pass, and a stored table costs the steps of the
// programs that run.
TEST_F(StageTest, TheStageEstimateCountsEveryStepWithItsPassesAndSide) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        if (TEX_OPS[op].handler && op != TEX_OP_RNDSCN) {
            EXPECT_GT(TEX_OPS[op].mpxPerSecond, 0) << TEX_OPS[op].name;
        }
        const bool blur = op == 23 || op == 24 || op == 25;
        EXPECT_EQ(texPassOperand(op), blur ? 0 : -1) << op;
    }
    const uint8_t passes100[] = {100, 0}, passes200[] = {200, 0}, none[] = {0, 0};
    const double copy = texStepSeconds(24, 1024, none, 2);
    EXPECT_GT(copy, 0);
    EXPECT_NEAR(texStepSeconds(24, 1024, passes200, 2) - copy, 2 * (texStepSeconds(24, 1024, passes100, 2) - copy), 1e-9);
    EXPECT_NEAR(texStepSeconds(24, 512, passes100, 2), texStepSeconds(24, 1024, passes100, 2) / 4, 1e-9);
    EXPECT_DOUBLE_EQ(texStepSeconds(10, 1024, nullptr, 0), copy);  // TexNop: only the copy

    // Two programs that run (a FillRct and a blur at 256; a FillRct at 64), then one that does not.
    const Bytes blur{24, 100, 0};
    const Bytes stream = Bytes{3, 0, 8} + fill(1, 2, 3) + blur + Bytes{2, 0, 2} + fill(4, 5, 6) + Bytes{2, 0, 32} + blur;
    const Bytes table = makeTextureTable(stream.data(), stream.size(), 2);
    const double expected = texStepSeconds(11, 256, fill(1, 2, 3).data() + 1, 7) + texStepSeconds(24, 256, blur.data() + 1, 2) +
                            texStepSeconds(11, 64, fill(4, 5, 6).data() + 1, 7);
    EXPECT_DOUBLE_EQ(texStageSeconds(table.data(), table.size()), expected);
}

TEST_F(StageTest, OpcodeRowsHoldTheHandlersAndTheStoredOperandCounts) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const bool named = TEX_OPS[op].name != nullptr && std::string(TEX_OPS[op].name) != "TexNop";
        EXPECT_EQ(TEX_OPS[op].handler != nullptr, named) << op;
    }
    for (int op = 1; op <= 51; ++op) {
        if (op != 10 && op != 16 && op != 47) {
            EXPECT_NE(TEX_OPS[op].handler, nullptr) << op;
        }
    }
    // Every show stores this operand-count table; 52-58 have no operator but keep their counts.
    const uint32_t stored[TEX_OPCODE_COUNT] = {
        0, 4, 4, 2, 4, 2, 7, 3, 6, 2, 0, 7, 6, 7, 5, 3, 0, 6, 1, 2, 4, 5, 4, 2, 2, 2, 0, 4, 4, 3, 5,
        0, 0, 0, 0, 0, 6, 3, 4, 1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 3, 3, 4, 7, 7, 7, 7, 1, 1, 1, 0, 0, 0,
    };
    const Bytes t = makeTextureTable(nullptr, 0, 0);
    TexProgramTable parts;
    ASSERT_TRUE(splitTextureTable(t.data(), t.size(), parts));
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) EXPECT_EQ(parts.opArgCount[op], stored[op]) << op;
}

}  // namespace
