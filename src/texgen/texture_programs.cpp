/*
 * Reads, checks and builds textures.bin. splitTextureTable takes the program count and per-opcode
 * operand counts from the fixed tail, and TexStreamWalker steps through headers, instructions and
 * texts, recording a fault kind and offset when it stops. validateTexturePrograms checks the tail,
 * then runs ProgramChecker over each program that runs; it turns walker faults into messages
 * through STREAM_EXPECTED and adds checks of size, step history, step operands and scenes.
 * makeTextureTable and appendTexInstruction write the same layout the readers expect.
 */
#include "texgen/texture_programs.h"

#include <cstdarg>
#include <cstdio>

#include "platform/little_endian.h"
#include "scene/scene_tables.h"
#include "texgen/texture_stage.h"

namespace {

// `expected` is a printf format for the arguments that follow.
[[gnu::format(printf, 3, 4)]] bool fail(std::string& error, size_t offset, const char* expected, ...) {
    // Longer messages are cut to these buffers.
    char what[160];
    va_list args;
    va_start(args, expected);
    std::vsnprintf(what, sizeof what, expected, args);
    va_end(args);
    char text[192];
    std::snprintf(text, sizeof text, "textures.bin offset %zu: expected %s", offset, what);
    error = text;
    // Returning false lets callers write return fail(...).
    return false;
}

// What the validator expected where the walk stopped, by TexStreamFault: a format and the limit it names.
struct StreamExpected {
    const char* format;
    int limit;
};
// Indexed by TexStreamFault's value, so the rows must stay in the enum's order. A limit passed to
// a format without %d is ignored.
constexpr StreamExpected STREAM_EXPECTED[] = {
    {"", 0},
    {"a program header (stepCount, slotMode, sizeCode)", 0},
    {"an opcode", 0},
    {"an opcode of 0..%d", TEX_OPCODE_COUNT - 1},
    {"the instruction's operands", 0},
    {"the zero byte that ends a text", 0},
    {"a text of at most %d characters", TEX_MAX_TEXT_CHARS},
};

// Walks the programs that run, keeping the operand registers as the interpreter will, since an
// instruction with fewer operands leaves the later registers as earlier instructions set them.
struct ProgramChecker {
    const TexProgramTable& table;
    std::string& error;
    // Declared after table, so table is already bound when the walker is built from it.
    TexStreamWalker walk{table.stream, table.streamSize, table.opArgCount};
    // Registers start at zero and, with one checker, carry over from one program to the next.
    int32_t registers[TEX_MAX_OPERANDS] = {};

    bool streamFault() {
        const StreamExpected& expected = STREAM_EXPECTED[static_cast<int>(walk.fault())];
        return fail(error, walk.faultOffset(), expected.format, expected.limit);
    }

    bool checkHeader(uint32_t& instructions) {
        TexProgramHeader header;
        if (!walk.readHeader(header)) return streamFault();
        if (header.sizeCode == 0 || header.sizeCode > TEX_MAX_SIZE_CODE)
            return fail(error, header.offset + 2, "a sizeCode of 1..%d", TEX_MAX_SIZE_CODE);
        instructions = header.instructions();
        const size_t side = static_cast<size_t>(texSideOf(header.sizeCode));
        // A program has instructions + 2 bitmaps (#0..#n+1). For example, side 1024 is 4 MiB each,
        // so 10 instructions need 48 MiB.
        if ((instructions + 2) * side * side * 4 > TEX_STEP_HISTORY_BYTES)
            return fail(error, header.offset, "a program whose bitmaps fit the %zu MiB step history", TEX_STEP_HISTORY_BYTES >> 20);
        return true;
    }

    bool checkInstruction(uint32_t instructions) {
        TexInstructionView ins;
        if (!walk.readInstruction(ins)) return streamFault();
        // Loaded before the checks, so a step operand the instruction lacks is checked with its
        // inherited value.
        ins.loadRegisters(registers);
        for (int reg = 0; reg < TEX_MAX_OPERANDS; ++reg) {
            if (!texStepOperand(ins.opcode, reg) || static_cast<uint32_t>(registers[reg]) <= instructions + 1) continue;
            // Points at the operand byte when the instruction has it, otherwise at the opcode,
            // since the value was inherited.
            const size_t at = static_cast<uint32_t>(reg) < ins.operandCount ? ins.offset + 1 + static_cast<size_t>(reg)
                                                                           : ins.offset;
            return fail(error, at, "a step number among the program's bitmaps #0..#n+1");
        }
        // Scenes SCENE_COUNT..127 are rejected; 128 up means no capture and passes.
        if (ins.opcode == TEX_OP_RNDSCN && registers[0] >= SCENE_COUNT && registers[0] < TEX_NO_CAPTURE_SCENE)
            return fail(error, ins.offset + 1, "a RndScn scene of 0..%d (or %d..255 for none)", SCENE_COUNT - 1,
                        TEX_NO_CAPTURE_SCENE);
        return true;
    }
};

}  // namespace

bool TexStreamWalker::stop(TexStreamFault fault, size_t offset) {
    fault_ = fault;
    faultOffset_ = offset;
    return false;
}

bool TexStreamWalker::readHeader(TexProgramHeader& header) {
    // Written as size_ - cursor_ so that size SIZE_MAX cannot overflow; cursor_ never passes
    // size_.
    if (size_ - cursor_ < 3) return stop(TexStreamFault::Header, size_);
    header.offset = cursor_;
    header.stepCount = stream_[cursor_];
    header.slotMode = stream_[cursor_ + 1];
    header.sizeCode = stream_[cursor_ + 2];
    cursor_ += 3;
    return true;
}

bool TexStreamWalker::readText(TexInstructionView& instruction) {
    const size_t start = cursor_;
    // Up to maxTextChars_ characters plus the zero byte. With 35, a 36th byte that is not zero is
    // a TextLength fault at the text's first byte.
    for (size_t length = 0; length <= maxTextChars_; ++length) {
        if (cursor_ >= size_) return stop(TexStreamFault::TextEnd, size_);
        if (stream_[cursor_++] == 0) {
            // The text points into the stream; nothing is copied.
            instruction.text = reinterpret_cast<const char*>(stream_ + start);
            instruction.textLength = length;
            return true;
        }
    }
    return stop(TexStreamFault::TextLength, start);
}

bool TexStreamWalker::readInstruction(TexInstructionView& instruction) {
    if (cursor_ >= size_) return stop(TexStreamFault::Opcode, size_);
    const uint8_t opcode = stream_[cursor_];
    // Range is checked before opArgCount_ is indexed.
    if (opcode >= TEX_OPCODE_COUNT) return stop(TexStreamFault::OpcodeRange, cursor_);
    const uint32_t count = opArgCount_[opcode];
    // cursor_ < size_ here, so the subtraction cannot wrap.
    if (size_ - cursor_ - 1 < count) return stop(TexStreamFault::Operands, size_);
    instruction = TexInstructionView{cursor_, opcode, stream_ + cursor_ + 1, count, nullptr, 0};
    cursor_ += 1 + count;
    // The text follows the operands, and cursor_ is already past them.
    if (TEX_OPS[opcode].text) return readText(instruction);
    return true;
}

void TexInstructionView::loadRegisters(int32_t* registers) const {
    // Operand bytes widen to 0..255; registers needs room for operandCount, which validation keeps
    // at most TEX_MAX_OPERANDS.
    for (uint32_t i = 0; i < operandCount; ++i) registers[i] = operands[i];
}

bool splitTextureTable(const uint8_t* data, size_t size, TexProgramTable& table) {
    if (size < TEX_TABLE_TAIL_BYTES) return false;
    table.stream = data;
    table.streamSize = size - TEX_TABLE_TAIL_BYTES;
    // Tail layout: zero byte at streamSize, count at + 1, operand counts from + 5. Neither the
    // zero byte nor the counts are checked here.
    table.texProgramCount = readLe32(data + table.streamSize + 1);
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        table.opArgCount[i] = readLe32(data + table.streamSize + 5 + 4 * static_cast<size_t>(i));
    return true;
}

bool validateTexturePrograms(const uint8_t* data, size_t size, std::string& error) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table))
        return fail(error, 0, "at least %zu bytes: the stream's zero byte, texProgramCount and %d operand counts",
                    TEX_TABLE_TAIL_BYTES, TEX_OPCODE_COUNT);
    if (data[table.streamSize] != 0) return fail(error, table.streamSize, "the zero byte after the program stream");
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        if (table.opArgCount[i] > TEX_MAX_OPERANDS)
            return fail(error, table.streamSize + 5 + 4 * static_cast<size_t>(i), "an operand count of 0..%d", TEX_MAX_OPERANDS);
    // The limit is on programsRun(), so the message names the raw texProgramCount limit,
    // TEX_MAX_PROGRAMS + 2.
    if (table.programsRun() > TEX_MAX_PROGRAMS)
        return fail(error, table.streamSize + 1, "a texProgramCount of at most %d (%d programs)", TEX_MAX_PROGRAMS + 2,
                    TEX_MAX_PROGRAMS);

    ProgramChecker checker{table, error};
    for (uint32_t program = 0; program < table.programsRun(); ++program) {
        uint32_t instructions = 0;
        // The first failure ends validation with error already set.
        if (!checker.checkHeader(instructions)) return false;
        for (uint32_t i = 0; i < instructions; ++i)
            if (!checker.checkInstruction(instructions)) return false;
    }
    return true;
}

std::vector<uint8_t> makeTextureTable(const uint8_t* stream, size_t size, uint32_t programCount) {
    std::vector<uint8_t> table(stream, stream + size);
    table.push_back(0);
    // Plus 2 so that programsRun() gives back programCount.
    appendLe32(table, programCount + 2);
    // One count per TEX_OPS row in opcode order, read back by splitTextureTable as opArgCount.
    for (const TexOpInfo& row : TEX_OPS) appendLe32(table, row.operandCount);
    return table;
}

void appendTexInstruction(std::vector<uint8_t>& stream, uint8_t opcode, const std::vector<uint8_t>& operands,
                          const std::string& text) {
    stream.push_back(opcode);
    stream.insert(stream.end(), operands.begin(), operands.end());
    if (!TEX_OPS[opcode].text) return;
    stream.insert(stream.end(), text.begin(), text.end());
    stream.push_back(0);
}

bool texturesRenderScenes(const uint8_t* data, size_t size) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table)) return false;
    TexStreamWalker walk(table.stream, table.streamSize, table.opArgCount);
    TexProgramHeader header;
    TexInstructionView ins;
    for (uint32_t program = 0; program < table.programsRun(); ++program) {
        if (!walk.readHeader(header)) return false;
        for (uint32_t i = 0; i < header.instructions(); ++i) {
            if (!walk.readInstruction(ins)) return false;
            // Any RndScn counts, including one whose scene is 128 or above; a failed read gives
            // false.
            if (ins.opcode == TEX_OP_RNDSCN) return true;
        }
    }
    return false;
}
