/*
 * Draws the authoring mode's panels each frame in a fixed order: mouse handling on the picture
 * first, then the optional title-safe frame, then each panel in turn. The look panel switches the
 * free camera and the inspect view's flags, which live in editView and inspectView, and can print
 * and copy the free camera's preset line. The messages panel appears only while the last build
 * left messages.
 */
#include "app/edit/edit_panels.h"

#include <imgui.h>

#include <cstdio>

#include "app/edit/edit_reload.h"
#include "app/edit/edit_view.h"
#include "platform/gfx.h"
#include "render/inspect_view.h"

namespace {

// The 4:3 picture's title-safe area (90 % of each side), drawn over the picture.
void drawSafeFrame() {
    // presentedPicture gives the picture's rectangle in window pixels; a width of zero or less
    // means nothing is presented, so nothing is drawn.
    const gfx::PictureRect r = gfx::presentedPicture();
    if (r.width <= 0) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    // Insetting 5 % on each side leaves the middle 90 %: for a picture 640 wide at x = 100 the
    // inner frame runs from x = 132 to x = 708.
    draw->AddRect(ImVec2(x + w * 0.05f, y + h * 0.05f), ImVec2(x + w * 0.95f, y + h * 0.95f), IM_COL32(255, 255, 255, 90));
    // The picture's own outline, in amber, so the safe area can be judged against the edge.
    draw->AddRect(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y)),
                  ImVec2(static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)), IM_COL32(255, 208, 32, 120));
}

}  // namespace

void drawEditPanels() {
    handlePictureMouse();
    if (editView.safeFrame) drawSafeFrame();
    drawTimePanel();
    drawInspectorPanel();
    drawTexturePanel();
    drawLookPanel();
    drawMeasurePanel();
    drawMessagesPanel();
}

void drawLookPanel() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    // ImGui needs End after every Begin, even when Begin returns false because the window is
    // collapsed or hidden.
    if (!ImGui::Begin("Look")) return ImGui::End();
    bool free = editView.freeCamera;
    // Ticking copies the director's current camera through takeFreeCamera; unticking only clears
    // the flag, so the next tick copies the camera afresh.
    if (ImGui::Checkbox("Free camera (F)", &free)) {
        if (free) takeFreeCamera();
        else editView.freeCamera = false;
    }
    ImGui::TextDisabled("right drag: turn, wheel: nearer, W A S D Q E: move");
    if (editView.freeCamera) {
        // Static so the last preset line stays on screen across frames until the next press; it is
        // empty until the first press.
        static std::string line;
        if (ImGui::Button("Preset line")) {
            line = freeCameraPresetLine();
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            ImGui::SetClipboardText(line.c_str());
        }
        if (!line.empty()) ImGui::TextWrapped("%s (copied, and printed on stdout)", line.c_str());
    }
    // Local copies, so a checkbox change goes through the setters rather than writing inspectView
    // directly.
    bool wireframe = inspectView.wireframe, normalColours = inspectView.normalColours;
    if (ImGui::Checkbox("Wireframe (G)", &wireframe)) setInspectWireframe(wireframe);
    if (ImGui::Checkbox("Normals as colours (N)", &normalColours)) setInspectNormalColours(normalColours);
    ImGui::Checkbox("4:3 safe frame", &editView.safeFrame);
    ImGui::End();
}

void drawMessagesPanel() {
    // With no messages the window is not begun at all, so a clean build hides it.
    if (editSource.messages.empty()) return;
    ImGui::SetNextWindowPos(ImVec2(10, 260), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(640, 140), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Source")) return ImGui::End();
    if (editSource.lastBuildFailed)
        ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "The source does not build; the last good show keeps playing.");
    for (const std::string& m : editSource.messages) {
        // Lines holding ": error: " are drawn red, all others (warnings) amber.
        const bool error = m.find(": error: ") != std::string::npos;
        ImGui::TextColored(error ? ImVec4(1, 0.45f, 0.4f, 1) : ImVec4(1, 0.85f, 0.4f, 1), "%s", m.c_str());
    }
    ImGui::End();
}
