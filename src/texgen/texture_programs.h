// The stored texture table (textures.bin): the program stream, one zero byte, texProgramCount
// (32-bit little-endian) and OpArgCount (62 x 32-bit little-endian). The stream is everything
// before the last 253 bytes.
//
// A program is stepCount, slotMode, sizeCode (texSide = texSideOf(sizeCode)), then stepCount - 1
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
constexpr int TEX_MAX_INSTRUCTIONS = 254;  // stepCount is a byte and counts the header as a step
constexpr int TEX_SIDE_PER_SIZE_CODE = 32;
constexpr int TEX_MAX_SIZE_CODE = 32;  // side 1024
constexpr int TEX_MAX_PROGRAMS = 256;  // one per texture slot
constexpr int TEX_NO_CAPTURE_SCENE = 128;  // RndScn with a scene from 128 up does nothing
// TEX_STEP_HISTORY_BYTES, the room for one program's bitmaps, is the stage's (texture_stage.h).

// The side in pixels of a program's bitmaps.
constexpr int texSideOf(int sizeCode) { return sizeCode * TEX_SIDE_PER_SIZE_CODE; }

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

// Builds a table around a bare program stream (for tools and tests): the stream, a zero byte,
// programCount + 2 and the standard operand counts.
std::vector<uint8_t> makeTextureTable(const uint8_t* stream, size_t size, uint32_t programCount);

// Appends one instruction to a program stream: the opcode, its operands and, for an opcode whose
// row carries a text, the text and its zero byte (`text` is ignored for the others).
void appendTexInstruction(std::vector<uint8_t>& stream, uint8_t opcode, const std::vector<uint8_t>& operands,
                          const std::string& text);

// ---- Walking the program stream --------------------------------------------------------------------

// What a read found missing or out of range.
enum class TexStreamFault : uint8_t {
    None,
    Header,       // fewer than 3 bytes for stepCount, slotMode and sizeCode
    Opcode,       // no byte for the opcode
    OpcodeRange,  // an opcode of 62 or more
    Operands,     // fewer bytes than the opcode's operand count
    TextEnd,      // no zero byte before the stream ends
    TextLength,   // more characters than the walk allows
};

struct TexProgramHeader {
    size_t offset = 0;  // of stepCount
    uint8_t stepCount = 0;
    uint8_t slotMode = 0;
    uint8_t sizeCode = 0;
    uint32_t instructions() const { return stepCount > 1 ? stepCount - 1u : 0u; }  // none for 0 or 1
};

// One instruction where it stands in the stream.
struct TexInstructionView {
    size_t offset = 0;  // of the opcode
    uint8_t opcode = 0;
    const uint8_t* operands = nullptr;  // operandCount bytes
    uint32_t operandCount = 0;
    const char* text = nullptr;  // zero-terminated in the stream; null unless the opcode's row carries one
    size_t textLength = 0;       // characters before the zero byte
    // Sets the registers this instruction has operands for; the later ones keep what earlier
    // instructions left there, as the interpreter's do.
    void loadRegisters(int32_t* registers) const;
};

// Reads programs from a stream in order with the operand counts the table stores. Each read checks
// that its bytes are there; a read that fails returns false, moves on no further and keeps the
// fault and where it was found: the stream's end for what is missing, the opcode for an opcode out of
// range, the text's first byte for a text too long. A validated program may be walked with size
// SIZE_MAX, where no read fails.
class TexStreamWalker {
public:
    TexStreamWalker(const uint8_t* stream, size_t size, const uint32_t* opArgCount,
                    size_t maxTextChars = TEX_MAX_TEXT_CHARS)
        : stream_(stream), size_(size), opArgCount_(opArgCount), maxTextChars_(maxTextChars) {}

    bool readHeader(TexProgramHeader& header);
    bool readInstruction(TexInstructionView& instruction);

    size_t offset() const { return cursor_; }  // of the next byte to read
    bool atEnd() const { return cursor_ >= size_; }
    TexStreamFault fault() const { return fault_; }
    size_t faultOffset() const { return faultOffset_; }

private:
    const uint8_t* stream_;
    size_t size_;
    const uint32_t* opArgCount_;
    size_t maxTextChars_;
    size_t cursor_ = 0;
    TexStreamFault fault_ = TexStreamFault::None;
    size_t faultOffset_ = 0;

    bool stop(TexStreamFault fault, size_t offset);
    bool readText(TexInstructionView& instruction);
};
