// The one table of texture opcodes: name, operand count and operand names, indexed by opcode.
// The interpreter, the show compiler and the disassembler all read it.
#pragma once
#include <cstdint>

constexpr int TEX_OPCODE_COUNT = 62;  // entries of the stored operand-count table
constexpr int TEX_MAX_OPERANDS = 7;
constexpr uint8_t TEX_OP_RNDSCN = 9;
constexpr uint8_t TEX_OP_TXTOUT = 15;

struct TexOpInfo {
    const char* name;  // null for opcodes without an operator
    uint8_t operandCount;
    const char* operands[TEX_MAX_OPERANDS];
};

extern const TexOpInfo TEX_OPS[TEX_OPCODE_COUNT];
// The stored operand-count table of every show (entries 52-58 are unused but stored as 7,7,7,7,1,1,1).
extern const uint32_t TEX_OP_ARG_COUNT[TEX_OPCODE_COUNT];
