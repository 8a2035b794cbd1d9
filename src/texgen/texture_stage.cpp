#include "texgen/texture_stage.h"

#include <cstdint>
#include <cstring>

#include <cstdio>
#include <cstdlib>

#include "platform/check.h"
#include "platform/interrupt.h"
#include "platform/os.h"
#include "scene/texture_slots.h"
#include "texgen/glyph_font.h"
#include "texgen/stage_workers.h"
#include "texgen/texture_programs.h"

thread_local constinit TexGenState texgen;
thread_local constinit TexMemory texMemory;

namespace {

uint8_t* allocateBlock(uint32_t bytes, uint32_t origin) {
    // Zeroed, so reads below the origin and untouched bitmaps see zeros.
    auto* block = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!block) {
        std::fprintf(stderr, "vortelle: out of memory (%u bytes for a working block)\n", bytes);
        std::exit(1);
    }
    return block + origin;
}

// Kept out of the interpreter's loop: without a hook the loop pays one test per step.
[[gnu::noinline, gnu::cold]] void reportStep(uint8_t slot, const TexProgramHeader& header,
                                             const TexInstructionView& ins) {
    TexStep step;
    step.slot = slot;
    step.step = texgen.currentStep;
    step.instructions = static_cast<int32_t>(header.instructions());
    step.side = texgen.texSide;
    step.bitmap = texgen.currentBitmap;
    step.instruction = ins;
    step.registers = texgen.opArgs;
    texStepHook(step);
}

}  // namespace

void allocateWorkBlocks() {
    if (texMemory.captureImage) return;
    texMemory.captureImage = allocateBlock(CAPTURE_IMAGE_BYTES, 0);
    texMemory.stepHistory = allocateBlock(STEP_HISTORY_BLOCK_BYTES, WORK_BLOCK_ORIGIN);
    texMemory.scratchBuffer = allocateBlock(SCRATCH_BLOCK_BYTES, WORK_BLOCK_ORIGIN);
    texMemory.glyphFont = allocateBlock(GLYPH_FONT_BYTES, 0);
    std::memcpy(texMemory.glyphFont, fontResource.data(), GLYPH_FONT_BYTES);
    for (int slot = 0; slot <= 253; ++slot) textureSlots[slot].captureSide = 32;
}

void useGlyphFont(const uint8_t* font) {
    allocateWorkBlocks();  // the font lives in them; a later call keeps them
    std::memcpy(texMemory.glyphFont, font ? font : fontResource.data(), GLYPH_FONT_BYTES);
}

void resetTexgen() { texgen = TexGenState{}; }

bool texStageStopped() { return os::interruptSignal() != 0; }

uint8_t* stepBitmap(int step) {
    const size_t place = texgen.stepPlaces ? texgen.stepPlaces[step] : static_cast<size_t>(step);
    // The loader refuses a program whose steps do not all fit the history.
    VORTELLE_CHECK(step >= 0 && (place + 1) * bitmapBytes() <= TEX_STEP_HISTORY_BYTES);
    return texMemory.stepHistory + place * bitmapBytes();
}

uint8_t* scratchArea(int area) { return texMemory.scratchBuffer + static_cast<size_t>(area) * bitmapBytes(); }

void runTexOp() {
    if (texgen.currentOpcode >= TEX_OPCODE_COUNT) return;
    const TexOperator op = TEX_OPS[texgen.currentOpcode].handler;
    if (op) op(texgen.currentBitmap, texgen.opArgs);
}

void createTextureSlot(uint8_t slot, uint16_t side, uint8_t slotMode) {
    if (slotMode == 0 || slotMode == 1) {
        TextureSlot& s = textureSlots[slot];
        // The replaced texture is released: slots are recreated once per run, and keeping the
        // old ones would only hold memory nothing can reach.
        if (s.texture) gfx::releaseTexture(s.texture);
        s.texture = gfx::createTexture(side, slotMode == 1);
    }
    texgen.currentSlot = slot;
}

void uploadBitmap(const uint8_t* bitmap, uint8_t slot) {
    const gfx::Texture texture = textureSlots[slot].texture;
    // Rows in the bitmap's order: row 0 of the bitmap is row 0 of the texture.
    if (texture) gfx::updateTexture(texture, bitmap);
}

const uint8_t* paintTextureProgram(const uint8_t* program, uint8_t slot, const uint32_t* opArgCount) {
    // The program has passed validation, so the walk needs no end.
    TexStreamWalker walk(program, SIZE_MAX, opArgCount);
    TexProgramHeader header;
    walk.readHeader(header);
    texgen.texSide = texSideOf(header.sizeCode);
    texgen.currentStep = 0;
    texgen.currentBitmap = stepBitmap(0);
    const size_t bytes = bitmapBytes();
    std::memset(texgen.currentBitmap, 0, bytes);

    TexInstructionView ins;
    for (int step = 1; step < header.stepCount; ++step) {
        walk.readInstruction(ins);
        texgen.currentOpcode = ins.opcode;
        ins.loadRegisters(texgen.opArgs);
        if (ins.text) std::memcpy(texgen.opText, ins.text, ins.textLength + 1);
        texgen.currentSlot = slot;
        texgen.currentBitmap = stepBitmap(step);
        texgen.currentStep = step;
        if (texStageStopped()) continue;
        runTexOp();
        // Every step keeps its own bitmap, so the next instruction starts from a copy of this one,
        // with the copy as its prev just before it where a packed history puts the next step
        // elsewhere (in this step's own place, when nothing reads this step again).
        uint8_t* next = stepBitmap(step + 1);
        if (next - bytes != texgen.currentBitmap) std::memcpy(next - bytes, texgen.currentBitmap, bytes);
        if (next != texgen.currentBitmap) std::memcpy(next, texgen.currentBitmap, bytes);
        if (texStepHook) reportStep(slot, header, ins);
    }
    return program + walk.offset();
}

void fillSlot(uint8_t slot, uint8_t slotMode, const uint8_t* bitmap) {
    if (texResultHook && !texStageStopped()) texResultHook(slot, slotMode, texgen.texSide, bitmap);
    if (slotMode == 0) uploadBitmap(bitmap, slot);
}

const uint8_t* runTextureProgram(const uint8_t* program, uint8_t slot, const uint32_t* opArgCount) {
    TexProgramHeader header;
    TexStreamWalker(program, SIZE_MAX, opArgCount).readHeader(header);
    // Before the instructions: a scene capture of the program samples its own slot too.
    createTextureSlot(slot, static_cast<uint16_t>(texSideOf(header.sizeCode)), header.slotMode);
    const uint8_t* next = paintTextureProgram(program, slot, opArgCount);
    fillSlot(slot, header.slotMode, texgen.currentBitmap);
    return next;
}

TexProgressHook texProgressHook = nullptr;
SceneCaptureHook sceneCaptureHook = nullptr;
TexStepHook texStepHook = nullptr;
TexResultHook texResultHook = nullptr;
int texStageWorkers = 2;

bool beginTexturePrograms(const uint8_t* data, size_t size, uint32_t count, TexStageRun& run) {
    run = TexStageRun{};
    if (!splitTextureTable(data, size, run.table)) return false;
    run.cursor = run.table.stream;
    run.total = count < run.table.programsRun() ? count : run.table.programsRun();
    return true;
}

bool continueTexturePrograms(TexStageRun& run, uint32_t programs) {
    for (uint32_t n = 0; n < programs && run.done < run.total; ++n) {
        run.cursor = runTextureProgram(run.cursor, static_cast<uint8_t>(run.done), run.table.opArgCount);
        if (texStageStopped()) return false;
        ++run.done;
        if (texProgressHook) texProgressHook(run.done, run.total);
    }
    return run.done == run.total;
}

bool runTexturePrograms(const uint8_t* data, size_t size, uint32_t count) {
    TexStageRun run;
    return beginTexturePrograms(data, size, count, run) && continueTexturePrograms(run, UINT32_MAX);
}

void finishTextures() {
    texgen.texSide = TEX_FINAL_SIDE;
    createTextureSlot(TEX_FINAL_SLOT, TEX_FINAL_SIDE, 1);
}

void setStageAtFinalSlot() {
    texgen.texSide = TEX_FINAL_SIDE;
    texgen.currentSlot = TEX_FINAL_SLOT;
}

bool buildTextures(const uint8_t* data, size_t size) {
    // A platform without threads (the browser's build) runs the programs on the calling thread.
    const bool oneThread = texStepHook || texStageWorkers < 2 || !os::threadsAvailable();
    const bool ran = oneThread ? runTexturePrograms(data, size, UINT32_MAX)
                               : runTextureProgramsOnWorkers(data, size, texStageWorkers);
    if (!ran) return !texStageStopped();
    finishTextures();
    return true;
}
