// What a texture program's bitmaps depend on besides its own bytes, found by walking a stored table
// without running it: the operand registers it reads before it sets them (earlier programs left
// them), the step-history memory its steps start from (what earlier programs left there), the
// glyph font and the scenes it captures. A program whose inputs are all unchanged paints the same
// bitmaps again, so a reload can leave its slot as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "texgen/opcode_table.h"
#include "texgen/step_slots.h"
#include "texgen/texture_programs.h"

struct TexCapture {
    uint8_t scene;   // 0-63
    uint8_t preset;  // camera preset 0-255
};

struct TexProgramInputs {
    TexProgramHeader header;  // header.offset: where the program starts in the stream
    size_t size = 0;          // bytes of the program, header included
    // Bytes of the step history the program writes, from its start: bitmaps #0 .. #n+1 (#0 only
    // without instructions). Every byte of it is written, so what lies there afterwards depends on
    // this program alone (and on whatever it read).
    size_t footprint = 0;
    // Where its steps lie in a packed history, and how many bitmaps that takes (texgen/step_slots.h).
    StepSlots packed;
    // The uploaded bitmap may depend on what earlier programs left in the step history (never for a
    // program that is not uploaded); some bitmap of the program may (its footprint then does).
    bool resultReadsLeftovers = false;
    bool stepsReadLeftovers = false;
    uint8_t registersRead = 0;                         // bit r: register r is read before the program sets it
    int32_t entryRegisters[TEX_MAX_OPERANDS] = {};     // the registers as the program finds them
    bool drawsText = false;                            // TxtOut: reads the glyph font
    std::vector<TexCapture> captures;                  // RndScn of a scene below TEX_NO_CAPTURE_SCENE, in order
};

// One entry per program the stage runs (TexProgramTable::programsRun), in order, the registers
// starting at zero as at process start. The table must have passed validateTexturePrograms.
std::vector<TexProgramInputs> readProgramInputs(const uint8_t* table, size_t size);
