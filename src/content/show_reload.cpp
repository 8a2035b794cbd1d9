#include "content/show_reload.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "content/content_loader.h"
#include "content/reload_plan.h"
#include "content/show_loader.h"
#include "content/showlang/show_compiler.h"
#include "mesh/mesh_builder.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/camera.h"
#include "scene/scene_defaults.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/director.h"
#include "sequence/timeline.h"
#include "texgen/texture_stage.h"

ShowReloadState showReload;

void resetShowReload() { showReload = ShowReloadState{}; }

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The live tables as a fresh start has them when its texture stage begins: cleared as at process
// start, the scene defaults a device start writes, then showTables loaded. The show's slides and commands have
// moved objects, materials and presets since, and a smaller show must not keep the old one's rest.
void loadFreshTables() {
    resetSceneTables();
    resetCamera();
    setCamera(INITIAL_CAMERA);
    resetTimeline();
    writeSceneDefaults();
    loadContentTables();
}

// The show state as at process start, which the scene captures draw in: the director off with its
// clock at 0 (the modifiers' phase starts from it), no paths, the frame's view list empty.
void resetShowState() {
    resetDirector();
    resetFrameShowState();
}

// During a program's scene captures, the slots it samples hold what they hold at that point of a
// fresh start: a later slot its start texture, a render target its blank texture, and the final
// slot (a render target now) its program's bitmap or start texture. Made once per reload.
struct StandIns {
    gfx::Texture blank = 0;
    gfx::Texture white = 0;

    gfx::Texture start(int slot) {
        gfx::Texture& t = slot == WHITE_SLOT ? white : blank;
        if (!t) t = createStartTexture(slot);
        return t;
    }
    // 0 when the slot already holds it.
    gfx::Texture forSlot(size_t slot, size_t k, const std::vector<ReloadProgram>& programs) {
        if (slot > k) return start(static_cast<int>(slot));
        const uint8_t mode = programs[slot].inputs.header.slotMode;
        if (mode == 1) return start(0);
        if (mode > 1 && slot == TEX_FINAL_SLOT) return start(static_cast<int>(slot));
        return 0;
    }
    ~StandIns() {
        if (blank) gfx::releaseTexture(blank);
        if (white) gfx::releaseTexture(white);
    }
};

void paintSlot(const TexProgramTable& table, const std::vector<ReloadProgram>& programs, size_t k, StandIns& standIns) {
    const ReloadProgram& p = programs[k];
    // Where no earlier program wrote, a fresh start finds the zeros of a new process.
    if (p.inputs.stepsReadLeftovers) {
        const size_t from = unwrittenFrom(programs, k);
        if (from < p.inputs.footprint) std::memset(texMemory.stepHistory + from, 0, p.inputs.footprint - from);
    }
    std::copy(p.inputs.entryRegisters, p.inputs.entryRegisters + TEX_MAX_OPERANDS, texgen.opArgs);
    std::vector<std::pair<uint8_t, gfx::Texture>> kept;
    for (const uint8_t slot : p.captureSlots) {
        const gfx::Texture standIn = slot == k ? 0 : standIns.forSlot(slot, k, programs);
        if (!standIn) continue;
        kept.emplace_back(slot, textureSlots[slot].texture);
        textureSlots[slot].texture = standIn;
    }
    runTextureProgram(table.stream + p.inputs.header.offset, static_cast<uint8_t>(k), table.opArgCount);
    for (const auto& [slot, texture] : kept) textureSlots[slot].texture = texture;
}

void paintSlots(const ReloadPlan& plan, const std::vector<ReloadProgram>& programs) {
    for (const uint8_t slot : plan.cleared) {
        if (textureSlots[slot].texture) gfx::releaseTexture(textureSlots[slot].texture);
        textureSlots[slot].texture = createStartTexture(slot);
    }
    TexProgramTable table;
    splitTextureTable(showTables.textures.data(), showTables.textures.size(), table);
    StandIns standIns;
    for (const uint8_t k : plan.run) paintSlot(table, programs, k, standIns);
    // As the stage ends; a final slot no program painted again keeps what frames drew into it.
    if (std::find(plan.run.begin(), plan.run.end(), TEX_FINAL_SLOT) != plan.run.end())
        createTextureSlot(TEX_FINAL_SLOT, TEX_FINAL_SIDE, 1);
    setStageAtFinalSlot();
    // A capture's frame saves the camera, which the capture set to its preset, in the view preset;
    // the stage's last capture leaves it there.
    for (auto p = programs.rbegin(); p != programs.rend(); ++p)
        if (!p->inputs.captures.empty()) {
            setCameraPreset(VIEW_SAVE_PRESET, camera.cameraPresets[p->inputs.captures.back().preset]);
            break;
        }
}

bool applyTables(ShowTables& tables, const std::string& origin) {
    const Clock::time_point start = Clock::now();
    ShowReloadReport& report = showReload.report;
    std::string error;
    if (!validateShowTables(tables, error)) {
        report.diagnostics.push_back({showlang::SrcPos{origin, 0, 0}, "the player refuses the show: " + error, false});
        report.applyMs = msSince(start);
        return false;
    }
    // Captures are compared as each show draws them, from its tables as loaded.
    std::vector<ReloadProgram> before = readReloadPrograms(showTables);
    if (anyCaptures(before)) {
        loadFreshTables();
        readCaptureKeys(before);
    }
    std::swap(showTables, tables);  // `tables` keeps the show before
    loadFreshTables();
    std::vector<ReloadProgram> after = readReloadPrograms(showTables);
    readCaptureKeys(after);
    const ReloadPlan plan = planReload(tables, before, showTables, after);
    resetShowState();
    paintSlots(plan, after);
    readHeightMaps();
    showStart();
    report.applied = true;
    report.regenerated = plan.run;
    report.cleared = plan.cleared;
    report.applyMs = msSince(start);
    return true;
}

}  // namespace

bool reloadShowSource(const std::string& mainFile, const showlang::SourceLoader& loader) {
    const Clock::time_point start = Clock::now();
    showReload.mainFile = mainFile;
    showReload.sources.clear();
    showReload.stamps.clear();
    showReload.report = ShowReloadReport{};
    // Stamped before reading, so that a save while it is read shows as a change afterwards.
    const showlang::SourceLoader watched = [&loader](const std::string& path, std::string& text) {
        std::vector<std::string>& sources = showReload.sources;
        if (std::find(sources.begin(), sources.end(), path) == sources.end()) {
            sources.push_back(path);
            showReload.stamps.push_back(fileStamp(path));
        }
        return loader(path, text);
    };
    ShowTables tables;
    showlang::Diagnostics diags;
    ShowReloadReport& report = showReload.report;
    showReload.show = showlang::Show{};
    report.compiled = showlang::compileShow(mainFile, showReload.show, tables, diags, watched);
    report.diagnostics = std::move(diags.list);
    report.compileMs = msSince(start);
    return report.compiled && applyTables(tables, mainFile);
}

bool applyShowTables(ShowTables tables) {
    showReload.report = ShowReloadReport{};
    showReload.show = showlang::Show{};
    showReload.report.compiled = true;
    return applyTables(tables, "");
}

bool showSourcesChanged() {
    for (size_t i = 0; i < showReload.sources.size(); ++i)
        if (fileStamp(showReload.sources[i]) != showReload.stamps[i]) return true;
    return false;
}
