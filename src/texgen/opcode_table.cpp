/*
 * Defines the texture opcode table and the lookups over it, with a compile-time check that the
 * rows keep the rules opcode_table.h states. Rows are indexed by opcode. Rows 0 and 52 to 61 have
 * no name and no handler and matter only through their operand counts. texOpcodeByName searches
 * the rows in order, texPassOperand finds an operand named "passes", and texOpOwnsName tells
 * whether an opcode is the row its own name finds.
 */
#include "texgen/opcode_table.h"

#include <cstring>
#include <string_view>

#include "texgen/tex_operators.h"

namespace {

// Fits TxtOut to the TexOperator signature: x, y and advance come from a[0], a[1] and a[2], and
// the text comes from texgen.opText rather than from the registers.
void TxtOutOperator(uint8_t* bitmap, const int32_t* a) { TxtOut(bitmap, a[0], a[1], a[2], texgen.opText); }

// Step-operand masks, bit i for operand i: STEP0 marks operand 0 (DspMap's and DspMapOfs's step),
// STEP01 operands 0 and 1 (MixStp's stepA and stepB), STEP2 operand 2 (StmpAdd's step).
constexpr uint8_t STEP0 = 1, STEP01 = 3, STEP2 = 4;

}  // namespace

// Operand counts 7, 7, 7, 7, 1, 1, 1 of opcodes 52-58 are stored by every show, though no operator
// reads them: a program using those opcodes still skips that many bytes.
constexpr TexOpInfo TEX_OPS[TEX_OPCODE_COUNT] = {
    /* 0 */ {nullptr, 0, 0, false, {}, nullptr},
    /* 1 */ {"ConeMin", 4, 0, false, {"phaseStep", "amplitude", "slope", "countTimes8"}, ConeMin, true, TexAlpha::Kept, 17},
    /* 2 */ {"SinPls", 4, 0, false, {"freqX", "phaseX", "freqY", "phaseY"}, SinPls, true, TexAlpha::Kept, 1100},
    /* 3 */ {"ChkBrd", 2, 0, false, {"cellWidth", "cellHeight"}, ChkBrd, true, TexAlpha::Kept, 1700},
    /* 4 */ {"Mandel", 4, 0, false, {"originX", "extentX", "originY", "extentY"}, Mandel, true, TexAlpha::Kept, 10},
    /* 5 */ {"JulSet", 2, 0, false, {"cReal", "cImag"}, JulSet, true, TexAlpha::Kept, 12},
    /* 6 */ {"IfsFrn", 7, 0, false, {"variant", "thousands", "c0", "c1", "c2", "c3", "c4"}, IfsFrn, true, TexAlpha::Kept, 440},
    /* 7 */ {"CldNse", 3, 0, false, {"spread", "seed", "topOctave"}, CldNse, true, TexAlpha::Kept, 46},
    /* 8 */ {"GrdVer", 6, 0, false, {"lastR", "lastG", "lastB", "firstR", "firstG", "firstB"}, GrdVer, true, TexAlpha::Kept, 1800},
    /* 9 */ {"RndScn", 2, 0, false, {"scene", "preset"}, RndScn, true},
    /* 10 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 11 */ {"FillRct", 7, 0, false, {"x", "y", "width", "height", "r", "g", "b"}, FillRct, false, TexAlpha::Kept, 1800},
    /* 12 */ {"FillCrc", 6, 0, false, {"x", "y", "radius", "r", "g", "b"}, FillCrc, false, TexAlpha::Kept, 2100},
    /* 13 */ {"AddLgt", 7, 0, false, {"x", "y", "r", "g", "b", "radius", "strength"}, AddLgt, false, TexAlpha::Kept, 140},
    /* 14 */ {"StmpAdd", 5, STEP2, false, {"x", "y", "step", "zoom", "angle"}, StmpAdd, false, TexAlpha::Kept, 940},
    /* 15 */ {"TxtOut", 3, 0, true, {"x", "y", "advance"}, TxtOutOperator, false, TexAlpha::Kept, 660000},
    /* 16 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 17 */ {"FillFld", 6, 0, false, {"x", "y", "r", "g", "b", "tolerance"}, FillFld, false, TexAlpha::Kept, 30000},
    /* 18 */ {"AddNse", 1, 0, false, {"strength"}, AddNse, false, TexAlpha::Kept, 240},
    /* 19 */ {"DotSin", 2, 0, false, {"count", "grey"}, DotSin, false, TexAlpha::Kept, 320000},
    /* 20 */ {"SinWav", 4, 0, false, {"ampX", "freqX", "ampY", "freqY"}, SinWav, false, TexAlpha::Kept, 210},
    /* 21 */ {"TwlDst", 5, 0, false, {"x", "y", "baseTurn", "extraTurn", "radius"}, TwlDst, false, TexAlpha::Kept, 48},
    /* 22 */ {"LensDst", 4, 0, false, {"x", "y", "strength", "radius"}, LensDst, false, TexAlpha::Kept, 220},
    /* 23 */ {"BlurUp", 2, 0, false, {"passes", "bias"}, BlurUp, false, TexAlpha::Kept, 690},
    /* 24 */ {"BlurHor", 2, 0, false, {"passes", "bias"}, BlurHor, false, TexAlpha::Kept, 690},
    /* 25 */ {"BlurZm", 2, 0, false, {"passes", "zoom"}, BlurZm, false, TexAlpha::Kept, 200},
    /* 26 */ {"ShrpFlt", 0, 0, false, {}, ShrpFlt, false, TexAlpha::Kept, 140},
    /* 27 */ {"ChnDsp", 4, 0, false, {"shiftB", "shiftG", "shiftR", "colour"}, ChnDsp, false, TexAlpha::Kept, 180},
    /* 28 */ {"ChnZm", 4, 0, false, {"zoomB", "zoomG", "zoomR", "colour"}, ChnZm, false, TexAlpha::Kept, 54},
    /* 29 */ {"DspMap", 3, STEP0, false, {"step", "amountX", "amountY"}, DspMap, false, TexAlpha::Kept, 150},
    /* 30 */ {"DspMapOfs", 5, STEP0, false, {"step", "amountX", "offsetX", "amountY", "offsetY"}, DspMapOfs, false, TexAlpha::Kept, 165},
    /* 31 */ {"RankFlt", 0, 0, false, {}, RankFlt, false, TexAlpha::Kept, 7.4},
    /* 32 */ {"MaxFlt", 0, 0, false, {}, MaxFlt, false, TexAlpha::Kept, 210},
    /* 33 */ {"MinFlt", 0, 0, false, {}, MinFlt, false, TexAlpha::Kept, 140},
    /* 34 */ {"EdgeVer", 0, 0, false, {}, EdgeVer, false, TexAlpha::Kept, 220},
    /* 35 */ {"EdgeMag", 0, 0, false, {}, EdgeMag, false, TexAlpha::Kept, 100},
    /* 36 */ {"RotZm", 6, 0, false, {"x", "y", "angle", "zoom", "scaleX", "scaleY"}, RotZm, false, TexAlpha::Kept, 170},
    /* 37 */ {"ShfMir", 3, 0, false, {"shiftX", "shiftY", "mirror"}, ShfMir, false, TexAlpha::Kept, 740},
    /* 38 */ {"RotRep", 4, 0, false, {"shiftX", "shiftY", "angleStep", "combine"}, RotRep, false, TexAlpha::Kept, 11},
    /* 39 */ {"TileRep", 1, 0, false, {"repeatsMinus1"}, TileRep, false, TexAlpha::Kept, 290},
    /* 40 */ {"MixStp", 5, STEP01, false, {"stepA", "stepB", "weightA", "weightB", "mode"}, MixStp, true, TexAlpha::Kept, 650},
    /* 41 */ {"SeamFix", 2, 0, false, {"band", "direction"}, SeamFix, false, TexAlpha::Kept, 490},
    /* 42 */ {"ClrAll", 0, 0, false, {}, ClrAll, true, TexAlpha::Written, 7100},
    /* 43 */ {"ClrRgb", 0, 0, false, {}, ClrRgb, true, TexAlpha::Kept, 2900},
    /* 44 */ {"AlpFrmB", 0, 0, false, {}, AlpFrmB, false, TexAlpha::FromColour, 4600},
    /* 45 */ {"InvAlp", 0, 0, false, {}, InvAlp, false, TexAlpha::Kept, 3400},
    /* 46 */ {"SetAlp", 0, 0, false, {}, SetAlp, false, TexAlpha::Written, 5100},
    /* 47 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 48 */ {"InvRgb", 0, 0, false, {}, InvRgb, false, TexAlpha::Kept, 1700},
    /* 49 */ {"SclRgb", 3, 0, false, {"gainR", "gainG", "gainB"}, SclRgb, false, TexAlpha::Kept, 1300},
    /* 50 */ {"HueBrt", 3, 0, false, {"hue", "brightness", "gain"}, HueBrt, false, TexAlpha::Kept, 1300},
    /* 51 */ {"SinRgb", 4, 0, false, {"freqR", "freqG", "freqB", "scale"}, SinRgb, false, TexAlpha::Kept, 1300},
    /* 52 */ {nullptr, 7, 0, false, {}, nullptr},
    /* 53 */ {nullptr, 7, 0, false, {}, nullptr},
    /* 54 */ {nullptr, 7, 0, false, {}, nullptr},
    /* 55 */ {nullptr, 7, 0, false, {}, nullptr},
    /* 56 */ {nullptr, 1, 0, false, {}, nullptr},
    /* 57 */ {nullptr, 1, 0, false, {}, nullptr},
    /* 58 */ {nullptr, 1, 0, false, {}, nullptr},
    /* 59 */ {nullptr, 0, 0, false, {}, nullptr},
    /* 60 */ {nullptr, 0, 0, false, {}, nullptr},
    /* 61 */ {nullptr, 0, 0, false, {}, nullptr},
};

namespace {

// A named row names each of its operands and no more; step operands lie among them; only the row
// of TEX_OP_TXTOUT carries a text; TEX_OP_TXTOUT, TEX_OP_FILLRCT and TEX_OP_RNDSCN are the rows their
// names say.
constexpr bool rowsAgree() {
    // Each row has at most 7 operands and no step bit at or above its operandCount; e.g. DspMap
    // has 3 operands and mask 1, and 1 >> 3 is 0, so it passes, while mask 8 with 3 operands would
    // leave 1 and fail.
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const TexOpInfo& row = TEX_OPS[op];
        if (row.operandCount > TEX_MAX_OPERANDS || row.stepOperands >> row.operandCount) return false;
        // The text flag must be set on row 15 and clear on every other row.
        if (row.text != (op == TEX_OP_TXTOUT)) return false;
        // Checked only for named rows: operands 0 to operandCount-1 must have names and the rest
        // must be null. Unnamed rows 52 to 58 have counts but no names, and this skips them.
        for (int i = 0; i < TEX_MAX_OPERANDS && row.name; ++i)
            if ((row.operands[i] != nullptr) != (i < row.operandCount)) return false;
    }
    // Ties the three opcode constants to their rows, so moving a row without its constant stops
    // the build. string_view is used because its comparison works in a constant expression.
    return std::string_view(TEX_OPS[TEX_OP_TXTOUT].name) == "TxtOut" &&
           std::string_view(TEX_OPS[TEX_OP_FILLRCT].name) == "FillRct" &&
           std::string_view(TEX_OPS[TEX_OP_RNDSCN].name) == "RndScn";
}
// Runs at compile time: any row that breaks these rules stops the build.
static_assert(rowsAgree());

}  // namespace

int texOpcodeByName(const char* name) {
    // Unnamed rows are skipped. "TexNop" names rows 10, 16 and 47, and the search reaches 10
    // first, so it gives 10; a name with no row gives -1.
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op)
        if (TEX_OPS[op].name && !std::strcmp(TEX_OPS[op].name, name)) return op;
    return -1;
}

// The opcode must lie in 0..61, since TEX_OPS is indexed directly. An unnamed row ends the loop at
// once. In a named row every counted operand has a name, so the string_view is never built from
// null. The three blurs BlurUp, BlurHor and BlurZm give 0; every other row gives -1.
int texPassOperand(int opcode) {
    for (int i = 0; i < TEX_OPS[opcode].operandCount && TEX_OPS[opcode].name; ++i)
        if (std::string_view(TEX_OPS[opcode].operands[i]) == "passes") return i;
    return -1;
}

// True only for the first row of a name: for TexNop, 10 gives true while 16 and 47 give false;
// unnamed rows give false.
bool texOpOwnsName(int opcode) { return TEX_OPS[opcode].name && texOpcodeByName(TEX_OPS[opcode].name) == opcode; }
