// The limits of the stored formats that the parser cannot see line by line, and warnings about
// shows that are legal but surely not what the author meant.
#include "content/showlang/show_check.h"

#include <map>
#include <set>

#include "content/showlang/show_names.h"
#include "content/showlang/show_warnings.h"
#include "content/tempo.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/paths.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace showlang {

namespace {


// Walks one show once and adds to the shared Diagnostics. Errors never stop the walk, so one pass
// reports every problem. The object and material checks fill usedSlots_ as they go, which is why
// run() calls warnUnpaintedSlots only after those loops.
class Checker {
public:
    Checker(const Show& show, Diagnostics& diags) : show_(show), diags_(diags) {}

    void run() {
        // Count limits come first, so their errors lead the list; the later checks still run on
        // the oversized lists.
        checkCounts();
        for (const Scene& s : show_.scenes)
            for (const Object& o : s.objects) checkObject(s, o);
        for (const Material& m : show_.materials) checkMaterial(m);
        for (size_t t = 0; t < show_.textures.size(); ++t) checkTexture(show_.textures[t]);
        for (const Event& e : show_.events) checkEvent(e);
        warnUnpaintedSlots();
        warnHiddenScenes();
        warnShow(show_, diags_);
    }

private:
    const Show& show_;
    Diagnostics& diags_;
    std::set<int> usedSlots_;  // slots read as textures by objects and materials
    // Records the first place each slot was read. insert().second is true only on a slot's first
    // use, so a later use never moves the position a warning points at.
    std::map<int, SrcPos> usedSlotWhere_;

    void useSlot(int slot, const SrcPos& where) {
        if (usedSlots_.insert(slot).second) usedSlotWhere_[slot] = where;
    }

    void checkCounts() {
        // The scene count points at the first scene past the limit; the other counts point at the
        // last record.
        if (show_.scenes.size() > SCENE_COUNT) diags_.error(show_.scenes[SCENE_COUNT].where, "more than " + std::to_string(SCENE_COUNT) + " scenes");
        if (show_.materials.size() > STORED_MATERIALS) diags_.error(show_.materials.back().where, "more than " + std::to_string(STORED_MATERIALS) + " materials");
        if (show_.presets.size() > STORED_PRESETS) diags_.error(show_.presets.back().where, "more than " + std::to_string(STORED_PRESETS) + " camera presets");
        if (show_.events.size() > MAX_EVENTS) diags_.error(show_.events.back().where, "more than " + std::to_string(MAX_EVENTS) + " events");
        // Spare programs are left out of this count.
        if (show_.runTextureCount() > TEX_MAX_PROGRAMS) diags_.error(show_.textures.back().where, "more than " + std::to_string(TEX_MAX_PROGRAMS) + " texture programs");
        // An empty font is allowed. The error has a position with no file, so formatDiagnostic
        // prints it as "<tables>".
        if (!show_.font.empty() && show_.font.size() != FONT_TABLE_BYTES) diags_.error({}, "the font must be exactly " + std::to_string(FONT_TABLE_BYTES) + " bytes");
    }

    // Run program k paints slot k, and spares come after the run programs. So a slot at or past
    // the run count has no program, even where a spare sits at that index.
    const Texture* programOf(int slot) const {
        return slot < show_.runTextureCount() ? &show_.textures[slot] : nullptr;
    }

    void checkObject(const Scene& s, const Object& o) {
        const ShapeTraits shape = shapeTraits(o.shape);
        if (s.objects.size() > MAX_OBJECTS) diags_.error(s.where, "more than " + std::to_string(MAX_OBJECTS) + " objects in scene '" + s.name + "'");
        if (o.modifiers.size() > MODIFIER_SLOTS) diags_.error(o.where, "more than " + std::to_string(MODIFIER_SLOTS) + " modifiers on " + objectLabel(s, o));
        // Both factors are bytes promoted to int, so the product is at most 255 × 255 = 65025 and
        // cannot overflow.
        const int points = o.segU * o.segV;
        if (shape.box && points > BOX_GRID_CELL_LIMIT)
            diags_.error(o.where, "a box grid of " + std::to_string(points) + " cells does not fit the vertex array "
                                  "(at most 9102 cells, segU x segV)");
        if (!shape.box && points > MESH_GRID_CELL_LIMIT)
            diags_.error(o.where, "a grid of " + std::to_string(points) + " cells does not fit the vertex array "
                                  "(at most 54613 cells, segU x segV)");
        // Only link modes 1 and 2 use linkObj as an index into the same scene; other modes leave
        // it unchecked.
        if ((o.linkMode == 1 || o.linkMode == 2) && o.linkObj >= s.objects.size())
            diags_.error(o.where, objectLabel(s, o) + " links to object " + std::to_string(o.linkObj) +
                                      ", which is not a live object of the scene (it has " +
                                      std::to_string(s.objects.size()) + ")");
        if (shape.texIdxIsSlot) useSlot(o.texIdx, o.where);
        if (shape.heightMapped) checkHeightTexture(s, o);
        // A view takes its target scene from pos[0]. An out-of-range target only adds no view, so
        // it warns rather than fails.
        if (o.shape == SHAPE_VIEW && (o.pos[0] < 0 || o.pos[0] >= SCENE_COUNT))
            diags_.warn(o.where, "view " + objectLabel(s, o) + " names scene " + std::to_string(o.pos[0]) +
                                     ", which is outside 0-" + std::to_string(SCENE_COUNT - 1) + ": it adds no view");
        // A frame grab needs texIdx to be a run program with slotMode 1, except the final slot,
        // which needs no program.
        if (o.shape == SHAPE_GRAB_FRAME) {
            const Texture* t = programOf(o.texIdx);
            if (o.texIdx != TEX_FINAL_SLOT && (!t || t->slotMode != 1))
                diags_.error(o.where, "frame grab " + objectLabel(s, o) + " needs a render-target texture "
                                      "(mode=target, or frame-target)");
        }
        if (!shape.name)
            diags_.warn(o.where, objectLabel(s, o) + " has shape code " + std::to_string(o.shape) + ", which has no evaluator");
    }

    // The height slot comes from the object's material, and a material index past the list reads
    // slot 0. That slot needs a slotMode 0 run program whose side covers the larger grid
    // dimension: a 64 × 32 grid needs side 64 or more, so a 32-pixel texture is refused.
    void checkHeightTexture(const Scene& s, const Object& o) {
        const uint8_t slot = o.matIdx < show_.materials.size() ? show_.materials[o.matIdx].bytes[MAT_HEIGHT_TEX] : 0;
        const Texture* t = programOf(slot);
        const int needed = std::max(o.segU, o.segV);
        if (!t || t->slotMode != 0) {
            diags_.error(o.where, objectLabel(s, o) + " reads its material's height texture, slot " + std::to_string(slot) +
                                      ", which no program paints");
        } else if (t->side() < needed) {
            diags_.error(o.where, "the height texture '" + t->name + "' of " + objectLabel(s, o) + " is " +
                                      std::to_string(t->side()) + " pixels, smaller than the grid " +
                                      std::to_string(o.segU) + "x" + std::to_string(o.segV) + " that samples it");
        }
    }

    // Only records slot uses and reports nothing. In each stage, the byte after the op is read as
    // a slot when the op is a plain op other than off, or bump. A bump in stage 1 also reads stage
    // 2's slot.
    void checkMaterial(const Material& m) {
        for (int stage : {MAT_STAGE1_OP, MAT_STAGE2_OP}) {
            uint8_t op = m.bytes[stage];
            bool textured = (op != STAGE_OP_OFF && op < STAGE_OP_PLAIN_COUNT) || op == STAGE_OP_BUMP;
            if (textured) useSlot(m.bytes[stage + 1], m.where);
            if (op == STAGE_OP_BUMP && stage == MAT_STAGE1_OP) useSlot(m.bytes[MAT_STAGE2_TEX], m.where);
        }
    }

    void checkTexture(const Texture& t) {
        if (t.sizeCode == 0) diags_.error(t.where, "texture '" + t.name + "' has side 0");
        const int64_t side = t.side();
        // The history holds one bitmap per instruction plus two, each side × side pixels of 4
        // bytes, counted in 64 bits. Example: 10 instructions at side 256 need 12 × 256 × 256 × 4
        // = 3145728 bytes, shown as 3 MiB because the shift rounds down.
        const int64_t bytes = (static_cast<int64_t>(t.instructions.size()) + 2) * side * side * 4;
        if (bytes > static_cast<int64_t>(TEX_STEP_HISTORY_BYTES))
            diags_.error(t.where, "texture '" + t.name + "' needs " + std::to_string(bytes >> 20) +
                                      " MiB of step bitmaps, more than the " + std::to_string(TEX_STEP_HISTORY_BYTES >> 20) + " MiB there are");
        // The player paints at most side 1024; a spare program is never run, so it may be larger.
        if (!t.spare && t.sizeCode > TEX_MAX_SIZE_CODE)
            diags_.error(t.where, "texture '" + t.name + "' has side " + std::to_string(t.side()) +
                                      ", more than the " + std::to_string(texSideOf(TEX_MAX_SIZE_CODE)) + " a program that runs may have (spare ones may be larger)");
        for (size_t k = 0; k < t.instructions.size(); ++k) {
            const TexInstruction& ins = t.instructions[k];
            for (size_t i = 0; i < ins.operands.size(); ++i)
                if (texStepOperand(ins.opcode, static_cast<int>(i)) && ins.operands[i] > k)
                    diags_.error(ins.where, "step " + std::to_string(ins.operands[i]) + " is not an earlier step of "
                                            "this program (this is step " + std::to_string(k + 1) + ")");
            if (TEX_OPS[ins.opcode].text && ins.text.size() > TEX_MAX_TEXT_CHARS)
                diags_.error(ins.where, "a TxtOut text longer than " + std::to_string(TEX_MAX_TEXT_CHARS) + " characters");
            // The first operand is a scene number. The capture-side limit applies whether or not
            // the program is spare.
            if (ins.opcode == TEX_OP_RNDSCN) {
                if (ins.operands[0] >= SCENE_COUNT) diags_.error(ins.where, "RndScn names a scene outside 0-" + std::to_string(SCENE_COUNT - 1));
                if (side > texSideOf(TEX_MAX_SIZE_CODE)) {
                    const std::string most = std::to_string(texSideOf(TEX_MAX_SIZE_CODE));
                    diags_.error(ins.where, "RndScn captures at most " + most + " x " + most + " pixels");
                }
            }
        }
    }

    void checkEvent(const Event& e) {
        if (e.commandCount > COMMAND_SLOTS) diags_.error(e.where, "more than " + std::to_string(COMMAND_SLOTS) + " commands in one event");
        // totalMs adds unnormalised fields, so 1 minute, 75 seconds and 500 ms come to 60000 +
        // 75000 + 500 = 135500 ms.
        if (e.time.totalMs() > showTempo::showEndMs)
            diags_.warn(e.where, "this event at " + std::to_string(e.time.totalMs()) +
                                     " ms comes after the show ends at " + std::to_string(showTempo::showEndMs) +
                                     " ms and never runs");
        for (int i = 0; i < e.commandCount; ++i) checkCommand(e.commands[i]);
    }

    void checkCommand(const Command& c) {
        if (c.kind < COMMAND_CODE_COUNT) {
            const CommandInfo& info = COMMANDS[c.kind];
            for (int k = 0; k < info.operandCount; ++k) {
                std::string name = info.operands[k];
                // An operand counts as a scene number when it is named exactly "scene", or is
                // longer than five characters and ends in "Scene". So "toScene" matches and a bare
                // "Scene" does not.
                bool scene = name == "scene" || (name.size() > 5 && name.compare(name.size() - 5, 5, "Scene") == 0);
                if (scene && c.ops[k] >= SCENE_COUNT)
                    diags_.error(c.where, std::string(info.name) + " names scene " + std::to_string(c.ops[k]) +
                                              ", outside 0-" + std::to_string(SCENE_COUNT - 1));
            }
        }
        if (c.kind == CMD_GET_SPL_CAM) {
            int first = c.ops[0], last = c.ops[1];
            // span + 1 presets plus the two extra keys must fit in PATH_KEYS. So span ≤ PATH_KEYS
            // − 3 allows at most PATH_KEYS − 2 presets. The next test adds span to first: with
            // first 250, a span of 6 reaches 256 and is refused.
            int span = std::abs(last - first);
            // A path takes the presets it spans and a key before and after them.
            if (span > PATH_KEYS - 3)
                diags_.error(c.where, "GetSplCam spans more than " + std::to_string(PATH_KEYS - 2) + " presets (a path holds " +
                                          std::to_string(PATH_KEYS) + " keys)");
            else if (first + span > 255) diags_.error(c.where, "GetSplCam runs past preset 255");
        }
        // ops[1] names the scene and ops[2] the object; a scene past the list gets no warning
        // here. Keys are counted as the object's modifiers, so at least four are needed.
        if (c.kind == CMD_GET_SPL_OBJ && c.ops[1] < show_.scenes.size()) {
            const Scene& s = show_.scenes[c.ops[1]];
            const Object* o = c.ops[2] < s.objects.size() ? &s.objects[c.ops[2]] : nullptr;
            if (!o || o->shape != SHAPE_KEY_CURVE || o->modifiers.size() <= 3)
                diags_.warn(c.where, "GetSplObj reads an object that is not a key curve with more than 3 keys: "
                                     "the path stays unchanged");
        }
    }

    // White and final slots need no program. Any other used slot warns at its first use unless a
    // run program with slotMode 0 or 1 paints it.
    void warnUnpaintedSlots() {
        for (int slot : usedSlots_) {
            if (slot == WHITE_SLOT || slot == TEX_FINAL_SLOT) continue;
            const Texture* t = programOf(slot);
            if (!t || t->slotMode > 1)
                diags_.warn(usedSlotWhere_[slot], "texture slot " + std::to_string(slot) +
                                                      " is used but no program paints it");
        }
    }

    // The shown scenes are the start scene, each SetScn target among the carried-out commands, and
    // each RndScn scene, spare programs included. Views inside those add just one more level. So a
    // scene reached only through a view inside a viewed scene is still warned about.
    void warnHiddenScenes() {
        std::set<int> shown{SHOW_START_SCENE};
        for (const Event& e : show_.events)
            for (int i = 0; i < e.commandCount; ++i)
                if (e.commands[i].kind == CMD_SET_SCN) shown.insert(e.commands[i].ops[0]);
        for (const Texture& t : show_.textures)
            for (const TexInstruction& ins : t.instructions)
                if (ins.opcode == TEX_OP_RNDSCN) shown.insert(ins.operands[0]);
        // Views draw further scenes, which may hold views of their own only as objects: the frame
        // takes views from the current scene alone.
        std::set<int> drawn = shown;
        for (int s : shown)
            if (s < static_cast<int>(show_.scenes.size()))
                for (const Object& o : show_.scenes[s].objects)
                    if (o.shape == SHAPE_VIEW && o.pos[0] >= 0 && o.pos[0] < SCENE_COUNT) drawn.insert(o.pos[0]);
        for (size_t s = 0; s < show_.scenes.size(); ++s)
            if (!drawn.count(static_cast<int>(s)))
                diags_.warn(show_.scenes[s].where, "scene '" + show_.scenes[s].name +
                                                       "' is never shown (no SetScn, view or RndScn names it)");
    }
};

}  // namespace

// hasErrors scans the whole list, so errors already in `diags` before the call also make the
// result false.
bool checkShow(const Show& show, Diagnostics& diags) {
    Checker(show, diags).run();
    return !diags.hasErrors();
}

}  // namespace showlang
