// The stored texture table (textures.bin): the program stream, one zero byte, texProgramCount
// (32-bit little-endian) and OpArgCount (62 x 32-bit little-endian). The stream is everything
// before the last 253 bytes.
//
// A program is stepCount, slotMode, sizeCode (texSide = sizeCode * 32), then stepCount - 1
// instructions (none for 0 or 1): an opcode, OpArgCount[opcode] operand bytes and, for TxtOut
// only, its text up to and including a zero byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "texgen/opcode_table.h"

constexpr size_t TEX_TABLE_TAIL_BYTES = 1 + 4 + 4 * TEX_OPCODE_COUNT;  // 253
constexpr int TEX_MAX_TEXT_CHARS = 35;
constexpr int TEX_MAX_SIZE_CODE = 32;  // side 1024
constexpr int TEX_MAX_PROGRAMS = 256;  // one per texture slot
// Bytes of the step history available to one program's bitmaps.
constexpr size_t TEX_STEP_HISTORY_BYTES = 252u << 20;

struct TexProgramTable {
    const uint8_t* stream = nullptr;
    size_t streamSize = 0;
    uint32_t texProgramCount = 0;
    uint32_t opArgCount[TEX_OPCODE_COUNT] = {};
    // Programs the stage runs: texProgramCount - 2, or none.
    uint32_t programsRun() const { return texProgramCount > 2 ? texProgramCount - 2 : 0; }
};

// Splits a table into its parts; false when it is shorter than its fixed tail.
bool splitTextureTable(const uint8_t* data, size_t size, TexProgramTable& table);

// True when a program that runs renders a scene (RndScn): the stage then needs a device with
// pixels. The table must have passed validation.
bool texturesRenderScenes(const uint8_t* data, size_t size);

// Checks everything the stage relies on, once, before anything runs: the tail, the operand counts
// (at most 7), the number of programs (at most 256) and, for every program that runs, that it lies
// inside the stream, its sizeCode is 1..32, its bitmaps fit the step history, its opcodes have an
// operand count (0..61), its texts have at most 35 characters and a terminator, the steps it
// refers to are among its own bitmaps #0..#n+1, and RndScn names an existing scene.
// On failure `error` names the byte offset and what was expected.
bool validateTexturePrograms(const uint8_t* data, size_t size, std::string& error);

// The step operands of an opcode, as register indexes (-1 when unused).
struct TexStepOperands {
    int first = -1;
    int second = -1;
};
TexStepOperands texStepOperands(uint32_t opcode);

// Builds a table around a bare program stream (for tools and tests): the stream, a zero byte,
// programCount + 2 and the standard operand counts.
std::vector<uint8_t> makeTextureTable(const uint8_t* stream, size_t size, uint32_t programCount);
