// What a show holds and which of the engine's features it uses: the author's checklist.
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "content/showlang/show_compiler.h"
#include "content/showlang/show_names.h"
#include "mesh/modifier_kinds.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"

namespace showlang {

namespace {

// One feature family: every code that has a name, and which of them the show uses.
void usage(std::ostringstream& out, const char* family, const std::set<int>& used, int count,
           const char* (*name)(int)) {
    // Each name is added with a leading space, so an empty string means no code fell in that
    // group, and the summary then prints none.
    std::string yes, no;
    // Only named codes are counted, so the gaps in a table stay out of both totals.
    int total = 0, usedCount = 0;
    for (int code = 0; code < count; ++code) {
        const char* n = name(code);
        // A used code without a name is dropped here and shows in neither list nor count.
        if (!n) continue;
        ++total;
        // Only blend and normal names containing no digit get their code appended, so a name X at
        // code 2 prints as X(2); other families print the name alone.
        std::string item = std::string(n) + (std::string(n).find_first_of("0123456789") == std::string::npos &&
                                                      (!std::strcmp(family, "blend modes") || !std::strcmp(family, "normal modes"))
                                                  ? "(" + std::to_string(code) + ")"
                                                  : "");
        if (used.count(code)) {
            ++usedCount;
            yes += " " + item;
        } else {
            no += " " + item;
        }
    }
    // For example, 3 of 7 named codes used prints used (3/7) and unused (4/7).
    out << family << " used (" << usedCount << "/" << total << "):" << (yes.empty() ? " none" : yes) << "\n";
    out << family << " unused (" << total - usedCount << "/" << total << "):" << (no.empty() ? " none" : no) << "\n";
}

const char* shapeName(int c) { return shapeTraits(c).name; }
// Opcodes that repeat an earlier opcode's name are told apart by their number: TexNop#16.
const char* opName(int c) {
    // One string per code outlives the call, so the returned pointer stays valid while usage
    // builds the item; it is rebuilt on each call.
    static std::string names[TEX_OPCODE_COUNT];
    if (!TEX_OPS[c].name) return nullptr;
    names[c] = std::string(TEX_OPS[c].name) + (texOpOwnsName(c) ? "" : "#" + std::to_string(c));
    return names[c].c_str();
}
// Codes past the table give null, which usage skips.
const char* commandName(int c) { return c < COMMAND_CODE_COUNT ? COMMANDS[c].name : nullptr; }
const char* kindName(int c) { return c < MODIFIER_KIND_COUNT ? MODIFIER_KINDS[c].name : nullptr; }
const char* blendName(int c) { return BLEND_NAMES.name(c); }
const char* normalName(int c) { return NORMAL_NAMES.name(c); }

}  // namespace

std::string reportShow(const Show& show) {
    std::set<int> shapes, ops, commands, kinds, blends, normals;
    int objects = 0, modifiers = 0, eventsCount = 0, commandCount = 0;
    long gridPoints = 0;
    for (const Scene& s : show.scenes)
        for (const Object& o : s.objects) {
            ++objects;
            shapes.insert(o.shape);
            blends.insert(o.blend);
            normals.insert(o.normMode);
            ShapeTraits info = shapeTraits(o.shape);
            // Mesh shapes only: a segU x segV grid has (segU+1)(segV+1) points, six times that for
            // box shapes, so 8 x 4 gives 45, or 270 for a box; the long cast makes the product
            // long.
            if (info.kind == ShapeKind::Mesh) gridPoints += long(o.segU + 1) * (o.segV + 1) * (info.box ? 6 : 1);
            for (const Modifier& m : o.modifiers) {
                ++modifiers;
                kinds.insert(m.kind);
            }
        }
    for (const Event& e : show.events) {
        ++eventsCount;
        for (int i = 0; i < e.commandCount; ++i) {
            ++commandCount;
            commands.insert(e.commands[i].kind);
            // A normal mode set by a timeline command (its third operand) also counts as used,
            // beside the objects' own modes.
            if (e.commands[i].kind == CMD_SET_NORM) normals.insert(e.commands[i].ops[2]);
        }
    }
    // Kept in order of side, so the smallest side prints first, each as side x count.
    std::map<int, int> sides;
    int targets = 0, instructions = 0;
    for (const Texture& t : show.textures) {
        // Spare textures add to no side, target or instruction count.
        if (t.spare) continue;
        ++sides[t.side()];
        targets += t.slotMode == 1;
        for (const TexInstruction& ins : t.instructions) {
            ++instructions;
            ops.insert(ins.opcode);
        }
    }
    std::ostringstream out;
    out << "scenes: " << show.scenes.size() << "\n";
    out << "objects: " << objects << "\n";
    out << "modifiers: " << modifiers << "\n";
    out << "grid points: " << gridPoints << "\n";
    out << "textures: " << show.runTextureCount() << " (" << targets << " render targets, " << instructions
        << " instructions; sides";
    for (auto [side, n] : sides) out << " " << side << "x" << n;
    out << ")\n";
    out << "materials: " << show.materials.size() << "\n";
    out << "camera presets: " << show.presets.size() << "\n";
    out << "events: " << eventsCount << "\n";
    out << "commands: " << commandCount << "\n";
    usage(out, "shapes", shapes, SHAPE_TRAIT_COUNT, shapeName);
    usage(out, "texture opcodes", ops, TEX_OPCODE_COUNT, opName);
    usage(out, "timeline commands", commands, COMMAND_CODE_COUNT, commandName);
    usage(out, "modifier kinds", kinds, MODIFIER_KIND_COUNT, kindName);
    usage(out, "blend modes", blends, BLEND_NAMES.count, blendName);
    usage(out, "normal modes", normals, NORMAL_NAMES.count, normalName);
    return out.str();
}

}  // namespace showlang
