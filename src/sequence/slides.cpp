/*
 * Keeps the slides' state and advances it. Each start records the director's eventTime, and each
 * per-frame update blends live camera, material or object values from a start state toward a
 * target by the progress at showTime. Material and object slides read their start and target from
 * the start copies, and write back to them when a slide is taken over or ends, so a later slide
 * begins where the earlier one left off. Object slides sit in a list that is compacted at the
 * start of each update.
 */
#include "sequence/slides.h"

#include <cstring>
#include <initializer_list>

#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/blend.h"
#include "sequence/camera_capture.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/start_copies.h"

SlideState slides;

// Zeroing leaves every slide inactive and the object slide list empty.
void resetSlides() { std::memset(&slides, 0, sizeof slides); }

void stopSlides() {
    std::memset(slides.objectSlides, 0, sizeof slides.objectSlides);
    slides.objectSlideCount = 0;
    std::memset(slides.materialSlides, 0, sizeof slides.materialSlides);
    stopCameraSlide();
}

void stopCameraSlide() { slides.cameraSlide.active = 0; }

// ---- Camera slide ----

void startCameraSlide(uint8_t fromPreset, uint8_t toPreset, double length) {
    CameraSlide& s = slides.cameraSlide;
    s.fromPreset = fromPreset;
    s.toPreset = toPreset;
    s.startTime = director.eventTime;
    s.length = length;
    s.active = 1;
    // From the next frame the slide alone sets the camera, whereas a spline start leaves a running
    // slide on.
    stopCameraCapture();
    stopCameraSpline();
}

void updateCameraSlide() {
    CameraSlide& s = slides.cameraSlide;
    if (!s.active) return;
    const Progress p = progressAt(director.showTime, s.startTime, s.length);
    if (p.ended) {
        // No final snap: the camera keeps what the last frame gave it, a little short of the
        // target. The stored show's cuts are timed against that.
        s.active = 0;
        return;
    }
    // The presets are read afresh each frame, so a preset changed mid-slide moves the camera at
    // once.
    const CameraState& from = camera.cameraPresets[s.fromPreset];
    const CameraState& to = camera.cameraPresets[s.toPreset];
    CameraState c;
    c.targetX = blend(from.targetX, to.targetX, p);
    c.targetY = blend(from.targetY, to.targetY, p);
    c.targetZ = blend(from.targetZ, to.targetZ, p);
    c.eyeX = blend(from.eyeX, to.eyeX, p);
    c.eyeY = blend(from.eyeY, to.eyeY, p);
    c.eyeZ = blend(from.eyeZ, to.eyeZ, p);
    c.roll = blend(from.roll, to.roll, p);
    c.scale = blend(from.scale, to.scale, p);
    setCamera(c);
}

// ---- Material slides ----

void startMaterialSlide(uint8_t material, uint8_t target, uint8_t restart, double length) {
    MaterialSlide& s = slides.materialSlides[material];
    // A slide that is still running hands over where it stands, not where it began.
    if (s.active) setMaterialStart(material, scene.materials[material]);
    s.active = 1;
    s.target = target;
    s.length = length;
    s.startTime = director.eventTime;
    // restart 1 replaces that start with the material's show-start record, so the blend begins
    // from its initial look.
    if (restart == 1) setMaterialStart(material, copies.materialInitial[material]);
}

namespace {

float blendChannel(float from, float to, const Progress& p) { return static_cast<float>(blend(from, to, p)); }

void blendColour(ColourValue& live, const ColourValue& from, const ColourValue& to, const Progress& p) {
    live.r = blendChannel(from.r, to.r, p);
    live.g = blendChannel(from.g, to.g, p);
    live.b = blendChannel(from.b, to.b, p);
}

// Blends from copies.materialStart[j], the start recorded for this material, toward the target
// material's start copy rather than its live record.
void updateMaterialSlide(int j) {
    MaterialSlide& s = slides.materialSlides[j];
    const Progress p = progressAt(director.showTime, s.startTime, s.length);
    if (p.ended) {
        s.active = 0;
        // The target becomes both the live record and the new start, so a later slide on this
        // material blends from it.
        setMaterialStart(j, copies.materialStart[s.target]);
        scene.materials[j] = copies.materialStart[s.target];
        return;  // displaceAmount keeps the value of the last blended frame
    }
    const MaterialRecord& from = copies.materialStart[j];
    const MaterialRecord& to = copies.materialStart[s.target];
    MaterialRecord& live = scene.materials[j];
    blendColour(live.Diffuse, from.Diffuse, to.Diffuse, p);
    blendColour(live.Ambient, from.Ambient, to.Ambient, p);
    blendColour(live.Specular, from.Specular, to.Specular, p);
    live.Power = blendChannel(from.Power, to.Power, p);
    // The displacement blends between the two materials' displaceStart values and is truncated to
    // an integer.
    scene.displaceAmount[j] = truncToI32(blend(copies.displaceStart[j], copies.displaceStart[s.target], p));
}

}  // namespace

void updateMaterialSlides() {
    for (int j = 0; j < MATERIAL_SLIDE_SLOTS; ++j)
        if (slides.materialSlides[j].active) updateMaterialSlide(j);
}

// ---- Object slides ----

namespace {

// Every running slide's slots have copies: startObjectSlide does not start one without them.
SlotCopies& destCopies(const ObjectSlide& s) { return *slotCopies(objectIndex(s.destScene, s.destObject)); }
SlotCopies& srcCopies(const ObjectSlide& s) { return *slotCopies(objectIndex(s.srcScene, s.srcObject)); }

// Jumps the destination to the source's start state: modifier entries (not the count), position
// and size go into both the live object and its start copy, so a later slide on it begins from
// that end state.
void finishObjectSlide(const ObjectSlide& s) {
    const int d = objectIndex(s.destScene, s.destObject);
    SlotCopies& dest = destCopies(s);
    const SlotCopies& src = srcCopies(s);
    const ModifierList& from = src.modifierStart;
    // The source count may exceed the 64 entries only in a corrupt table; never copy past the list.
    const int count = from.count < MODIFIER_SLOTS ? from.count : MODIFIER_SLOTS;
    for (int m = 0; m < count; ++m) {
        scene.modifiers[d].entries[m] = from.entries[m];
        dest.modifierStart.entries[m] = from.entries[m];
    }
    const ObjectRecord& o = src.objectStart;
    for (ObjectRecord* r : {&scene.objects[d], &dest.objectStart}) {
        r->posX = o.posX;
        r->posY = o.posY;
        r->posZ = o.posZ;
        r->sizeX = o.sizeX;
        r->sizeY = o.sizeY;
        r->sizeZ = o.sizeZ;
    }
}

// Keeps the active slides in their order and drops the rest.
void compactObjectSlides() {
    int kept = 0;
    for (int i = 0; i < slides.objectSlideCount; ++i)
        if (slides.objectSlides[i].active) slides.objectSlides[kept++] = slides.objectSlides[i];
    slides.objectSlideCount = static_cast<uint8_t>(kept);
}

int16_t blendField(int16_t from, int16_t to, const Progress& p) { return truncToI16(blend(from, to, p)); }

// Blends from the destination's start copy to the source's start copy; the live count and each
// entry's kind take the source's values at once.
void blendModifiers(const ObjectSlide& s, const Progress& p) {
    const ModifierList& to = srcCopies(s).modifierStart;
    const ModifierList& from = destCopies(s).modifierStart;
    ModifierList& live = scene.modifiers[objectIndex(s.destScene, s.destObject)];
    live.count = to.count;
    const int count = to.count < MODIFIER_SLOTS ? to.count : MODIFIER_SLOTS;
    for (int m = 0; m < count; ++m) {
        Modifier& l = live.entries[m];
        const Modifier& a = from.entries[m];
        const Modifier& b = to.entries[m];
        l.kind = b.kind;
        // Only parameters that still differ from the target are written.
        if (l.param0 != b.param0) l.param0 = blendField(a.param0, b.param0, p);
        if (l.param1 != b.param1) l.param1 = blendField(a.param1, b.param1, p);
        if (l.param2 != b.param2) l.param2 = blendField(a.param2, b.param2, p);
        if (l.param3 != b.param3) l.param3 = blendField(a.param3, b.param3, p);
        if (l.param4 != b.param4) l.param4 = blendField(a.param4, b.param4, p);
    }
}

void blendObject(const ObjectSlide& s, const Progress& p) {
    const ObjectRecord& a = destCopies(s).objectStart;
    const ObjectRecord& b = srcCopies(s).objectStart;
    ObjectRecord& live = scene.objects[objectIndex(s.destScene, s.destObject)];
    // Fields that start and target agree on are left alone: something else may be moving them.
    if (a.posX != b.posX) live.posX = blendField(a.posX, b.posX, p);
    if (a.posY != b.posY) live.posY = blendField(a.posY, b.posY, p);
    if (a.posZ != b.posZ) live.posZ = blendField(a.posZ, b.posZ, p);
    if (a.sizeX != b.sizeX) live.sizeX = blendField(a.sizeX, b.sizeX, p);
    if (a.sizeY != b.sizeY) live.sizeY = blendField(a.sizeY, b.sizeY, p);
    if (a.sizeZ != b.sizeZ) live.sizeZ = blendField(a.sizeZ, b.sizeZ, p);
}

}  // namespace

// A slide already running on this destination is finished first, so the destination holds that
// slide's end state, and it is marked inactive for compaction.
void startObjectSlide(uint8_t destScene, uint8_t destObject, uint8_t srcScene, uint8_t srcObject,
                      uint8_t restart, double length) {
    for (int i = 0; i < slides.objectSlideCount; ++i) {
        ObjectSlide& s = slides.objectSlides[i];
        if (s.active && s.destScene == destScene && s.destObject == destObject) {
            finishObjectSlide(s);
            s.active = 0;
        }
    }
    // The count is a byte: a full list would wrap it and lose every running slide. Make room from
    // slides that have ended since the last frame; when none has, the new slide is not started.
    if (slides.objectSlideCount == MAX_OBJECT_SLIDES) compactObjectSlides();
    if (slides.objectSlideCount == MAX_OBJECT_SLIDES) return;
    // slotCopies makes the copies on first use and gives null only when the copy table is full;
    // then nothing is started.
    SlotCopies* dest = slotCopies(objectIndex(destScene, destObject));
    if (!dest || !slotCopies(objectIndex(srcScene, srcObject))) return;
    ObjectSlide& s = slides.objectSlides[slides.objectSlideCount];
    s.length = length;
    s.startTime = director.eventTime;
    s.active = 1;
    s.destScene = destScene;
    s.destObject = destObject;
    s.srcScene = srcScene;
    s.srcObject = srcObject;
    // restart 1 sets the destination's start back to its show-start record and modifier entries,
    // up to the current start count.
    if (restart == 1) {
        dest->objectStart = dest->objectInitial;
        const int count = dest->modifierStart.count < MODIFIER_SLOTS ? dest->modifierStart.count : MODIFIER_SLOTS;
        for (int m = 0; m < count; ++m) dest->modifierStart.entries[m] = dest->modifierInitial.entries[m];
    }
    ++slides.objectSlideCount;
}

void updateObjectSlides() {
    // Slides that ended on the last frame or were finished by a start are dropped here. Slides
    // that end in this loop stay in the list, inactive, until the next call.
    compactObjectSlides();
    for (int i = 0; i < slides.objectSlideCount; ++i) {
        ObjectSlide& s = slides.objectSlides[i];
        const Progress p = progressAt(director.showTime, s.startTime, s.length);
        // Unlike the camera slide, an object slide finishes on its exact target state.
        if (p.ended) {
            s.active = 0;
            finishObjectSlide(s);
            continue;
        }
        blendModifiers(s, p);
        blendObject(s, p);
    }
}
