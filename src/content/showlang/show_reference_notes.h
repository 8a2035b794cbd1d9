// What the language reference says about each row of the engine's name tables: a one-line effect and
// the meaning, range and unit of each setting. Each table is indexed by the same code as the engine's
// table it describes and declared here with that table's size, so a definition with a row too few or
// too many does not compile; referenceGaps() checks that the names agree and that every setting the
// engine names has a note.
#pragma once

#include "content/showlang/show_names.h"
#include "mesh/modifier_kinds.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"

namespace showlang {

struct SettingNote {
    const char* name;     // the setting's name in the language; null ends a list
    const char* range;    // accepted values, unit and coordinate space
    const char* meaning;  // what the value does
};

constexpr int NOTE_SETTINGS = 7;

struct EntryNote {
    const char* name;    // the engine table's name for the same code (null where it has none)
    const char* effect;  // one line
    // Notes of this entry's own settings; a setting without one here takes the table's common note.
    SettingNote settings[NOTE_SETTINGS];
};

extern const EntryNote TEX_OP_NOTES[TEX_OPCODE_COUNT];
extern const SettingNote TEX_OPERAND_NOTES[];  // common operand notes, by name
extern const EntryNote MODIFIER_NOTES[MODIFIER_KIND_COUNT];
extern const SettingNote MODIFIER_PARAM_NOTES[];
extern const EntryNote SHAPE_NOTES[SHAPE_TRAIT_COUNT];
extern const EntryNote COMMAND_NOTES[COMMAND_CODE_COUNT];
extern const SettingNote COMMAND_OPERAND_NOTES[];
extern const EntryNote BLEND_NOTES[7];
extern const EntryNote NORMAL_NOTES[6];
extern const EntryNote STAGE_OP_NOTES[12];
extern const EntryNote SLOT_MODE_NOTES[3];

}  // namespace showlang
