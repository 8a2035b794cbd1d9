/*
 * Unpacks the raw tables in showTables into the engine's live state. The scene table is one stream
 * of 16-bit words read in a fixed order: first each scene's object columns, then each object's
 * modifier list. The material, camera-preset and timeline tables are fixed-size records, each
 * loaded up to both the stored count and the engine's capacity. loadContentTables does only this;
 * loadContent also runs the texture stage on the textures table.
 */
#include "content/content_loader.h"

#include <cstddef>
#include <cstdint>

#include "content/scene_columns.h"
#include "content/show_tables.h"
#include "platform/little_endian.h"
#include "scene/camera.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "content/table_format.h"
#include "sequence/timeline.h"
#include "texgen/texture_stage.h"

namespace {

// The scene stream, one 16-bit word per value, read strictly in order.
struct WordStream {
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
    // Each call consumes two bytes, so every reader must take its words in stream order or all
    // later values shift.
    uint16_t next() {
        const uint16_t w = tableWord(data, size, offset);
        offset += 2;
        return w;
    }
};

// A count beyond the tables is never written past them, even from a table that skipped the check.
int storedSceneCount(WordStream& stream) {
    // Read as signed, a stored 0xFFFF gives -1, so the scene loops run zero times; only the upper
    // bound needs the clamp.
    const int count = static_cast<int16_t>(stream.next());
    return count > SCENE_COUNT ? SCENE_COUNT : count;
}

void loadObjectColumns(WordStream& stream) {
    // Only the low byte counts: a word of 0x0105 gives 5 objects.
    const uint8_t n = static_cast<uint8_t>(stream.next() & 0xFF);
    const int sceneIndex = scene.currentScene;
    scene.objectCount[sceneIndex] = n;
    // Column-major: with three objects the words run column 0 of objects 0, 1, 2, then column 1 of
    // each, so this nesting must match the writer's.
    for (int column = 0; column < SCENE_COLUMNS; ++column)
        for (int i = 0; i < n; ++i) loadSceneColumn(scene.objects[objectIndex(sceneIndex, i)], column, stream.next());
}

void loadModifierList(WordStream& stream, ModifierList& list) {
    const uint8_t count = static_cast<uint8_t>(stream.next() & 0xFF);
    list.count = count < MODIFIER_SLOTS ? count : MODIFIER_SLOTS;
    for (int m = 0; m < count; ++m) {
        // Entries past the 64 of a list are read (to stay in step with the stream) but not kept.
        Modifier scratch;
        Modifier& e = m < MODIFIER_SLOTS ? list.entries[m] : scratch;
        int16_t* const params[MODIFIER_PARAM_COUNT] = {&e.param0, &e.param1, &e.param2, &e.param3, &e.param4};
        for (int16_t* p : params) *p = static_cast<int16_t>(stream.next());
        e.kind = static_cast<uint8_t>(stream.next() & 0xFF);
    }
}

// 0.015625 is 1/64: byte 64 gives 1.0 and 255 gives about 3.98.
float materialChannel(uint8_t byte) { return static_cast<float>(byte * 0.015625); }

void setColour(ColourValue& c, const uint8_t* rgb) {
    c.r = materialChannel(rgb[0]);
    c.g = materialChannel(rgb[1]);
    c.b = materialChannel(rgb[2]);
}

// k counts 16-bit fields, so field k sits at byte 2k, read signed and little-endian.
int16_t presetValue(const uint8_t* record, int k) { return readLeS16(record + 2 * k); }

}  // namespace

void loadSceneStream() {
    const std::vector<uint8_t>& table = showTables.scenes;
    WordStream stream{table.data(), table.size()};
    selectScene(0);
    const int sceneCount = storedSceneCount(stream);
    for (int s = 0; s < sceneCount; ++s) {
        loadObjectColumns(stream);
        // loadObjectColumns fills scene.currentScene, so the next scene is selected after each
        // one, starting from scene 0 above.
        selectScene(static_cast<uint8_t>(s + 1));
    }
    // The modifier lists follow the last scene's columns in the same stream.
    selectScene(0);
    for (int s = 0; s < sceneCount; ++s) {
        for (int i = 0; i < scene.objectCount[s]; ++i) loadModifierList(stream, scene.modifiers[objectIndex(s, i)]);
        selectScene(static_cast<uint8_t>(s + 1));
    }
    selectScene(0);
}

void loadMaterials() {
    const std::vector<uint8_t>& table = showTables.materials;
    // A trailing partial record is dropped: 2.5 records' worth of bytes loads 2.
    const size_t records = table.size() / STORED_MATERIAL_BYTES;
    for (size_t j = 0; j < STORED_MATERIALS && j < records; ++j)
        loadMaterial(static_cast<int>(j), table.data() + j * STORED_MATERIAL_BYTES);
}

void loadMaterial(int j, const uint8_t* b) {
    MaterialRecord& m = scene.materials[j];
    // Alphas and the emissive colour keep what device creation gave them.
    setColour(m.Diffuse, b + MAT_DIFFUSE);
    setColour(m.Specular, b + MAT_SPECULAR);
    setColour(m.Ambient, b + MAT_AMBIENT);
    m.Power = static_cast<float>(b[MAT_POWER]);
    scene.displaceTexture[j] = b[MAT_HEIGHT_TEX];
    scene.displaceAmount[j] = b[MAT_HEIGHT_AMOUNT];
    scene.stage1Op[j] = b[MAT_STAGE1_OP];
    scene.stage1Tex[j] = b[MAT_STAGE1_TEX];
    scene.stage2Op[j] = b[MAT_STAGE2_OP];
    scene.stage2Tex[j] = b[MAT_STAGE2_TEX];
}

void loadCameraPresets() {
    const std::vector<uint8_t>& table = showTables.presets;
    const size_t records = table.size() / STORED_PRESET_BYTES;
    for (size_t p = 0; p < STORED_PRESETS && p < records; ++p) {
        const uint8_t* r = table.data() + p * STORED_PRESET_BYTES;
        CameraState c;
        c.targetX = presetValue(r, PRESET_TARGET_X);
        c.targetY = presetValue(r, PRESET_TARGET_X + 1);
        c.targetZ = presetValue(r, PRESET_TARGET_X + 2);
        c.eyeX = presetValue(r, PRESET_EYE_X);
        c.eyeY = presetValue(r, PRESET_EYE_X + 1);
        c.eyeZ = presetValue(r, PRESET_EYE_X + 2);
        c.roll = presetValue(r, PRESET_ROLL) * 0.01;
        // Roll is stored in hundredths (4500 gives 45.0); scale in 64ths (64 gives 1.0, 256 gives
        // 4.0).
        c.scale = presetValue(r, PRESET_SCALE) * 4 / 256.0;
        setCameraPreset(static_cast<int>(p), c);
    }
    useCameraPreset(0);
}

void loadTimeline() {
    const std::vector<uint8_t>& table = showTables.timeline;
    const uint8_t count = static_cast<uint8_t>(tableU32(table.data(), table.size(), 0) & 0xFF);
    const size_t stored = table.size() < STORED_TIMELINE_HEADER_BYTES
                              ? 0
                              : (table.size() - STORED_TIMELINE_HEADER_BYTES) / STORED_EVENT_BYTES;
    // The header's count is kept only up to the events the table actually holds: a count of 40
    // with room for 30 loads 30; a table shorter than its header loads none.
    timeline.eventCount = static_cast<uint8_t>(count < stored ? count : stored);
    for (int e = 0; e < timeline.eventCount; ++e)
        timeline.events[e] = decodeStoredEvent(table.data() + STORED_TIMELINE_HEADER_BYTES + e * STORED_EVENT_BYTES);
}

// An empty font table passes null rather than an empty vector's data pointer.
void loadGlyphFont() { useGlyphFont(showTables.font.empty() ? nullptr : showTables.font.data()); }

void loadContentTables() {
    loadSceneStream();
    loadMaterials();
    loadCameraPresets();
    loadTimeline();
    loadGlyphFont();
}

void loadContent() {
    loadContentTables();
    buildTextures(showTables.textures.data(), showTables.textures.size());
}
