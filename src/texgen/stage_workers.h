// The start-up stage on several threads. A program's bitmaps depend on its own bytes, the operand
// registers the programs before it left (known from the table: texgen/program_inputs.h), the font,
// the scenes it captures and what earlier programs left in the step history. Its result, the bitmap
// its slot gets, depends on the last only when the table says so: then the whole stage runs on the
// calling thread. Otherwise the programs run on worker threads, each with a step history and a
// scratch buffer of its own, except those the calling thread runs itself: the scene captures, which
// draw with the device and sample the slots before theirs, and the last program, whose steps and
// registers the stage leaves behind. A worker's history is packed (only the steps a later
// instruction reads keep their bitmaps, texgen/step_slots.h) and sheds the pages of a larger program
// before; with the workers' blocks, what their threads freed goes back to the system at the end.
#pragma once
#include <cstddef>
#include <cstdint>

// Runs every program of a validated table as runTexturePrograms does, on `workers` worker threads
// (joined before it returns) besides the calling thread, which creates and fills the slots in slot
// order, calling texProgressHook after each. Afterwards the step history holds the last program's
// steps and the registers are as it left them, as after runTexturePrograms; beyond its bitmaps lies
// what the calling thread's programs left, the workers' having gone with their blocks. Worker
// blocks or threads that cannot be had leave the work to the calling thread. False when the table
// is shorter than its fixed tail, or texStageStopped().
bool runTextureProgramsOnWorkers(const uint8_t* table, size_t size, int workers);
