#include "texgen/texture_stage.h"

#include <cstdint>
#include <cstring>

#include "app/shell.h"
#include "content/show_tables.h"
#include "render/device.h"
#include "texgen/texture_programs.h"

TexGenState texgen;

void resetTexgen() { texgen = TexGenState{}; }

uint8_t* stepBitmap(int step) { return shell.stepHistory + static_cast<size_t>(step) * bitmapBytes(); }

uint8_t* scratchArea(int area) { return shell.scratchBuffer + static_cast<size_t>(area) * bitmapBytes(); }

void runTexOp() {
    if (texgen.currentOpcode >= TEX_OPCODE_COUNT) return;
    const TexOperator op = TEX_OPS[texgen.currentOpcode].handler;
    if (op) op(texgen.currentBitmap, texgen.opArgs);
}

void uploadBitmap(const uint8_t* bitmap, uint8_t slot) {
    const gfx::Texture texture = device.textureSlots[slot].texture;
    if (!texture) return;
    const gfx::LockedRect rect = gfx::lockTexture(texture, gfx::LOCK_DISCARD);
    if (!rect.bits) return;
    const size_t rowBytes = static_cast<size_t>(texgen.texSide) * 4;
    for (int row = 0; row < texgen.texSide; ++row)
        std::memcpy(rect.bits + static_cast<size_t>(row) * static_cast<size_t>(rect.pitch),
                    bitmap + static_cast<size_t>(row) * rowBytes, rowBytes);
    gfx::unlockTexture(texture);
}

const uint8_t* runTextureProgram(const uint8_t* program, uint8_t slot, const uint32_t* opArgCount) {
    // The program has passed validation, so the walk needs no end.
    TexStreamWalker walk(program, SIZE_MAX, opArgCount);
    TexProgramHeader header;
    walk.readHeader(header);
    texgen.texSide = header.sizeCode * 32;
    texgen.currentStep = 0;
    texgen.currentBitmap = stepBitmap(0);
    createTextureSlot(slot, static_cast<uint16_t>(texgen.texSide), header.slotMode);
    const size_t bytes = bitmapBytes();
    std::memset(texgen.currentBitmap, 0, bytes);

    TexInstructionView ins;
    for (int step = 1; step < header.stepCount; ++step) {
        walk.readInstruction(ins);
        texgen.currentOpcode = ins.opcode;
        ins.loadRegisters(texgen.opArgs);
        if (ins.text) std::memcpy(texgen.opText, ins.text, ins.textLength + 1);
        texgen.currentSlot = slot;
        texgen.currentBitmap += bytes;
        texgen.currentStep = step;
        runTexOp();
        // Every step keeps its own bitmap, so the next instruction starts from a copy of this one.
        std::memcpy(texgen.currentBitmap + bytes, texgen.currentBitmap, bytes);
    }
    if (header.slotMode == 0) uploadBitmap(texgen.currentBitmap, slot);
    return program + walk.offset();
}

TexProgressHook texProgressHook = nullptr;

void buildTextures() {
    TexProgramTable table;
    if (!splitTextureTable(showTables.textures.data(), showTables.textures.size(), table)) return;
    const uint8_t* cursor = table.stream;
    const uint32_t total = table.programsRun();
    for (uint32_t slot = 0; slot < total; ++slot) {
        cursor = runTextureProgram(cursor, static_cast<uint8_t>(slot), table.opArgCount);
        if (texProgressHook) texProgressHook(slot + 1, total);
    }
    texgen.texSide = TEX_FINAL_SIDE;
    createTextureSlot(TEX_FINAL_SLOT, TEX_FINAL_SIDE, 1);
}
