// The one list of texture opcodes: each row holds everything known about its opcode. The
// interpreter, the validator, the stream walker, the show compiler and decompiler and the report
// all read it; none keeps a list of its own.
#pragma once
#include <cstdint>

constexpr int TEX_OPCODE_COUNT = 62;  // entries of the stored operand-count table
constexpr int TEX_MAX_OPERANDS = 7;
constexpr uint8_t TEX_OP_RNDSCN = 9;   // captures the scene of operand 0
constexpr uint8_t TEX_OP_FILLRCT = 11;  // covers the bitmap only when its rectangle does
constexpr uint8_t TEX_OP_TXTOUT = 15;  // the opcode whose row carries a text

// An operator paints the current bitmap from the operand registers a[0..6] (texgen/tex_operators.h).
using TexOperator = void (*)(uint8_t* bitmap, const int32_t* a);

// What an operator makes of alpha. No operator's colour depends on alpha.
enum class TexAlpha : uint8_t {
    Kept,        // from the alpha of the bitmap it starts from (and of prev) only
    Written,     // every pixel's alpha, without reading anything
    FromColour,  // from the colour of the bitmap it starts from
};

struct TexOpInfo {
    const char* name;      // null for opcodes without an operator; TexNop names 10, 16 and 47
    uint8_t operandCount;  // operand bytes after the opcode: the stored operand-count table
    uint8_t stepOperands;  // bit i set: operand i is a step number, one of the program's bitmaps
    bool text;             // a text of at most 35 characters and a zero byte follow the operands
    const char* operands[TEX_MAX_OPERANDS];  // the operands' names in the show language
    TexOperator handler;   // null: the step only keeps a copy of the one before
    // Writes the colour of every pixel without reading the bitmap it starts from (a program's first
    // instruction starts from what an earlier program left); a step mix reads only the steps it names.
    bool coversBitmap = false;
    TexAlpha alpha = TexAlpha::Kept;
    // Megapixels a second on one core of the development machine (bench_texgen at side 1024, each
    // pass counted for an operator with passes), for estimating a stage's time before it runs; 0: not
    // measured (no operator, or RndScn, whose frame depends on its scene).
    double mpxPerSecond = 0;
};

extern const TexOpInfo TEX_OPS[TEX_OPCODE_COUNT];

inline bool texStepOperand(int opcode, int operand) { return (TEX_OPS[opcode].stepOperands >> operand) & 1; }

// The operand that repeats an operator's whole work (the blurs' "passes"), or -1.
int texPassOperand(int opcode);

// The first opcode of that name, or -1. Later opcodes of the same name (TexNop at 16 and 47) have no
// name of their own.
int texOpcodeByName(const char* name);
bool texOpOwnsName(int opcode);
