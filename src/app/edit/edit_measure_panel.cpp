// Measure: the frame's time and what it drew, as a graph of the last seconds.
#include <imgui.h>

#include <chrono>

#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"

namespace {

constexpr int HISTORY = 300;
float frameMs[HISTORY];
int next = 0;
std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

}  // namespace

void drawMeasurePanel() {
    const auto now = std::chrono::steady_clock::now();
    frameMs[next] = std::chrono::duration<float, std::milli>(now - last).count();
    next = (next + 1) % HISTORY;
    last = now;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 330, io.DisplaySize.y - 250), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Measure")) return ImGui::End();
    ImGui::Text("%.1f frames/s", io.Framerate);
    ImGui::PlotLines("frame ms", frameMs, HISTORY, next, nullptr, 0.0f, 50.0f, ImVec2(300, 60));
    ImGui::Text("reloads %d, last %.0f ms", editSource.reloads, editSource.lastReloadMs);
    ImGui::End();
}
