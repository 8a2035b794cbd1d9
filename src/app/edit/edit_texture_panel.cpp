// Textures: every painted slot as a thumbnail; one slot large, with its program's steps.
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "platform/gfx.h"
#include "content/show_tables.h"
#include "content/showlang/show_printer.h"
#include "platform/overlay.h"
#include "scene/texture_slots.h"
#include "texgen/texture_stage.h"

namespace {

// The slot shown large; -1 until a thumbnail is clicked.
int chosenSlot = -1;

// Texture coordinates 0,0 to 1,1 draw the bitmap unflipped, row 0 at the top.
void image(gfx::Texture texture, float side) {
    // The slots keep row 0 first, as the bitmaps are painted; shown as painted.
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(overlay::textureId(texture))), ImVec2(side, side),
                 ImVec2(0, 0), ImVec2(1, 1));
}

// Every step of the chosen slot's program, shrunk into small textures of their own, with the
// instruction that made it as source.
constexpr int STEP_SIDE = 64;
struct StepView {
    gfx::Texture texture = 0;
    std::string instruction;
};
// Textures created here and owned here; releaseSteps frees them before each new collection.
std::vector<StepView> steps;
// The slot the steps were collected for; -1 before the first collection.
int stepsOfSlot = -1;

void releaseSteps() {
    for (StepView& s : steps) gfx::releaseTexture(s.texture);
    steps.clear();
}

// Nearest texel of the step bitmap into a STEP_SIDE square, rows as painted.
void keepStep(const TexStep& step) {
    // The hook is called for every step of every program run, so only the collected slot's steps
    // are kept.
    if (step.slot != stepsOfSlot) return;
    StepView view;
    view.texture = gfx::createTexture(STEP_SIDE, false);
    const gfx::LockedRect rect = gfx::lockTexture(view.texture, gfx::LOCK_DISCARD);
    if (rect.bits) {
        for (int y = 0; y < STEP_SIDE; ++y)
            for (int x = 0; x < STEP_SIDE; ++x) {
                // Nearest texel: source row and column are y and x scaled by side / STEP_SIDE,
                // e.g. a 256 side gives row 40 for y = 10; four bytes per texel, of which three
                // are copied and alpha is set to 255.
                const size_t from = (static_cast<size_t>(y * step.side / STEP_SIDE) * static_cast<size_t>(step.side) +
                                     static_cast<size_t>(x * step.side / STEP_SIDE)) * 4;
                uint8_t* to = rect.bits + static_cast<size_t>(y) * static_cast<size_t>(rect.pitch) + static_cast<size_t>(x) * 4;
                std::memcpy(to, step.bitmap + from, 3);
                to[3] = 255;
            }
        gfx::unlockTexture(view.texture);
    }
    const auto& textures = editSource.show.textures;
    // Steps are numbered from 1, so step k shows instructions[k - 1]; a step outside the slot's
    // list keeps an empty instruction.
    if (step.slot < textures.size() && step.step >= 1 &&
        static_cast<size_t>(step.step) <= textures[step.slot].instructions.size())
        view.instruction = showlang::printTexInstruction(editSource.show, textures[step.slot].instructions[static_cast<size_t>(step.step - 1)]);
    steps.push_back(view);
}

// Runs the programs up to the slot again (as the start did) with the step hook watching it.
void collectSteps(int slot) {
    releaseSteps();
    stepsOfSlot = slot;
    texStepHook = keepStep;
    // Passing slot + 1 runs the programs up to and including the chosen slot; the hook is cleared
    // right after so later runs collect nothing.
    runTexturePrograms(showTables.textures.data(), showTables.textures.size(), static_cast<uint32_t>(slot + 1));
    texStepHook = nullptr;
}

void stepStrip() {
    // Choosing another slot hides the strip, but its textures stay until the next collection frees
    // them.
    if (stepsOfSlot != chosenSlot || steps.empty()) return;
    ImGui::Text("%zu steps", steps.size());
    ImGui::BeginChild("steps", ImVec2(0, 0), true);
    for (size_t k = 0; k < steps.size(); ++k) {
        image(steps[k].texture, STEP_SIDE);
        ImGui::SameLine();
        ImGui::TextWrapped("%zu  %s", k + 1, steps[k].instruction.c_str());
    }
    ImGui::EndChild();
}

// Slots past the model's textures have no name and are shown by number.
std::string slotName(int slot) {
    const auto& textures = editSource.show.textures;
    if (slot < static_cast<int>(textures.size())) return textures[static_cast<size_t>(slot)].name;
    return "slot " + std::to_string(slot);
}


}  // namespace

void drawTexturePanel() {
    ImGui::SetNextWindowPos(ImVec2(10, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(430, 470), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Textures")) return ImGui::End();
    const float thumb = 48;
    // Thumbnails per row from the free width and a 56 px cell: 410 px gives 7, and never fewer
    // than 1.
    const int perRow = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().x / (thumb + 8)));
    // Once a slot is chosen the grid shrinks to 110 px to leave room for the large view; a height
    // of 0 fills the window.
    ImGui::BeginChild("slots", ImVec2(0, chosenSlot >= 0 ? 110 : 0), true);
    int shown = 0;
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
        const gfx::Texture t = textureSlots[slot].texture;
        if (!t) continue;
        // shown counts only drawn thumbnails, so a new row starts exactly when shown is a multiple
        // of perRow, whatever empty slots were skipped.
        if (shown++ % perRow) ImGui::SameLine();
        // The slot index gives each image button its own ImGui ID.
        ImGui::PushID(slot);
        if (ImGui::ImageButton(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(overlay::textureId(t))),
                               ImVec2(thumb, thumb), ImVec2(0, 0), ImVec2(1, 1), 1))
            chosenSlot = slot;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%d %s (%d px)", slot, slotName(slot).c_str(), gfx::textureSide(t));
        ImGui::PopID();
    }
    ImGui::EndChild();
    // The large view shows only while the chosen slot still holds a texture.
    if (chosenSlot >= 0 && textureSlots[chosenSlot].texture) {
        ImGui::Text("%d %s, %d px", chosenSlot, slotName(chosenSlot).c_str(), gfx::textureSide(textureSlots[chosenSlot].texture));
        image(textureSlots[chosenSlot].texture, 128);
        const auto& textures = editSource.show.textures;
        // The steps button is offered only for slots the model describes, since the instruction
        // text is read from it.
        if (chosenSlot < static_cast<int>(textures.size()) && ImGui::Button("Steps of its program"))
            collectSteps(chosenSlot);
        stepStrip();
    }
    ImGui::End();
}
