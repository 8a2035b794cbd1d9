#include "texgen/opcode_table.h"

#include <cstring>
#include <string_view>

#include "texgen/tex_operators.h"

namespace {

void TxtOutOperator(uint8_t* bitmap, const int32_t* a) { TxtOut(bitmap, a[0], a[1], a[2], texgen.opText); }

constexpr uint8_t STEP0 = 1, STEP01 = 3, STEP2 = 4;

}  // namespace

// Operand counts 7, 7, 7, 7, 1, 1, 1 of opcodes 52-58 are stored by every show, though no operator
// reads them: a program using those opcodes still skips that many bytes.
constexpr TexOpInfo TEX_OPS[TEX_OPCODE_COUNT] = {
    /* 0 */ {nullptr, 0, 0, false, {}, nullptr},
    /* 1 */ {"ConeMin", 4, 0, false, {"phaseStep", "amplitude", "slope", "countTimes8"}, ConeMin, true},
    /* 2 */ {"SinPls", 4, 0, false, {"freqX", "phaseX", "freqY", "phaseY"}, SinPls, true},
    /* 3 */ {"ChkBrd", 2, 0, false, {"cellWidth", "cellHeight"}, ChkBrd, true},
    /* 4 */ {"Mandel", 4, 0, false, {"originX", "extentX", "originY", "extentY"}, Mandel, true},
    /* 5 */ {"JulSet", 2, 0, false, {"cReal", "cImag"}, JulSet, true},
    /* 6 */ {"IfsFrn", 7, 0, false, {"variant", "thousands", "c0", "c1", "c2", "c3", "c4"}, IfsFrn, true},
    /* 7 */ {"CldNse", 3, 0, false, {"spread", "seed", "topOctave"}, CldNse, true},
    /* 8 */ {"GrdVer", 6, 0, false, {"lastR", "lastG", "lastB", "firstR", "firstG", "firstB"}, GrdVer, true},
    /* 9 */ {"RndScn", 2, 0, false, {"scene", "preset"}, RndScn, true},
    /* 10 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 11 */ {"FillRct", 7, 0, false, {"x", "y", "width", "height", "r", "g", "b"}, FillRct},
    /* 12 */ {"FillCrc", 6, 0, false, {"x", "y", "radius", "r", "g", "b"}, FillCrc},
    /* 13 */ {"AddLgt", 7, 0, false, {"x", "y", "r", "g", "b", "radius", "strength"}, AddLgt},
    /* 14 */ {"StmpAdd", 5, STEP2, false, {"x", "y", "step", "zoom", "angle"}, StmpAdd},
    /* 15 */ {"TxtOut", 3, 0, true, {"x", "y", "advance"}, TxtOutOperator},
    /* 16 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 17 */ {"FillFld", 6, 0, false, {"x", "y", "r", "g", "b", "tolerance"}, FillFld},
    /* 18 */ {"AddNse", 1, 0, false, {"strength"}, AddNse},
    /* 19 */ {"DotSin", 2, 0, false, {"count", "grey"}, DotSin},
    /* 20 */ {"SinWav", 4, 0, false, {"ampX", "freqX", "ampY", "freqY"}, SinWav},
    /* 21 */ {"TwlDst", 5, 0, false, {"x", "y", "baseTurn", "extraTurn", "radius"}, TwlDst},
    /* 22 */ {"LensDst", 4, 0, false, {"x", "y", "strength", "radius"}, LensDst},
    /* 23 */ {"BlurUp", 2, 0, false, {"passes", "bias"}, BlurUp},
    /* 24 */ {"BlurHor", 2, 0, false, {"passes", "bias"}, BlurHor},
    /* 25 */ {"BlurZm", 2, 0, false, {"passes", "zoom"}, BlurZm},
    /* 26 */ {"ShrpFlt", 0, 0, false, {}, ShrpFlt},
    /* 27 */ {"ChnDsp", 4, 0, false, {"shiftB", "shiftG", "shiftR", "colour"}, ChnDsp},
    /* 28 */ {"ChnZm", 4, 0, false, {"zoomB", "zoomG", "zoomR", "colour"}, ChnZm},
    /* 29 */ {"DspMap", 3, STEP0, false, {"step", "amountX", "amountY"}, DspMap},
    /* 30 */ {"DspMapOfs", 5, STEP0, false, {"step", "amountX", "offsetX", "amountY", "offsetY"}, DspMapOfs},
    /* 31 */ {"RankFlt", 0, 0, false, {}, RankFlt},
    /* 32 */ {"MaxFlt", 0, 0, false, {}, MaxFlt},
    /* 33 */ {"MinFlt", 0, 0, false, {}, MinFlt},
    /* 34 */ {"EdgeVer", 0, 0, false, {}, EdgeVer},
    /* 35 */ {"EdgeMag", 0, 0, false, {}, EdgeMag},
    /* 36 */ {"RotZm", 6, 0, false, {"x", "y", "angle", "zoom", "scaleX", "scaleY"}, RotZm},
    /* 37 */ {"ShfMir", 3, 0, false, {"shiftX", "shiftY", "mirror"}, ShfMir},
    /* 38 */ {"RotRep", 4, 0, false, {"shiftX", "shiftY", "angleStep", "combine"}, RotRep},
    /* 39 */ {"TileRep", 1, 0, false, {"repeatsMinus1"}, TileRep},
    /* 40 */ {"MixStp", 5, STEP01, false, {"stepA", "stepB", "weightA", "weightB", "mode"}, MixStp, true},
    /* 41 */ {"SeamFix", 2, 0, false, {"band", "direction"}, SeamFix},
    /* 42 */ {"ClrAll", 0, 0, false, {}, ClrAll, true, TexAlpha::Written},
    /* 43 */ {"ClrRgb", 0, 0, false, {}, ClrRgb, true},
    /* 44 */ {"AlpFrmB", 0, 0, false, {}, AlpFrmB, false, TexAlpha::FromColour},
    /* 45 */ {"InvAlp", 0, 0, false, {}, InvAlp},
    /* 46 */ {"SetAlp", 0, 0, false, {}, SetAlp, false, TexAlpha::Written},
    /* 47 */ {"TexNop", 0, 0, false, {}, nullptr},
    /* 48 */ {"InvRgb", 0, 0, false, {}, InvRgb},
    /* 49 */ {"SclRgb", 3, 0, false, {"gainR", "gainG", "gainB"}, SclRgb},
    /* 50 */ {"HueBrt", 3, 0, false, {"hue", "brightness", "gain"}, HueBrt},
    /* 51 */ {"SinRgb", 4, 0, false, {"freqR", "freqG", "freqB", "scale"}, SinRgb},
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
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const TexOpInfo& row = TEX_OPS[op];
        if (row.operandCount > TEX_MAX_OPERANDS || row.stepOperands >> row.operandCount) return false;
        if (row.text != (op == TEX_OP_TXTOUT)) return false;
        for (int i = 0; i < TEX_MAX_OPERANDS && row.name; ++i)
            if ((row.operands[i] != nullptr) != (i < row.operandCount)) return false;
    }
    return std::string_view(TEX_OPS[TEX_OP_TXTOUT].name) == "TxtOut" &&
           std::string_view(TEX_OPS[TEX_OP_FILLRCT].name) == "FillRct" &&
           std::string_view(TEX_OPS[TEX_OP_RNDSCN].name) == "RndScn";
}
static_assert(rowsAgree());

}  // namespace

int texOpcodeByName(const char* name) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op)
        if (TEX_OPS[op].name && !std::strcmp(TEX_OPS[op].name, name)) return op;
    return -1;
}

bool texOpOwnsName(int opcode) { return TEX_OPS[opcode].name && texOpcodeByName(TEX_OPS[opcode].name) == opcode; }
