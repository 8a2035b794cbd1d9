// Measure: the frame's time split into director, mesh building and drawing, and what it drew, as
// graphs of the last frames (the frame keeps them; see render/frame.h).
#include <imgui.h>

#include <cfloat>

#include "app/edit/edit_clock.h"
#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "render/frame.h"

namespace {

// One callback per double field through a member pointer; PlotLines passes its unused data pointer
// and the sample index.
template <double FrameFigures::*Field>
float figure(void*, int index) {
    return static_cast<float>(frameFiguresAt(index).*Field);
}

// Triangles needs its own callback because it is not a double field.
float triangles(void*, int index) { return static_cast<float>(frameFiguresAt(index).triangles); }

}  // namespace

void drawMeasurePanel() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(10, io.DisplaySize.y - 420), ImGuiCond_FirstUseEver);
    // Starts collapsed the first time only; later the author's choice stays.
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Measure")) return ImGui::End();
    const FrameFigures& last = lastFrameFigures();
    const int count = frameFigureCount();
    ImGui::Text("%.1f frames/s", static_cast<double>(io.Framerate));
    // Director time comes from editClock, measured in syncDirectorToClock, not from the frame
    // figures.
    ImGui::Text("director %.2f ms (the clock's frames), meshes %.2f ms, drawing %.2f ms", editClock.directorMs,
                last.meshMs, last.drawMs);
    ImGui::Text("%u vertices, %u triangles, %u draw calls", last.vertices, last.triangles, last.drawCalls);
    const ImVec2 size(300, 50);
    // Values above each fixed maximum are clipped.
    ImGui::PlotLines("frame ms", figure<&FrameFigures::totalMs>, nullptr, count, 0, nullptr, 0.0f, 50.0f, size);
    ImGui::PlotLines("meshes ms", figure<&FrameFigures::meshMs>, nullptr, count, 0, nullptr, 0.0f, 20.0f, size);
    ImGui::PlotLines("drawing ms", figure<&FrameFigures::drawMs>, nullptr, count, 0, nullptr, 0.0f, 50.0f, size);
    // FLT_MAX makes ImGui scale the triangle graph to its data.
    ImGui::PlotLines("triangles", triangles, nullptr, count, 0, nullptr, 0.0f, FLT_MAX, size);
    ImGui::Text("reloads %d, the last %.0f ms, %d textures painted again", editSource.reloads, editSource.lastReloadMs,
                editSource.texturesRepainted);
    ImGui::End();
}
