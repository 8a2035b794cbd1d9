#include "texgen/texture_programs.h"

#include <cstdio>
#include <cstring>

#include "scene/scene_tables.h"

namespace {

uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint8_t OP_RNDSCN = 9;
constexpr int NO_CAPTURE_SCENE = 128;  // RndScn with a scene from 128 up does nothing

bool fail(std::string& error, size_t offset, const char* expected) {
    char text[192];
    std::snprintf(text, sizeof text, "textures.bin offset %zu: expected %s", offset, expected);
    error = text;
    return false;
}

// Walks the programs that run, keeping the operand registers as the interpreter will, since an
// instruction with fewer operands leaves the later registers as earlier instructions set them.
struct ProgramChecker {
    const TexProgramTable& table;
    std::string& error;
    size_t cursor = 0;
    int32_t registers[TEX_MAX_OPERANDS] = {};

    bool needBytes(size_t count, const char* expected) {
        if (table.streamSize - cursor < count) return fail(error, table.streamSize, expected);
        return true;
    }

    bool checkHeader(uint32_t& instructions) {
        const size_t start = cursor;
        if (!needBytes(3, "a program header (stepCount, slotMode, sizeCode)")) return false;
        const uint8_t stepCount = table.stream[cursor];
        const uint8_t sizeCode = table.stream[cursor + 2];
        if (sizeCode == 0 || sizeCode > TEX_MAX_SIZE_CODE)
            return fail(error, start + 2, "a sizeCode of 1..32");
        instructions = stepCount > 1 ? stepCount - 1u : 0u;
        const size_t side = sizeCode * 32u;
        if ((instructions + 2) * side * side * 4 > TEX_STEP_HISTORY_BYTES)
            return fail(error, start, "a program whose bitmaps fit the 252 MiB step history");
        cursor += 3;
        return true;
    }

    bool checkText() {
        const size_t start = cursor;
        for (int length = 0; length <= TEX_MAX_TEXT_CHARS; ++length) {
            if (cursor >= table.streamSize) return fail(error, cursor, "the zero byte that ends a text");
            if (table.stream[cursor++] == 0) return true;
        }
        return fail(error, start, "a text of at most 35 characters");
    }

    bool checkInstruction(uint32_t instructions) {
        const size_t start = cursor;
        if (!needBytes(1, "an opcode")) return false;
        const uint8_t opcode = table.stream[cursor++];
        if (opcode >= TEX_OPCODE_COUNT) return fail(error, start, "an opcode of 0..61");
        const uint32_t count = table.opArgCount[opcode];
        if (!needBytes(count, "the instruction's operands")) return false;
        for (uint32_t i = 0; i < count; ++i) registers[i] = table.stream[cursor++];
        if (opcode == TEX_OP_TXTOUT && !checkText()) return false;

        const TexStepOperands steps = texStepOperands(opcode);
        for (int reg : {steps.first, steps.second}) {
            if (reg < 0) continue;
            if (static_cast<uint32_t>(registers[reg]) > instructions + 1) {
                const size_t at = static_cast<uint32_t>(reg) < count ? start + 1 + static_cast<size_t>(reg) : start;
                return fail(error, at, "a step number among the program's bitmaps #0..#n+1");
            }
        }
        if (opcode == OP_RNDSCN && registers[0] >= SCENE_COUNT && registers[0] < NO_CAPTURE_SCENE)
            return fail(error, start + 1, "a RndScn scene of 0..63 (or 128..255 for none)");
        return true;
    }
};

}  // namespace

TexStepOperands texStepOperands(uint32_t opcode) {
    switch (opcode) {
        case 14: return {2, -1};  // StmpAdd: source step
        case 29:                  // DspMap: map step
        case 30: return {0, -1};  // DspMapOfs: map step
        case 40: return {0, 1};   // MixStp: steps A and B
        default: return {};
    }
}

bool splitTextureTable(const uint8_t* data, size_t size, TexProgramTable& table) {
    if (size < TEX_TABLE_TAIL_BYTES) return false;
    table.stream = data;
    table.streamSize = size - TEX_TABLE_TAIL_BYTES;
    table.texProgramCount = readLe32(data + table.streamSize + 1);
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        table.opArgCount[i] = readLe32(data + table.streamSize + 5 + 4 * static_cast<size_t>(i));
    return true;
}

bool validateTexturePrograms(const uint8_t* data, size_t size, std::string& error) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table))
        return fail(error, 0, "at least 253 bytes: the stream's zero byte, texProgramCount and 62 operand counts");
    if (data[table.streamSize] != 0) return fail(error, table.streamSize, "the zero byte after the program stream");
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        if (table.opArgCount[i] > TEX_MAX_OPERANDS)
            return fail(error, table.streamSize + 5 + 4 * static_cast<size_t>(i), "an operand count of 0..7");
    if (table.programsRun() > TEX_MAX_PROGRAMS)
        return fail(error, table.streamSize + 1, "a texProgramCount of at most 258 (256 programs)");

    ProgramChecker checker{table, error};
    for (uint32_t program = 0; program < table.programsRun(); ++program) {
        uint32_t instructions = 0;
        if (!checker.checkHeader(instructions)) return false;
        for (uint32_t i = 0; i < instructions; ++i)
            if (!checker.checkInstruction(instructions)) return false;
    }
    return true;
}

std::vector<uint8_t> makeTextureTable(const uint8_t* stream, size_t size, uint32_t programCount) {
    std::vector<uint8_t> table(stream, stream + size);
    auto put32 = [&table](uint32_t v) {
        for (int i = 0; i < 4; ++i) table.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    };
    table.push_back(0);
    put32(programCount + 2);
    for (uint32_t count : TEX_OP_ARG_COUNT) put32(count);
    return table;
}

bool texturesRenderScenes(const uint8_t* data, size_t size) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table)) return false;
    const uint8_t* p = table.stream;
    for (uint32_t program = 0; program < table.programsRun(); ++program) {
        const int steps = p[0];
        p += 3;
        for (int step = 1; step < steps; ++step) {
            const uint8_t opcode = *p++;
            if (opcode == TEX_OP_RNDSCN) return true;
            p += table.opArgCount[opcode];
            if (opcode == TEX_OP_TXTOUT) p += std::strlen(reinterpret_cast<const char*>(p)) + 1;
        }
    }
    return false;
}
