// The inspector: scenes and their objects with every field, modifier list and link; materials with
// their side tables; camera presets; the slides and paths running now. A field edited here changes the
// picture at once (the live record) and, when the edit ends, the show (so scrubbing keeps it) until the
// source is built again; "Source line" prints the edited record as the line to paste back.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "app/edit/edit_view.h"
#include "content/content_loader.h"
#include "content/showlang/show_names.h"
#include "content/showlang/show_printer.h"
#include "content/table_format.h"
#include "mesh/modifier_kinds.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "scene/shape_traits.h"
#include "sequence/paths.h"
#include "sequence/slides.h"

namespace {

// Kept across frames so drawInspectorPanel shows it under the tabs until the next print replaces
// it; empty means nothing has been printed.
std::string printedLine;  // the last record printed for pasting back

void showPrinted(const std::string& text) {
    printedLine = text;
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    ImGui::SetClipboardText(text.c_str());
}

// The model's object into the live record (the fields the inspector edits).
void toLive(const showlang::Object& o, ObjectRecord& r) {
    // Copies all the edited fields on each call, whichever one changed, so the live record always
    // matches the model object.
    r.posX = o.pos[0], r.posY = o.pos[1], r.posZ = o.pos[2];
    r.sizeX = o.size[0], r.sizeY = o.size[1], r.sizeZ = o.size[2];
    r.segU = o.segU, r.segV = o.segV, r.texRepU = o.texRepU, r.texRepV = o.texRepV;
    r.matIdx = o.matIdx, r.texIdx = o.texIdx, r.blend = o.blend, r.normMode = o.normMode;
    r.linkObj = o.linkObj, r.linkMode = o.linkMode;
}

// After a widget: the live record follows every change, the show follows when the edit ends.
void afterEdit(bool changed, const std::function<void()>& live) {
    // The live record updates on every changed frame of a drag; applyEditedShow runs once, when
    // the widget lets go after an edit.
    if (changed) live();
    if (ImGui::IsItemDeactivatedAfterEdit()) applyEditedShow();
}

bool byteField(const char* label, uint8_t& value) {
    // Edited through an int so InputInt can be used; typing 300 stores 255 and -4 stores 0, and
    // the call still counts as changed.
    int v = value;
    const bool changed = ImGui::InputInt(label, &v);
    if (changed) value = static_cast<uint8_t>(std::clamp(v, 0, 255));
    return changed;
}

void objectFields(int s, int k) {
    showlang::Object& o = editSource.show.scenes[static_cast<size_t>(s)].objects[static_cast<size_t>(k)];
    // objectIndex maps the scene and object pair to the live record for the same object.
    ObjectRecord& live = scene.objects[objectIndex(s, k)];
    auto sync = [&] { toLive(o, live); };
    const ShapeTraits& traits = shapeTraits(o.shape);
    // Shapes whose traits have no name show "shape".
    ImGui::Text("%s  (%s)", o.name.c_str(), traits.name ? traits.name : "shape");
    // The source position appears only for objects that have a file.
    if (!o.where.file.empty()) ImGui::TextDisabled("%s:%d", o.where.file.c_str(), o.where.line);
    afterEdit(ImGui::DragScalarN("pos (u)", ImGuiDataType_S16, o.pos.data(), 3, 1.0f), sync);
    afterEdit(ImGui::DragScalarN("size (u)", ImGuiDataType_S16, o.size.data(), 3, 1.0f), sync);
    afterEdit(byteField("grid columns", o.segU), sync);
    afterEdit(byteField("grid rows", o.segV), sync);
    afterEdit(byteField("repeat u", o.texRepU), sync);
    afterEdit(byteField("repeat v", o.texRepV), sync);
    afterEdit(byteField("material", o.matIdx), sync);
    afterEdit(byteField("texture slot", o.texIdx), sync);
    afterEdit(byteField("blend", o.blend), sync);
    afterEdit(byteField("normals", o.normMode), sync);
    afterEdit(byteField("link object", o.linkObj), sync);
    afterEdit(byteField("link mode", o.linkMode), sync);
    // The live modifier list at the same object index; entry m pairs with the model's modifier m.
    ModifierList& list = scene.modifiers[objectIndex(s, k)];
    if (!o.modifiers.empty() && ImGui::TreeNode("modifiers", "modifiers (%d)", static_cast<int>(o.modifiers.size()))) {
        for (size_t m = 0; m < o.modifiers.size(); ++m) {
            showlang::Modifier& mod = o.modifiers[m];
            ImGui::PushID(static_cast<int>(m));
            // A kind number past the table shows "Kind".
            const char* kind = mod.kind < MODIFIER_KIND_COUNT ? MODIFIER_KINDS[mod.kind].name : nullptr;
            ImGui::Text("%2zu %s", m, kind ? kind : "Kind");
            ImGui::SameLine(150);
            ImGui::SetNextItemWidth(-1);
            // All MODIFIER_PARAM_COUNT parameters drag as one row; the lambda copies the five
            // named fields into the live entry.
            afterEdit(ImGui::DragScalarN("##p", ImGuiDataType_S16, mod.param.data(), MODIFIER_PARAM_COUNT, 1.0f), [&] {
                Modifier& e = list.entries[m];
                e.param0 = mod.param[0], e.param1 = mod.param[1], e.param2 = mod.param[2];
                e.param3 = mod.param[3], e.param4 = mod.param[4];
            });
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    // printObjectLines prints the record from the edited model, so the line holds the values
    // changed here.
    if (ImGui::Button("Source line")) showPrinted(showlang::printObjectLines(editSource.show, s, k));
}

void objectsTab() {
    const std::vector<showlang::Scene>& scenes = editSource.show.scenes;
    // Static so the choice lasts between frames; the starting 2 is reset to 0 below when the show
    // has fewer scenes.
    static int sceneShown = 2;
    // A scene selected through editView takes over from the combo's own choice.
    if (editView.selectedScene >= 0) sceneShown = editView.selectedScene;
    if (sceneShown >= static_cast<int>(scenes.size())) sceneShown = 0;
    // The index is clamped before the empty check, and an empty show returns before any indexing.
    if (scenes.empty()) return;
    if (ImGui::BeginCombo("scene", scenes[static_cast<size_t>(sceneShown)].name.c_str())) {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (ImGui::Selectable(scenes[i].name.c_str(), static_cast<int>(i) == sceneShown)) {
                sceneShown = static_cast<int>(i);
                // Choosing another scene clears the object selection, since an object index
                // belongs to one scene.
                editView.selectedScene = sceneShown;
                editView.selectedObject = -1;
            }
        ImGui::EndCombo();
    }
    // An out-of-range current scene prints "?".
    ImGui::Text("showing now: %s", scene.currentScene < scenes.size() ? scenes[scene.currentScene].name.c_str() : "?");
    ImGui::BeginChild("objects", ImVec2(0, 120), true);
    const auto& objects = scenes[static_cast<size_t>(sceneShown)].objects;
    for (size_t k = 0; k < objects.size(); ++k) {
        const bool selected = editView.selectedScene == sceneShown && editView.selectedObject == static_cast<int>(k);
        const ShapeTraits& t = shapeTraits(objects[k].shape);
        const std::string label = objects[k].name + "  " + (t.name ? t.name : "");
        if (ImGui::Selectable(label.c_str(), selected)) {
            editView.selectedScene = sceneShown;
            editView.selectedObject = static_cast<int>(k);
        }
    }
    ImGui::EndChild();
    // Fields appear only for a selection in this scene that is still inside the object list.
    if (editView.selectedScene == sceneShown && editView.selectedObject >= 0 &&
        editView.selectedObject < static_cast<int>(objects.size()))
        objectFields(sceneShown, editView.selectedObject);
}

void materialsTab() {
    // Static so the choice lasts between frames; reset to 0 when the list shrinks below it.
    static int shown = 0;
    auto& materials = editSource.show.materials;
    if (materials.empty()) return;
    if (shown >= static_cast<int>(materials.size())) shown = 0;
    if (ImGui::BeginCombo("material", materials[static_cast<size_t>(shown)].name.c_str())) {
        for (size_t i = 0; i < materials.size(); ++i)
            if (ImGui::Selectable(materials[i].name.c_str(), static_cast<int>(i) == shown)) shown = static_cast<int>(i);
        ImGui::EndCombo();
    }
    showlang::Material& m = materials[static_cast<size_t>(shown)];
    // The live record only: the show's tables change when the edit ends (so a reload compares them
    // with what really played).
    auto live = [&] { loadMaterial(shown, m.bytes.data()); };
    static const char* const NAMES[] = {"diffuse", "specular", "ambient"};
    // Each colour is three consecutive bytes starting at its AT offset, in the same order as
    // NAMES.
    static const int AT[] = {MAT_DIFFUSE, MAT_SPECULAR, MAT_AMBIENT};
    for (int c = 0; c < 3; ++c) {
        float rgb[3];
        // A byte of 64 shows as 1.0, and the HDR flag lets values above 1 through, up to 255 / 64
        // (about 3.98); editing 1.5 writes back 1.5 * 64 + 0.5 = 96.5, stored as 96.
        for (int i = 0; i < 3; ++i) rgb[i] = m.bytes[static_cast<size_t>(AT[c] + i)] / 64.0f;
        const bool changed = ImGui::ColorEdit3(NAMES[c], rgb, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR);
        if (changed)
            for (int i = 0; i < 3; ++i)
                m.bytes[static_cast<size_t>(AT[c] + i)] = static_cast<uint8_t>(std::clamp(rgb[i] * 64.0f + 0.5f, 0.0f, 255.0f));
        // Called once per colour, because IsItemDeactivatedAfterEdit looks at the widget just
        // drawn.
        afterEdit(changed, live);
    }
    afterEdit(byteField("power", m.bytes[MAT_POWER]), live);
    afterEdit(byteField("height texture", m.bytes[MAT_HEIGHT_TEX]), live);
    afterEdit(byteField("height amount", m.bytes[MAT_HEIGHT_AMOUNT]), live);
    // Read-only: each stage stores its operation byte followed by its texture byte; an unknown
    // operation shows "?".
    for (int stage : {MAT_STAGE1_OP, MAT_STAGE2_OP}) {
        const char* name = showlang::STAGE_OP_NAMES.name(m.bytes[static_cast<size_t>(stage)]);
        ImGui::Text("stage %d: %s, texture %d", stage == MAT_STAGE1_OP ? 1 : 2, name ? name : "?",
                    m.bytes[static_cast<size_t>(stage + 1)]);
    }
    if (ImGui::Button("Source line")) showPrinted(showlang::printMaterialLine(editSource.show, shown));
}

void presetsTab() {
    for (size_t p = 0; p < editSource.show.presets.size(); ++p) {
        // The camera presets are read by the same position as the show's preset list.
        const CameraState& c = camera.cameraPresets[p];
        ImGui::Text("%-14s target %.0f,%.0f,%.0f eye %.0f,%.0f,%.0f roll %.2f scale %.3f",
                    editSource.show.presets[p].name.c_str(), c.targetX, c.targetY, c.targetZ, c.eyeX, c.eyeY, c.eyeZ,
                    c.roll, c.scale);
    }
}

void runningTab() {
    const CameraState& c = camera.cameraState;
    ImGui::Text("camera: target %.0f,%.0f,%.0f eye %.0f,%.0f,%.0f roll %.2f scale %.3f", c.targetX, c.targetY,
                c.targetZ, c.eyeX, c.eyeY, c.eyeZ, c.roll, c.scale);
    ImGui::Text("camera slide: %s", slides.cameraSlide.active ? "running" : "none");
    int materialsSliding = 0;
    for (const MaterialSlide& m : slides.materialSlides) materialsSliding += m.active ? 1 : 0;
    ImGui::Text("material slides: %d", materialsSliding);
    // Only the first objectSlideCount entries are scanned, and inactive ones are skipped.
    for (int i = 0; i < slides.objectSlideCount; ++i) {
        const ObjectSlide& o = slides.objectSlides[i];
        if (o.active) ImGui::BulletText("object slide: scene %d object %d from scene %d object %d", o.destScene,
                                        o.destObject, o.srcScene, o.srcObject);
    }
    ImGui::Text("camera spline: %s", paths.cameraSpline.active ? "running" : "none");
    ImGui::Text("object path runs: %d", paths.pathRunCount);
}

}  // namespace

void drawInspectorPanel() {
    const ImGuiIO& io = ImGui::GetIO();
    // FirstUseEver places the window 430 pixels in from the right edge only once, so the author's
    // moves and resizes stay.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 430, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 460), ImGuiCond_FirstUseEver);
    // ImGui needs End after every Begin, even when the window is collapsed.
    if (!ImGui::Begin("Inspector")) return ImGui::End();
    if (ImGui::BeginTabBar("tabs")) {
        // The comma operator runs EndTabItem only when BeginTabItem opened the tab.
        if (ImGui::BeginTabItem("Objects")) objectsTab(), ImGui::EndTabItem();
        if (ImGui::BeginTabItem("Materials")) materialsTab(), ImGui::EndTabItem();
        if (ImGui::BeginTabItem("Presets")) presetsTab(), ImGui::EndTabItem();
        if (ImGui::BeginTabItem("Running")) runningTab(), ImGui::EndTabItem();
        ImGui::EndTabBar();
    }
    // The last printed line stays below the tabs whichever tab is open.
    if (!printedLine.empty()) {
        ImGui::Separator();
        ImGui::TextWrapped("%s", printedLine.c_str());
        ImGui::TextDisabled("(copied, and printed on stdout)");
    }
    ImGui::End();
}
