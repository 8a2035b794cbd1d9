// How long the texture stage will take, estimated before it runs from each step's operator, side
// and passes, with the rates in TEX_OPS (measured by bench_texgen on one core of the development
// machine) and the copy each step makes of its bitmap. Good to a factor of about two on that
// machine: enough to warn an author of a start that keeps the audience waiting.
#pragma once
#include <cstddef>
#include <cstdint>

// Megapixels a second of the copy that hands each step's bitmap to the next (bench_texgen's
// copy-forward figure, rounded down for bitmaps that are no longer in the cache).
constexpr double TEX_STEP_COPY_MPX_PER_SECOND = 2000;

// Seconds one instruction takes at bitmap side `side`: its operator's work, once per pass for an
// operator with passes (texPassOperand), and the step copy. `operands` holds `operandCount` of the
// instruction's operand bytes.
double texStepSeconds(uint8_t opcode, int side, const uint8_t* operands, uint32_t operandCount);

// Seconds the programs that run of a stored texture table take, the table validated.
double texStageSeconds(const uint8_t* table, size_t size);
