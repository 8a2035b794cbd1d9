// Which texture slots a reload paints again. The programs of the show before and after are compared
// by what each one's bitmaps depend on (texgen/program_inputs.h): its bytes, the registers it reads,
// the leftovers it reads (the bitmaps of the earlier programs that lie under its own in the step
// history), the font, and what its scene captures draw. A program whose inputs all compare equal
// paints what it painted before, and its slot is left as it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "texgen/program_inputs.h"

// One program of a show as a reload compares it.
struct ReloadProgram {
    TexProgramInputs inputs;
    // What its captures read from the live tables: the scenes drawn (objects, modifier lists), their
    // materials and the camera presets, byte for byte; and the slots those scenes sample.
    std::string captureKey;
    std::vector<uint8_t> captureSlots;
    // A capture reads what an earlier frame left (camera preset 255, a view's preset out of range)
    // or its frame writes into the tables (a modifier that writes its list): it is painted again on
    // every reload.
    bool captureUnsettled = false;
};

// The programs of a validated table, without their captures.
std::vector<ReloadProgram> readReloadPrograms(const ShowTables& tables);
// Fills in the captures from the live tables, which must hold the show as a fresh start loads it.
void readCaptureKeys(std::vector<ReloadProgram>& programs);
bool anyCaptures(const std::vector<ReloadProgram>& programs);

// Whether a program creates its slot's texture (mode 0 uploads it, mode 1 is a render target).
inline bool programPaintsSlot(const TexProgramInputs& in) { return in.header.slotMode <= 1; }

struct ReloadPlan {
    // Programs to run again, increasing; program k paints slot k. Besides the programs whose bitmap
    // can have changed, the earlier programs whose bitmaps one of them starts from (it finds them in
    // memory only if they run again first) and the final slot's program under a later capture
    // that samples it.
    std::vector<uint8_t> run;
    std::vector<uint8_t> cleared;  // slots painted before and no longer: back to their start texture
};

ReloadPlan planReload(const ShowTables& before, const std::vector<ReloadProgram>& beforePrograms,
                      const ShowTables& after, const std::vector<ReloadProgram>& afterPrograms);

// Bytes of the step history that no program before `k` writes, from here to the end of program k's
// bitmaps: zeros at process start, and nothing earlier sets them.
size_t unwrittenFrom(const std::vector<ReloadProgram>& programs, size_t k);
