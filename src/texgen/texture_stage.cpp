#include "texgen/texture_stage.h"

#include <cstring>

#include "app/shell.h"
#include "content/show_tables.h"
#include "render/device.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_programs.h"

TexGenState texgen;

void resetTexgen() { texgen = TexGenState{}; }

uint8_t* stepBitmap(int step) { return shell.stepHistory + static_cast<size_t>(step) * bitmapBytes(); }

uint8_t* scratchArea(int area) { return shell.scratchBuffer + static_cast<size_t>(area) * bitmapBytes(); }

void runTexOp() {
    if (texgen.currentOpcode >= TEX_OPCODE_COUNT) return;
    const TexOperator op = TEX_OP_HANDLERS[texgen.currentOpcode];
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
    const uint8_t* cursor = program;
    const uint8_t stepCount = *cursor++;
    const uint8_t slotMode = *cursor++;
    texgen.texSide = *cursor++ * 32;
    texgen.currentStep = 0;
    texgen.currentBitmap = stepBitmap(0);
    createTextureSlot(slot, static_cast<uint16_t>(texgen.texSide), slotMode);
    const size_t bytes = bitmapBytes();
    std::memset(texgen.currentBitmap, 0, bytes);

    for (int step = 1; step < stepCount; ++step) {
        texgen.currentOpcode = *cursor++;
        const uint32_t count = opArgCount[texgen.currentOpcode];
        for (uint32_t i = 0; i < count; ++i) texgen.opArgs[i] = *cursor++;
        if (texgen.currentOpcode == TEX_OP_TXTOUT) {
            size_t length = 0;
            while ((texgen.opText[length] = static_cast<char>(*cursor++)) != 0) ++length;
        }
        texgen.currentSlot = slot;
        texgen.currentBitmap += bytes;
        texgen.currentStep = step;
        runTexOp();
        // Every step keeps its own bitmap, so the next instruction starts from a copy of this one.
        std::memcpy(texgen.currentBitmap + bytes, texgen.currentBitmap, bytes);
    }
    if (slotMode == 0) uploadBitmap(texgen.currentBitmap, slot);
    return cursor;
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
