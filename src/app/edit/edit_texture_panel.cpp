// Textures: every painted slot as a thumbnail; one slot large, with its program's steps.
#include <imgui.h>

#include <string>

#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "platform/gfx.h"
#include "platform/overlay.h"
#include "scene/texture_slots.h"

namespace {

int chosenSlot = -1;

std::string slotName(int slot) {
    const auto& textures = editSource.show.textures;
    if (slot < static_cast<int>(textures.size())) return textures[static_cast<size_t>(slot)].name;
    return "slot " + std::to_string(slot);
}

void image(gfx::Texture texture, float side) {
    // The slots keep row 0 first, as the bitmaps are painted; shown as painted.
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(overlay::textureId(texture))), ImVec2(side, side),
                 ImVec2(0, 0), ImVec2(1, 1));
}

}  // namespace

void drawTexturePanel() {
    ImGui::SetNextWindowPos(ImVec2(10, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 300), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Textures")) return ImGui::End();
    const float thumb = 48;
    const int perRow = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().x / (thumb + 8)));
    ImGui::BeginChild("slots", ImVec2(0, chosenSlot >= 0 ? 110 : 0), true);
    int shown = 0;
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
        const gfx::Texture t = textureSlots[slot].texture;
        if (!t) continue;
        if (shown++ % perRow) ImGui::SameLine();
        ImGui::PushID(slot);
        if (ImGui::ImageButton(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(overlay::textureId(t))),
                               ImVec2(thumb, thumb), ImVec2(0, 0), ImVec2(1, 1), 1))
            chosenSlot = slot;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%d %s (%d px)", slot, slotName(slot).c_str(), gfx::textureSide(t));
        ImGui::PopID();
    }
    ImGui::EndChild();
    if (chosenSlot >= 0 && textureSlots[chosenSlot].texture) {
        ImGui::Text("%d %s, %d px", chosenSlot, slotName(chosenSlot).c_str(), gfx::textureSide(textureSlots[chosenSlot].texture));
        image(textureSlots[chosenSlot].texture, 256);
    }
    ImGui::End();
}
