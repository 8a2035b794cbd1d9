// Leftovers are followed step by step, colour and alpha apart: step 1 starts from whatever an earlier
// program left in the step history (it is not a copy of the cleared step 0), and most programs cover
// the colour at once but keep the leftover alpha until a SetAlp, so following one flag for both would
// make nearly every program depend on the one before it.
#include "texgen/program_inputs.h"

#include "texgen/tex_operators.h"

namespace {

// Whether a step's colour and alpha may depend on leftovers.
struct Taint {
    bool colour = false;
    bool alpha = false;
    bool any() const { return colour || alpha; }
};
Taint operator|(Taint a, Taint b) { return {a.colour || b.colour, a.alpha || b.alpha}; }
constexpr Taint LEFTOVER{true, true};

// Bitmap #k as an instruction making step s reads it: an earlier step as made, the current one as
// the instruction found it, a later one as an earlier program left it.
Taint stepRead(uint32_t k, uint32_t s, Taint entry, const std::vector<Taint>& steps) {
    return k < s ? steps[k] : k == s ? entry : LEFTOVER;
}

Taint stepResult(const TexOpInfo& row, const TexInstructionView& ins, const int32_t* a, uint32_t s,
                 const std::vector<Taint>& steps, int side) {
    const Taint prev = steps[s - 1];
    const Taint entry = s == 1 ? LEFTOVER : prev;
    if (!row.handler || (ins.opcode == TEX_OP_RNDSCN && a[0] >= TEX_NO_CAPTURE_SCENE)) return entry;
    Taint named;
    for (int i = 0; i < TEX_MAX_OPERANDS; ++i) {
        if (!texStepOperand(ins.opcode, i)) continue;
        const auto k = static_cast<uint32_t>(a[i]);
        named = named | stepRead(k, s, entry, steps);
        // A step of 0 may stand for step 1 (StmpAdd stamps step max(step, 1)).
        if (k == 0) named = named | stepRead(1, s, entry, steps);
    }
    const bool covers = ins.opcode == TEX_OP_FILLRCT ? fillRctCovers(a, side) : row.coversBitmap;
    Taint out;
    // A covering step mix reads the steps it names, and the bitmap it starts from when its mode
    // mixes nothing.
    if (covers) out.colour = row.stepOperands != 0 && (entry.colour || named.colour);
    else out.colour = entry.colour || prev.colour || named.colour;
    switch (row.alpha) {
        case TexAlpha::Written: out.alpha = false; break;
        case TexAlpha::FromColour: out.alpha = entry.colour; break;
        case TexAlpha::Kept: out.alpha = entry.alpha || prev.alpha; break;
    }
    return out;
}

// The earlier steps instruction s reads through its step operands (a step of 0 may stand for step 1).
void noteStepReads(uint8_t opcode, const int32_t* a, uint32_t s, std::vector<uint32_t>& lastReader) {
    for (int i = 0; i < TEX_MAX_OPERANDS; ++i) {
        if (!texStepOperand(opcode, i)) continue;
        const auto k = static_cast<uint32_t>(a[i]);
        if (k < s) lastReader[k] = s;
        if (k == 0 && s > 1) lastReader[1] = s;
    }
}

uint8_t lowBits(uint32_t count) { return static_cast<uint8_t>((1u << count) - 1); }

// Reads one program, leaving `registers` as the interpreter would leave them after it.
TexProgramInputs readProgram(TexStreamWalker& walk, int32_t* registers) {
    TexProgramInputs in;
    walk.readHeader(in.header);
    std::copy(registers, registers + TEX_MAX_OPERANDS, in.entryRegisters);
    const int side = texSideOf(in.header.sizeCode);
    const uint32_t n = in.header.instructions();
    std::vector<Taint> steps(n + 2);
    std::vector<uint32_t> lastReader(n + 2);
    uint8_t set = 0;
    TexInstructionView ins;
    for (uint32_t s = 1; s <= n; ++s) {
        walk.readInstruction(ins);
        ins.loadRegisters(registers);
        set |= lowBits(ins.operandCount);
        const TexOpInfo& row = TEX_OPS[ins.opcode];
        // An operator reads the registers of its row's operands, whatever count the table stores.
        if (row.handler) in.registersRead |= static_cast<uint8_t>(lowBits(row.operandCount) & ~set);
        steps[s] = stepResult(row, ins, registers, s, steps, side);
        if (row.handler) noteStepReads(ins.opcode, registers, s, lastReader);
        in.stepsReadLeftovers = in.stepsReadLeftovers || steps[s].any();
        if (ins.opcode == TEX_OP_TXTOUT) in.drawsText = true;
        if (ins.opcode == TEX_OP_RNDSCN && registers[0] < TEX_NO_CAPTURE_SCENE)
            in.captures.push_back({static_cast<uint8_t>(registers[0]), static_cast<uint8_t>(registers[1])});
    }
    in.size = walk.offset() - in.header.offset;
    in.footprint = (n > 0 ? n + 2 : 1) * static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
    in.resultReadsLeftovers = in.header.slotMode == 0 && n > 0 && steps[n].any();
    in.packed = packStepSlots(lastReader);
    return in;
}

}  // namespace

std::vector<TexProgramInputs> readProgramInputs(const uint8_t* data, size_t size) {
    std::vector<TexProgramInputs> programs;
    TexProgramTable table;
    if (!splitTextureTable(data, size, table)) return programs;
    TexStreamWalker walk(table.stream, table.streamSize, table.opArgCount);
    int32_t registers[TEX_MAX_OPERANDS] = {};
    for (uint32_t p = 0; p < table.programsRun(); ++p) programs.push_back(readProgram(walk, registers));
    return programs;
}
