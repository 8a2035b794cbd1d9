#include "content/showlang/show_reference.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "content/showlang/show_reference_notes.h"

namespace showlang {

namespace {

struct Entry {
    std::string name;
    std::string text;
};

struct Section {
    const char* title;
    const char* intro;
    std::vector<Entry> entries;
};

const SettingNote* noteOf(const EntryNote& entry, const char* setting, const SettingNote* common) {
    for (const SettingNote& s : entry.settings)
        if (s.name && !std::strcmp(s.name, setting)) return &s;
    for (const SettingNote* s = common; s && s->name; ++s)
        if (!std::strcmp(s->name, setting)) return s;
    return nullptr;
}

void addSetting(std::string& text, const char* setting, const SettingNote* note) {
    text += std::string("- `") + setting + "`";
    if (note) text += std::string(" (") + note->range + "): " + note->meaning;
    text += "\n";
}

std::string heading(const char* name, const std::string& what, const char* effect) {
    return std::string("### ") + name + "\n\n" + what + ". " + effect + ".\n";
}

Section textureSection() {
    Section s{"Texture operators",
              "Operands are bytes 0-255. Positions and lengths are in texture space: 0-255 spans the whole side "
              "whatever the texture's size (256 is the side), except where a setting says pixels. Row 0 is the "
              "texture's first row. Each instruction makes a new step from the previous one, but the first starts "
              "from what earlier programs left in memory, not from a cleared bitmap: begin with `ClrAll` (or an "
              "operator that writes the colour of every pixel, which keeps the leftover alpha). `op0`, `op16`, `op47` "
              "and `op52` ... `op61` have no operator and only copy the previous step.",
              {}};
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const TexOpInfo& row = TEX_OPS[op];
        if (!texOpOwnsName(op)) continue;
        const EntryNote& note = TEX_OP_NOTES[op];
        std::string text = heading(row.name, "Texture operator " + std::to_string(op), note.effect);
        if (row.operandCount || row.text) text += "\n";
        for (int i = 0; i < row.operandCount; ++i)
            addSetting(text, row.operands[i], noteOf(note, row.operands[i], TEX_OPERAND_NOTES));
        if (row.text)
            text += "- `text` (\"...\", at most 35 characters): A-Z, 0-9 and `!?.,` are drawn (the built-in font draws "
                    "the capitals as small letters); a space or any other character, lowercase included, draws nothing "
                    "and advances\n";
        s.entries.push_back({row.name, text});
    }
    return s;
}

Section modifierSection() {
    Section s{"Modifier kinds",
              "Modifiers work on each grid point in the shape's own space, before the object's position is added: "
              "z is the long or polar axis of tubes, ellipsoids and domes, a plane lies in x-y. Kinds 0-57 read "
              "their parameters as lengths (written in `w`); the animators and the kinds after them read stored "
              "integers (written in `u`). `centre=X,Y,Z` sets the three centre parameters, `p=A,B,C,D,E` all five. "
              "Animators change the parameters of every later entry of the list: a parameter moves only when both "
              "an `AnimSpeed` and an amplitude entry (`AnimSine`, `AnimAbsSine` or `AnimSaw`) come before it. "
              "Kinds 68-255 (`Kind68` ...) do nothing.",
              {}};
    for (int k = 0; k < MODIFIER_KIND_COUNT; ++k) {
        const ModifierKindInfo& row = MODIFIER_KINDS[k];
        const EntryNote& note = MODIFIER_NOTES[k];
        std::string text = heading(row.name, "Modifier kind " + std::to_string(k), note.effect) + "\n";
        std::string ignored;
        for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) {
            if ((row.usedParams >> i) & 1)
                addSetting(text, row.params[i], noteOf(note, row.params[i], MODIFIER_PARAM_NOTES));
            else
                ignored += std::string(ignored.empty() ? "" : ", ") + "`" + row.params[i] + "`";
        }
        if (!ignored.empty()) text += "- ignored: " + ignored + "\n";
        s.entries.push_back({row.name, text});
    }
    return s;
}

const char* shapeKindName(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Mesh: return "mesh";
    case ShapeKind::Light: return "light";
    case ShapeKind::Command: return "command";
    case ShapeKind::None: break;
    }
    return "none";
}

Section shapeSection() {
    Section s{"Shapes",
              "An object's shape, written by name. Sizes and positions are lengths (`w` or `u`); `grid=UxV` is "
              "columns x rows; texture u runs along the columns and v along the rows, `repeat` times. Command "
              "shapes keep their parameters in `pos` and `size`. Other codes are written by number and draw "
              "nothing.",
              {}};
    for (int code = 0; code < SHAPE_TRAIT_COUNT; ++code) {
        const ShapeTraits& row = SHAPE_TRAITS[code];
        if (!row.name) continue;
        const EntryNote& note = SHAPE_NOTES[code];
        std::string text =
            heading(row.name, std::string("Shape ") + std::to_string(code) + ", " + shapeKindName(row.kind), note.effect);
        bool first = true;
        for (const SettingNote& setting : note.settings) {
            if (!setting.name) continue;
            if (first) text += "\n";
            first = false;
            addSetting(text, setting.name, &setting);
        }
        s.entries.push_back({row.name, text});
    }
    return s;
}

Section commandSection() {
    Section s{"Timeline commands",
              "Commands of an `at` block. A command marked with a duration takes `for DURATION`. Operands are "
              "named or given in order; any stored operand byte can also be set as `op1=` ... `op6=`.",
              {}};
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code) {
        const CommandInfo& row = COMMANDS[code];
        const EntryNote& note = COMMAND_NOTES[code];
        std::string what = "Timeline command " + std::to_string(code);
        if (row.usesDuration) what += ", with a duration";
        std::string text = heading(row.name, what, note.effect);
        if (row.operandCount) text += "\n";
        for (int i = 0; i < row.operandCount; ++i)
            addSetting(text, row.operands[i], noteOf(note, row.operands[i], COMMAND_OPERAND_NOTES));
        s.entries.push_back({row.name, text});
    }
    return s;
}

Section modeSection(const char* title, const char* intro, const char* label, const NameTable& names,
                    const EntryNote* notes) {
    Section s{title, intro, {}};
    for (int value = 0; value < names.count; ++value)
        s.entries.push_back({names.names[value],
                             heading(names.names[value], std::string(label) + " " + std::to_string(value),
                                     notes[value].effect)});
    return s;
}

std::vector<Section> sections() {
    std::vector<Section> all;
    all.push_back(textureSection());
    all.push_back(modifierSection());
    all.push_back(shapeSection());
    all.push_back(commandSection());
    all.push_back(modeSection("Blend modes", "An object's `blend=`.", "Blend", BLEND_NAMES, BLEND_NOTES));
    all.push_back(modeSection("Normal modes",
                              "An object's `normals=` and `SetNorm normMode=`: how normals are made and which faces "
                              "are culled.",
                              "Normal mode", NORMAL_NAMES, NORMAL_NOTES));
    all.push_back(modeSection("Texture stage operations", "A material's `stage1=OP,TEXTURE` and `stage2=OP,TEXTURE`.",
                              "Stage operation", STAGE_OP_NAMES, STAGE_OP_NOTES));
    all.push_back(modeSection("Texture modes", "A texture program's `mode=`.", "Texture mode", SLOT_MODE_NAMES,
                              SLOT_MODE_NOTES));
    return all;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}


}  // namespace

std::string referenceText() {
    std::string out =
        "# Show language reference\n\n"
        "Generated by `showc reference` from the tables the engine and the compiler use; do not edit (run "
        "`scripts/reference.sh` to regenerate). Units (`w`, `u`, bars and beats, colours) are explained in "
        "[the show language](show-language.md#units). `showc reference NAME` prints one entry.\n";
    for (const Section& s : sections()) {
        out += std::string("\n## ") + s.title + "\n\n" + s.intro + "\n";
        for (const Entry& e : s.entries) out += "\n" + e.text;
    }
    return out;
}

std::string referenceEntry(const std::string& name) {
    const std::string wanted = lower(name);
    std::string out;
    for (const Section& s : sections())
        for (const Entry& e : s.entries)
            if (lower(e.name) == wanted) out += (out.empty() ? "" : "\n") + e.text;
    return out;
}

std::vector<std::string> referenceNames() {
    std::vector<std::string> names;
    for (const Section& s : sections())
        for (const Entry& e : s.entries) names.push_back(e.name);
    return names;
}

namespace {

bool sameName(const char* a, const char* b) { return (!a && !b) || (a && b && !std::strcmp(a, b)); }

// A row's settings against its notes: each setting has a note, each own note names a setting.
void checkSettings(std::vector<std::string>& gaps, const std::string& where, const EntryNote& note,
                   const char* const* settings, int count, const SettingNote* common) {
    for (int i = 0; i < count; ++i)
        if (!noteOf(note, settings[i], common)) gaps.push_back(where + ": no note for setting " + settings[i]);
    for (const SettingNote& s : note.settings) {
        if (!s.name) continue;
        bool named = false;
        for (int i = 0; i < count; ++i) named = named || !std::strcmp(settings[i], s.name);
        if (!named) gaps.push_back(where + ": note for " + s.name + ", which the engine does not name");
    }
}

void checkRow(std::vector<std::string>& gaps, const std::string& where, const char* engineName, const EntryNote& note) {
    if (!sameName(engineName, note.name))
        gaps.push_back(where + ": the engine names it " + (engineName ? engineName : "nothing") + ", the note " +
                       (note.name ? note.name : "nothing"));
    if (!note.effect || !*note.effect) gaps.push_back(where + ": no effect");
}

void checkModes(std::vector<std::string>& gaps, const char* what, const NameTable& names, const EntryNote* notes,
                int noteCount) {
    if (names.count != noteCount) gaps.push_back(std::string(what) + ": the engine and the notes differ in count");
    for (int v = 0; v < std::min(names.count, noteCount); ++v)
        checkRow(gaps, std::string(what) + " " + std::to_string(v), names.names[v], notes[v]);
}

}  // namespace

std::vector<std::string> referenceGaps() {
    std::vector<std::string> gaps;
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const std::string where = "texture opcode " + std::to_string(op);
        checkRow(gaps, where, TEX_OPS[op].name, TEX_OP_NOTES[op]);
        checkSettings(gaps, where, TEX_OP_NOTES[op], TEX_OPS[op].operands, TEX_OPS[op].name ? TEX_OPS[op].operandCount : 0,
                      TEX_OPERAND_NOTES);
    }
    for (int k = 0; k < MODIFIER_KIND_COUNT; ++k) {
        const std::string where = "modifier kind " + std::to_string(k);
        const ModifierKindInfo& row = MODIFIER_KINDS[k];
        checkRow(gaps, where, row.name, MODIFIER_NOTES[k]);
        const char* used[MODIFIER_PARAM_COUNT];
        int count = 0;
        for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i)
            if ((row.usedParams >> i) & 1) used[count++] = row.params[i];
        checkSettings(gaps, where, MODIFIER_NOTES[k], used, count, MODIFIER_PARAM_NOTES);
    }
    for (int code = 0; code < SHAPE_TRAIT_COUNT; ++code)
        checkRow(gaps, "shape " + std::to_string(code), SHAPE_TRAITS[code].name, SHAPE_NOTES[code]);
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code) {
        const std::string where = "command " + std::to_string(code);
        checkRow(gaps, where, COMMANDS[code].name, COMMAND_NOTES[code]);
        checkSettings(gaps, where, COMMAND_NOTES[code], COMMANDS[code].operands, COMMANDS[code].operandCount,
                      COMMAND_OPERAND_NOTES);
    }
    checkModes(gaps, "blend", BLEND_NAMES, BLEND_NOTES, 7);
    checkModes(gaps, "normal mode", NORMAL_NAMES, NORMAL_NOTES, 6);
    checkModes(gaps, "stage operation", STAGE_OP_NAMES, STAGE_OP_NOTES, 12);
    checkModes(gaps, "texture mode", SLOT_MODE_NAMES, SLOT_MODE_NOTES, 3);
    return gaps;
}

}  // namespace showlang
