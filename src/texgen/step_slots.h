// A program's steps packed into as few bitmaps of the step history as its reads allow. An
// instruction reads its prev (the bitmap just before its own in memory), its own bitmap, and the
// earlier steps its step operands name; a step nothing reads any more gives its place to a later
// one. Step s + 1 starts as a copy of step s in the place the plan gives it, with another copy just
// before it as its prev when step s lies elsewhere. Later steps and step 1's start read whatever the
// places hold, as the linear history reads what earlier programs left there, so only a program whose
// result reads no leftovers paints the same result packed.
#pragma once
#include <cstdint>
#include <vector>

struct StepSlots {
    // Per step 0..n+1 (just step 0 for a program without instructions): its bitmap's place, in
    // bitmaps from the start of the step history.
    std::vector<uint8_t> place;
    uint32_t bitmaps = 1;  // bitmaps of history the plan needs: its highest place + 1
};

// The plan for a program of `lastReader.size() - 2` instructions (n), where lastReader[t] is the
// last step whose instruction reads step t through a step operand (0: none; only t < reader
// counts). Step 0 is at place 0 and step 1 at place 1; no plan needs more than the n + 2 bitmaps of
// the linear history (reads that would scatter the places badly get that history), and a step
// moves only when the next place is taken or past the plan's size.
StepSlots packStepSlots(const std::vector<uint32_t>& lastReader);
