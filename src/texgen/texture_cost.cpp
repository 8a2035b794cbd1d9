/*
 * Estimates how long the texture stage takes by walking the programs that run with a
 * TexStreamWalker and adding up, for each instruction, the step copy plus its operator's work
 * times its passes.
 */
#include "texgen/texture_cost.h"

#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"

double texStepSeconds(uint8_t opcode, int side, const uint8_t* operands, uint32_t operandCount) {
    const double megapixels = static_cast<double>(side) * side / 1e6;
    double seconds = megapixels / TEX_STEP_COPY_MPX_PER_SECOND;
    // Any step pays the copy: side 1024 is 1.048576 megapixels, about 0.00052 s at 2000. An opcode
    // without a positive rate costs only that.
    if (opcode >= TEX_OPCODE_COUNT || TEX_OPS[opcode].mpxPerSecond <= 0) return seconds;
    const int passOperand = texPassOperand(opcode);
    // No pass operand means one pass; a pass operand past the instruction's operands counts as
    // zero passes.
    const double passes = passOperand < 0 ? 1.0
                          : static_cast<uint32_t>(passOperand) < operandCount ? operands[passOperand]
                                                                               : 0.0;
    return seconds + megapixels * passes / TEX_OPS[opcode].mpxPerSecond;
}

double texStageSeconds(const uint8_t* data, size_t size) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table)) return 0;
    TexStreamWalker walk(table.stream, table.streamSize, table.opArgCount);
    TexProgramHeader header;
    TexInstructionView ins;
    double seconds = 0;
    // The walk stops at the first read that fails, so an invalid stream yields the sum so far.
    for (uint32_t program = 0; program < table.programsRun() && walk.readHeader(header); ++program)
        for (uint32_t i = 0; i < header.instructions() && walk.readInstruction(ins); ++i)
            seconds += texStepSeconds(ins.opcode, texSideOf(header.sizeCode), ins.operands, ins.operandCount);
    return seconds;
}
