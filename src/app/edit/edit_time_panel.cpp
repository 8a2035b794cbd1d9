// The time panel: transport, speed, loop range, and the timeline bar with bars, beats, sections,
// every event (hover: its commands; click: jump to it) and the soundtrack's waveform under it.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/edit/edit_clock.h"
#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "app/edit/edit_waveform.h"
#include "app/shell.h"
#include "content/tempo.h"
#include "sequence/timeline.h"

namespace {

// Height in pixels of the strip with ticks and events; the waveform sits under it.
constexpr float BAR_HEIGHT = 46.0f;
constexpr float WAVE_HEIGHT = 28.0f;

// Bars count from 0 and the beat is the fraction into the bar: with a 2000 ms bar and 500 ms beat,
// 4750 ms gives "bar 2 beat 1.50 (0:04.750)".
std::string clockText(double ms) {
    const int bar = static_cast<int>(ms / showTempo::barMs);
    const double beat = (ms - bar * double(showTempo::barMs)) / showTempo::beatMs;
    char text[64];
    std::snprintf(text, sizeof text, "bar %d beat %.2f  (%d:%06.3f)", bar, beat, static_cast<int>(ms / 60000),
                  std::fmod(ms / 1000.0, 60.0));
    return text;
}

// Only '/' separates folders: "content/show/intro.show" gives "intro".
std::string fileStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A header "file:line" when the event has a source place, then one line per command: its name, or
// "cmd" plus the code when the code is out of the table or has no name, then its named operands
// and, for commands that take one, its duration.
std::string commandsOf(const showlang::Event& e) {
    std::string text = e.where.file.empty() ? std::string() : e.where.file + ":" + std::to_string(e.where.line) + "\n";
    for (int i = 0; i < e.commandCount; ++i) {
        const showlang::Command& c = e.commands[static_cast<size_t>(i)];
        const CommandInfo* info = c.kind < COMMAND_CODE_COUNT ? &COMMANDS[c.kind] : nullptr;
        text += info && info->name ? info->name : "cmd" + std::to_string(c.kind);
        for (int k = 0; info && k < info->operandCount; ++k)
            text += std::string(" ") + info->operands[k] + "=" + std::to_string(c.ops[static_cast<size_t>(k)]);
        if (info && info->usesDuration) text += " for " + std::to_string(c.duration.totalMs()) + " ms";
        text += "\n";
    }
    return text;
}

void transport() {
    if (ImGui::Button("|<")) seekEditClock(0);
    ImGui::SameLine();
    if (ImGui::Button("<")) stepEditClock(-1);
    ImGui::SameLine();
    if (ImGui::Button(editClock.playing ? "Pause" : "Play", ImVec2(60, 0))) editClock.playing = !editClock.playing;
    ImGui::SameLine();
    if (ImGui::Button(">")) stepEditClock(1);
    ImGui::SameLine();
    // The radio buttons compare the speed exactly with these values, so any other speed leaves
    // none selected.
    static const double SPEEDS[] = {0.25, 0.5, 1.0};
    static const char* const SPEED_NAMES[] = {"1/4x", "1/2x", "1x"};
    for (int i = 0; i < 3; ++i) {
        ImGui::SameLine();
        if (ImGui::RadioButton(SPEED_NAMES[i], editClock.speed == SPEEDS[i])) editClock.speed = SPEEDS[i];
    }
    ImGui::SameLine();
    ImGui::Checkbox("Loop", &editClock.looping);
    ImGui::SameLine();
    // The loop ends are set independently; the band is drawn only once the end lies after the
    // start.
    if (ImGui::SmallButton("from here")) editClock.loopFromMs = editClock.showMs;
    ImGui::SameLine();
    if (ImGui::SmallButton("to here")) editClock.loopToMs = editClock.showMs;
    ImGui::SameLine();
    ImGui::Text("  %s", clockText(editClock.showMs).c_str());
}

// Linear: 0 ms at the left edge, SHOW_LENGTH_MS at the right.
float xOf(double ms, float left, float width) { return left + static_cast<float>(ms / SHOW_LENGTH_MS) * width; }

void timelineBar() {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float left = origin.x, top = origin.y;
    // One invisible button over both strips gives the hover, click and drag tests below.
    ImGui::InvisibleButton("timeline", ImVec2(width, BAR_HEIGHT + WAVE_HEIGHT));
    const bool hovered = ImGui::IsItemHovered();
    draw->AddRectFilled(origin, ImVec2(left + width, top + BAR_HEIGHT + WAVE_HEIGHT), IM_COL32(20, 20, 28, 255));
    if (editClock.looping && editClock.loopToMs > editClock.loopFromMs)
        draw->AddRectFilled(ImVec2(xOf(editClock.loopFromMs, left, width), top),
                            ImVec2(xOf(editClock.loopToMs, left, width), top + BAR_HEIGHT), IM_COL32(60, 90, 160, 90));
    // Beats, bars, and a label every eighth bar.
    for (int beat = 0; beat * double(showTempo::beatMs) <= SHOW_LENGTH_MS; ++beat) {
        const float x = xOf(beat * double(showTempo::beatMs), left, width);
        // Tick length marks the kind: 22 px for a section, 12 for a bar, 5 for a beat; section
        // ticks are labelled with their bar number.
        const bool bar = beat % showTempo::beatsPerBar == 0;
        const bool section = beat % (showTempo::beatsPerBar * showTempo::sectionBars) == 0;
        draw->AddLine(ImVec2(x, top + BAR_HEIGHT - (section ? 22 : bar ? 12 : 5)), ImVec2(x, top + BAR_HEIGHT),
                      section ? IM_COL32(200, 200, 220, 255) : bar ? IM_COL32(140, 140, 160, 255) : IM_COL32(80, 80, 95, 255));
        if (section) draw->AddText(ImVec2(x + 2, top + BAR_HEIGHT - 22), IM_COL32(160, 160, 180, 255),
                                   std::to_string(beat / showTempo::beatsPerBar).c_str());
    }
    // Events, and the source file of the first event of each run of one file: the show's sections.
    std::string previousFile;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const showlang::Event* under = nullptr;
    for (const showlang::Event& e : editSource.show.events) {
        const float x = xOf(static_cast<double>(e.time.totalMs()), left, width);
        draw->AddTriangleFilled(ImVec2(x - 4, top), ImVec2(x + 4, top), ImVec2(x, top + 8), IM_COL32(255, 190, 60, 255));
        // A file name is drawn only where the file changes from the previous event in the list.
        if (e.where.file != previousFile) {
            draw->AddText(ImVec2(x + 3, top + 8), IM_COL32(255, 220, 150, 255), fileStem(e.where.file).c_str());
            previousFile = e.where.file;
        }
        // An event is under the mouse within 4 px sideways and in the top 12 px; where markers
        // overlap, the later event in the list wins.
        if (hovered && std::fabs(mouse.x - x) <= 4 && mouse.y < top + 12) under = &e;
    }
    drawWaveform(draw, ImVec2(left, top + BAR_HEIGHT), width, WAVE_HEIGHT);
    const float playhead = xOf(editClock.showMs, left, width);
    draw->AddLine(ImVec2(playhead, top), ImVec2(playhead, top + BAR_HEIGHT + WAVE_HEIGHT), IM_COL32(255, 80, 80, 255), 2);
    // Over an event, the tooltip shows its time and commands and a click jumps exactly to it;
    // elsewhere, holding the button seeks to the mouse's position, e.g. the middle of the bar to
    // half of SHOW_LENGTH_MS.
    if (under) {
        ImGui::SetTooltip("%s%s", clockText(static_cast<double>(under->time.totalMs())).c_str(),
                          ("\n" + commandsOf(*under)).c_str());
        if (ImGui::IsItemClicked()) seekEditClock(static_cast<double>(under->time.totalMs()));
    } else if (ImGui::IsItemActive()) {
        seekEditClock((mouse.x - left) / width * SHOW_LENGTH_MS);
    }
}

}  // namespace

void drawTimePanel() {
    const ImGuiIO& io = ImGui::GetIO();
    // Pinned every frame to the bottom 120 px, full width, so a window resize moves it with the
    // display.
    ImGui::SetNextWindowPos(ImVec2(0, io.DisplaySize.y - 120), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, 120), ImGuiCond_Always);
    ImGui::Begin("Time", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    transport();
    timelineBar();
    ImGui::End();
}
