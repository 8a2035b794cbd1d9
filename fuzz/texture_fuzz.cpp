// The texture stage on one program shaped from the input so that the validator accepts nearly
// all of them: side 32 or 64, any opcode (taken modulo 62), operands as given, step operands among
// the program's own bitmaps, texts of at most 35 characters. Optionally the stored operand-count
// table comes from the input too, as a show may carry its own.
//
// Input: flags (bit 0: side 64, bit 1: keep the slot unuploaded, bit 2: operand counts follow),
// the slot, [62 operand counts, each modulo 8], then instructions: opcode, its operands, and for
// TxtOut its text up to a zero byte.
//
// The step history is one large block, so ASan alone would not see an operator stray past the
// program's bitmaps; the megabyte after bitmap #n+1 is poisoned while the program runs.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell.h"
#include "content/show_tables.h"
#include "platform/little_endian.h"
#include "scene/camera.h"
#include "render/device.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace {

constexpr size_t MAX_INSTRUCTIONS = 32;
constexpr size_t POISONED_BYTES = 1u << 20;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

struct Instruction {
    uint8_t opcode;
    std::vector<uint8_t> operands;
    std::string text;
};

std::vector<Instruction> readInstructions(Reader& in, const uint32_t* counts) {
    std::vector<Instruction> list;
    while (!in.done() && list.size() < MAX_INSTRUCTIONS) {
        Instruction ins{static_cast<uint8_t>(in.next() % TEX_OPCODE_COUNT), {}, {}};
        for (uint32_t i = 0; i < counts[ins.opcode]; ++i) ins.operands.push_back(in.next());
        if (TEX_OPS[ins.opcode].text)
            for (uint8_t c = in.next(); c != 0 && ins.text.size() < TEX_MAX_TEXT_CHARS; c = in.next())
                ins.text.push_back(static_cast<char>(c));
        list.push_back(std::move(ins));
    }
    return list;
}

// Step operands name one of bitmaps #0..#n+1; RndScn scenes 64..127 do not exist (128 up: none).
void shapeOperands(std::vector<Instruction>& list) {
    const uint32_t bitmaps = static_cast<uint32_t>(list.size()) + 2;
    for (Instruction& ins : list) {
        for (size_t i = 0; i < ins.operands.size(); ++i)
            if (texStepOperand(ins.opcode, static_cast<int>(i)))
                ins.operands[i] = static_cast<uint8_t>(ins.operands[i] % bitmaps);
        if (ins.opcode == TEX_OP_RNDSCN && !ins.operands.empty() && ins.operands[0] >= 64 && ins.operands[0] < 128)
            ins.operands[0] = static_cast<uint8_t>(ins.operands[0] + 64);
    }
}

std::vector<uint8_t> encode(const std::vector<Instruction>& list, uint8_t slotMode, uint8_t sizeCode,
                            const uint32_t* counts) {
    std::vector<uint8_t> table{static_cast<uint8_t>(list.size() + 1), slotMode, sizeCode};
    for (const Instruction& ins : list) appendTexInstruction(table, ins.opcode, ins.operands, ins.text);
    table = makeTextureTable(table.data(), table.size(), 1);
    // makeTextureTable stores the standard counts; put in the program's own.
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        writeLe32(table.data() + table.size() - 4 * TEX_OPCODE_COUNT + 4 * static_cast<size_t>(i), counts[i]);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    allocateWorkBlocks();
    setCamera(INITIAL_CAMERA);
    chooseDeviceBackend(gfx::Backend::Null, false);
    if (!initDevice(0, shell.displaySettings)) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t flags = in.next();
    const uint8_t slot = in.next();
    uint32_t counts[TEX_OPCODE_COUNT];
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        counts[i] = (flags & 4) ? in.next() % (TEX_MAX_OPERANDS + 1) : TEX_OPS[i].operandCount;
    std::vector<Instruction> list = readInstructions(in, counts);
    shapeOperands(list);
    const uint8_t sizeCode = (flags & 1) ? 2 : 1;
    showTables.textures = encode(list, (flags & 2) ? 1 : 0, sizeCode, counts);
    std::string error;
    // Only custom operand counts can leave an earlier instruction's step in a register.
    if (!validateTexturePrograms(showTables.textures.data(), showTables.textures.size(), error)) {
        if (!(flags & 4)) __builtin_trap();
        return 0;
    }
    TexProgramTable table;
    splitTextureTable(showTables.textures.data(), showTables.textures.size(), table);

    const auto side = static_cast<size_t>(texSideOf(sizeCode));
    const size_t used = (list.size() + 2) * side * side * 4;
    uint8_t* rest = texMemory.stepHistory + used;
    const size_t restBytes = POISONED_BYTES;
    resetTexgen();
    ASAN_POISON_MEMORY_REGION(rest, restBytes);
    runTextureProgram(table.stream, slot, table.opArgCount);
    ASAN_UNPOISON_MEMORY_REGION(rest, restBytes);
    return 0;
}
