#include "content/reload_plan.h"

#include <algorithm>
#include <cstring>

#include "mesh/modifier_kinds.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "scene/shape_traits.h"
#include "scene/texture_slots.h"
#include "texgen/texture_stage.h"

namespace {

template <class T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendSlot(ReloadProgram& p, int32_t slot) {
    if (slot >= 0 && slot < TEXTURE_SLOT_COUNT) p.captureSlots.push_back(static_cast<uint8_t>(slot));
}

// The slots drawing an object samples: its texture, its material's height texture for a height-mapped
// shape, and the textures its material's stage operations bind (scene/scene_tables.h: a plain
// operation binds its own stage's unless it turns the stage off, bump mapping binds both).
void appendSampledSlots(ReloadProgram& p, const ObjectRecord& o) {
    const uint8_t m = o.matIdx;
    const ShapeTraits& traits = shapeTraits(o.shape);
    if (traits.texIdxIsSlot) appendSlot(p, o.texIdx);
    if (traits.heightMapped) appendSlot(p, scene.displaceTexture[m]);
    const uint8_t op1 = scene.stage1Op[m], op2 = scene.stage2Op[m];
    const bool plain = op1 < STAGE_OP_PLAIN_COUNT;
    if (op1 == STAGE_OP_BUMP || (plain && op1 != STAGE_OP_OFF)) appendSlot(p, scene.stage1Tex[m]);
    if (op1 == STAGE_OP_BUMP || (plain && op2 != STAGE_OP_OFF && op2 < STAGE_OP_PLAIN_COUNT)) appendSlot(p, scene.stage2Tex[m]);
}

// A preset as the capture finds it. Past the stored ones there is the view preset, where a frame
// saves the camera, and a view's out of range preset, for which a frame keeps an earlier frame's.
void appendPreset(ReloadProgram& p, int preset) {
    if (preset < 0 || preset >= VIEW_SAVE_PRESET) {
        p.captureUnsettled = true;
        return;
    }
    appendBytes(p.captureKey, camera.cameraPresets[preset]);
}

bool writesList(const ModifierList& list) {
    for (int e = 0; e < list.count && e < MODIFIER_SLOTS; ++e)
        if (list.entries[e].kind < MODIFIER_KIND_COUNT && MODIFIER_KINDS[list.entries[e].kind].writesList) return true;
    return false;
}

// Everything drawing an object reads from the tables: its record and modifier list, its material
// with the side tables, and the slots these name. Records are compared as stored in the live tables,
// padding included, which the reset before loading leaves zero.
void appendObject(ReloadProgram& p, int index) {
    std::string& key = p.captureKey;
    const ObjectRecord& o = scene.objects[index];
    const ModifierList& list = scene.modifiers[index];
    appendBytes(key, o);
    appendBytes(key, list.count);
    key.append(reinterpret_cast<const char*>(list.entries), sizeof(Modifier) * std::min<size_t>(list.count, MODIFIER_SLOTS));
    // A fresh start's capture changed such a list, and only capturing again changes it the same way.
    if (writesList(list)) p.captureUnsettled = true;
    const uint8_t m = o.matIdx;
    appendBytes(key, scene.materials[m]);
    for (const int32_t v : {scene.displaceTexture[m], scene.displaceAmount[m], int32_t{scene.stage1Op[m]},
                            int32_t{scene.stage1Tex[m]}, int32_t{scene.stage2Op[m]}, int32_t{scene.stage2Tex[m]}})
        appendBytes(key, v);
    appendSampledSlots(p, o);
}

void appendScene(ReloadProgram& p, int s) {
    appendBytes(p.captureKey, scene.objectCount[s]);
    for (int i = 0; i < scene.objectCount[s]; ++i) appendObject(p, objectIndex(s, i));
}

// A capture draws its scene from its preset, or, when the scene lists views (the frame looks for
// them in every object slot), each view's scene from the view's preset.
void appendCapture(ReloadProgram& p, const TexCapture& c) {
    appendBytes(p.captureKey, c);
    appendPreset(p, c.preset);
    for (int slot = 0; slot < MAX_OBJECTS; ++slot) {
        const ObjectRecord& o = scene.objects[objectIndex(c.scene, slot)];
        if (o.shape != SHAPE_VIEW || o.posX < 0 || o.posX >= SCENE_COUNT) continue;
        appendScene(p, o.posX);
        // A view of the preset where the views save the camera keeps the capture's camera.
        if (o.posY != VIEW_SAVE_PRESET) appendPreset(p, o.posY);
    }
    appendScene(p, c.scene);
    appendSlot(p, WHITE_SLOT);  // key curves draw with it
}

bool sameOperandCounts(const ShowTables& a, const ShowTables& b) {
    TexProgramTable ta, tb;
    splitTextureTable(a.textures.data(), a.textures.size(), ta);
    splitTextureTable(b.textures.data(), b.textures.size(), tb);
    return std::equal(ta.opArgCount, ta.opArgCount + TEX_OPCODE_COUNT, tb.opArgCount);
}

// Bytes of the step history that program `program` left, from the end of the layer before in the
// list (the first starts at 0) up to `end`.
struct Layer {
    size_t program;
    size_t end;
    bool operator==(const Layer&) const = default;
};

// Who left what program k finds under its own bitmaps in the step history: the latest program
// first, then each earlier one that wrote further.
std::vector<Layer> layersUnder(const std::vector<ReloadProgram>& programs, size_t k) {
    std::vector<Layer> layers;
    const size_t limit = programs[k].inputs.footprint;
    size_t covered = 0;
    for (size_t j = k; j-- > 0 && covered < limit;) {
        const size_t footprint = programs[j].inputs.footprint;
        if (footprint <= covered) continue;
        covered = std::min(footprint, limit);
        layers.push_back({j, covered});
    }
    return layers;
}

struct Planner {
    Planner(const ShowTables& b, const std::vector<ReloadProgram>& o, const ShowTables& a, const std::vector<ReloadProgram>& n)
        : before(b), old(o), after(a), now(n) {}

    const ShowTables& before;
    const std::vector<ReloadProgram>& old;
    const ShowTables& after;
    const std::vector<ReloadProgram>& now;
    const bool sameCounts = sameOperandCounts(before, after);
    // Whether program k's bitmaps (its steps, its slot's) can differ from the show before's.
    std::vector<bool> stepsChanged = std::vector<bool>(now.size());
    std::vector<bool> slotChanged = std::vector<bool>(now.size());

    bool sameBytes(size_t k) const {
        const TexProgramInputs& a = old[k].inputs;
        const TexProgramInputs& b = now[k].inputs;
        return a.size == b.size &&
               std::memcmp(before.textures.data() + a.header.offset, after.textures.data() + b.header.offset, a.size) == 0;
    }

    // Whether anything but the leftovers differs (with the same bytes, the same registers are read).
    bool inputsChanged(size_t k) const {
        if (k >= old.size() || !sameCounts || !sameBytes(k)) return true;
        const TexProgramInputs& a = old[k].inputs;
        const TexProgramInputs& b = now[k].inputs;
        for (int r = 0; r < TEX_MAX_OPERANDS; ++r)
            if ((b.registersRead >> r & 1) && a.entryRegisters[r] != b.entryRegisters[r]) return true;
        if (b.drawsText && before.font != after.font) return true;
        if (b.captures.empty()) return false;
        if (now[k].captureUnsettled || old[k].captureKey != now[k].captureKey) return true;
        for (const uint8_t slot : now[k].captureSlots)
            if (slot < k && slotChanged[slot]) return true;
        return false;
    }

    bool leftoversChanged(size_t k) const {
        const std::vector<Layer> layers = layersUnder(now, k);
        if (layers != layersUnder(old, k)) return true;
        for (const Layer& l : layers)
            if (stepsChanged[l.program]) return true;
        return false;
    }

    void compare() {
        for (size_t k = 0; k < now.size(); ++k) {
            const bool inputs = inputsChanged(k);
            const TexProgramInputs& in = now[k].inputs;
            const bool leftovers = !inputs && in.stepsReadLeftovers && leftoversChanged(k);
            stepsChanged[k] = inputs || leftovers;
            slotChanged[k] = inputs || (leftovers && in.resultReadsLeftovers);
        }
    }

    // Programs to run, and for which reason: their result is needed in their slot, or their bitmaps
    // in the step history under a later program that runs.
    std::vector<bool> needResult = std::vector<bool>(now.size());
    std::vector<bool> needSteps = std::vector<bool>(now.size());
    std::vector<size_t> work;

    void need(std::vector<bool>& flags, size_t k) {
        if (flags[k]) return;
        flags[k] = true;
        work.push_back(k);
    }

    void collect() {
        for (size_t k = 0; k < now.size(); ++k)
            if (slotChanged[k] && programPaintsSlot(now[k].inputs)) need(needResult, k);
        while (!work.empty()) {
            const size_t k = work.back();
            work.pop_back();
            const TexProgramInputs& in = now[k].inputs;
            if (needSteps[k] ? in.stepsReadLeftovers : in.resultReadsLeftovers)
                for (const Layer& l : layersUnder(now, k)) need(needSteps, l.program);
            // The final slot becomes a render target after the programs, so a later capture that samples
            // it finds its program's bitmap there only when that program runs again.
            const std::vector<uint8_t>& slots = now[k].captureSlots;
            if (k > TEX_FINAL_SLOT && now[TEX_FINAL_SLOT].inputs.header.slotMode == 0 &&
                std::find(slots.begin(), slots.end(), TEX_FINAL_SLOT) != slots.end())
                need(needResult, TEX_FINAL_SLOT);
        }
    }
};

}  // namespace

std::vector<ReloadProgram> readReloadPrograms(const ShowTables& tables) {
    std::vector<ReloadProgram> programs;
    for (TexProgramInputs& in : readProgramInputs(tables.textures.data(), tables.textures.size()))
        programs.push_back(ReloadProgram{std::move(in), {}, {}, false});
    return programs;
}

void readCaptureKeys(std::vector<ReloadProgram>& programs) {
    for (ReloadProgram& p : programs) {
        p.captureKey.clear();
        p.captureSlots.clear();
        p.captureUnsettled = false;
        for (const TexCapture& c : p.inputs.captures) appendCapture(p, c);
        std::sort(p.captureSlots.begin(), p.captureSlots.end());
        p.captureSlots.erase(std::unique(p.captureSlots.begin(), p.captureSlots.end()), p.captureSlots.end());
    }
}

bool anyCaptures(const std::vector<ReloadProgram>& programs) {
    return std::any_of(programs.begin(), programs.end(), [](const ReloadProgram& p) { return !p.inputs.captures.empty(); });
}

ReloadPlan planReload(const ShowTables& before, const std::vector<ReloadProgram>& beforePrograms,
                      const ShowTables& after, const std::vector<ReloadProgram>& afterPrograms) {
    Planner planner{before, beforePrograms, after, afterPrograms};
    planner.compare();
    planner.collect();
    ReloadPlan plan;
    for (size_t k = 0; k < afterPrograms.size(); ++k)
        if (planner.needResult[k] || planner.needSteps[k]) plan.run.push_back(static_cast<uint8_t>(k));
    auto paints = [](const std::vector<ReloadProgram>& programs, size_t slot) {
        return slot < programs.size() && programPaintsSlot(programs[slot].inputs);
    };
    // The final slot is made a render target after the programs whatever they painted.
    for (size_t slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot)
        if (slot != TEX_FINAL_SLOT && paints(beforePrograms, slot) && !paints(afterPrograms, slot))
            plan.cleared.push_back(static_cast<uint8_t>(slot));
    return plan;
}

size_t unwrittenFrom(const std::vector<ReloadProgram>& programs, size_t k) {
    size_t written = 0;
    for (size_t j = 0; j < k; ++j) written = std::max(written, programs[j].inputs.footprint);
    return written;
}
