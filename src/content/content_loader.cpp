#include "content/content_loader.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/show_tables.h"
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
    uint16_t next() {
        const uint16_t w = tableWord(data, size, offset);
        offset += 2;
        return w;
    }
};

using ColumnRule = void (*)(ObjectRecord&, uint16_t);

template <uint8_t ObjectRecord::*Field>
void lowByte(ObjectRecord& o, uint16_t w) {
    o.*Field = static_cast<uint8_t>(w & 0xFF);
}

// The high part of a 16-bit field: (h mod 256) * 256.
template <int16_t ObjectRecord::*Field>
void highPart(ObjectRecord& o, uint16_t w) {
    o.*Field = static_cast<int16_t>(static_cast<uint16_t>((w & 0xFF) << 8));
}

// Positions store their high part biased, so that the bias is the zero band.
template <int16_t ObjectRecord::*Field>
void biasedHighPart(ObjectRecord& o, uint16_t w) {
    o.*Field = static_cast<int16_t>(static_cast<uint16_t>(((w - POSITION_HIGH_BIAS) & 0xFF) << 8));
}

// The low part is added to the high part modulo 65536.
template <int16_t ObjectRecord::*Field>
void lowPart(ObjectRecord& o, uint16_t w) {
    o.*Field = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(o.*Field) + w));
}

// The rule of every column of the scene stream, placed by the column's name.
constexpr std::array<ColumnRule, SCENE_COLUMNS> sceneColumnRules() {
    std::array<ColumnRule, SCENE_COLUMNS> r{};
    r[COL_TEX_REP_U] = lowByte<&ObjectRecord::texRepU>;
    r[COL_TEX_REP_V] = lowByte<&ObjectRecord::texRepV>;
    r[COL_MAT_IDX] = lowByte<&ObjectRecord::matIdx>;
    r[COL_NORM_MODE] = lowByte<&ObjectRecord::normMode>;
    r[COL_SEG_U] = lowByte<&ObjectRecord::segU>;
    r[COL_SEG_V] = lowByte<&ObjectRecord::segV>;
    r[COL_SIZE_X_HIGH] = highPart<&ObjectRecord::sizeX>;
    r[COL_SIZE_X_LOW] = lowPart<&ObjectRecord::sizeX>;
    r[COL_SIZE_Y_HIGH] = highPart<&ObjectRecord::sizeY>;
    r[COL_SIZE_Y_LOW] = lowPart<&ObjectRecord::sizeY>;
    r[COL_SIZE_Z_HIGH] = highPart<&ObjectRecord::sizeZ>;
    r[COL_SIZE_Z_LOW] = lowPart<&ObjectRecord::sizeZ>;
    r[COL_TEX_IDX] = lowByte<&ObjectRecord::texIdx>;
    r[COL_SHAPE] = lowByte<&ObjectRecord::shape>;
    r[COL_POS_X_HIGH] = biasedHighPart<&ObjectRecord::posX>;
    r[COL_POS_X_LOW] = lowPart<&ObjectRecord::posX>;
    r[COL_POS_Y_HIGH] = biasedHighPart<&ObjectRecord::posY>;
    r[COL_POS_Y_LOW] = lowPart<&ObjectRecord::posY>;
    r[COL_POS_Z_HIGH] = biasedHighPart<&ObjectRecord::posZ>;
    r[COL_POS_Z_LOW] = lowPart<&ObjectRecord::posZ>;
    r[COL_BLEND] = lowByte<&ObjectRecord::blend>;
    r[COL_LINK_OBJ] = lowByte<&ObjectRecord::linkObj>;
    r[COL_LINK_MODE] = lowByte<&ObjectRecord::linkMode>;
    return r;
}
constexpr std::array<ColumnRule, SCENE_COLUMNS> SCENE_COLUMN_RULES = sceneColumnRules();

// A count beyond the tables is never written past them, even from a table that skipped the check.
int storedSceneCount(WordStream& stream) {
    const int count = static_cast<int16_t>(stream.next());
    return count > SCENE_COUNT ? SCENE_COUNT : count;
}

void loadObjectColumns(WordStream& stream) {
    const uint8_t n = static_cast<uint8_t>(stream.next() & 0xFF);
    const int sceneIndex = scene.currentScene;
    scene.objectCount[sceneIndex] = n;
    for (const ColumnRule rule : SCENE_COLUMN_RULES)
        for (int i = 0; i < n; ++i) rule(scene.objects[objectIndex(sceneIndex, i)], stream.next());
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

float materialChannel(uint8_t byte) { return static_cast<float>(byte * 0.015625); }

void setColour(ColourValue& c, const uint8_t* rgb) {
    c.r = materialChannel(rgb[0]);
    c.g = materialChannel(rgb[1]);
    c.b = materialChannel(rgb[2]);
}

int16_t presetValue(const uint8_t* record, int k) {
    return static_cast<int16_t>(static_cast<uint16_t>(record[2 * k] | (record[2 * k + 1] << 8)));
}

}  // namespace

void loadSceneStream() {
    const std::vector<uint8_t>& table = showTables.scenes;
    WordStream stream{table.data(), table.size()};
    scene.currentScene = 0;
    const int sceneCount = storedSceneCount(stream);
    for (int s = 0; s < sceneCount; ++s) {
        loadObjectColumns(stream);
        ++scene.currentScene;
    }
    // The modifier lists follow the last scene's columns in the same stream.
    scene.currentScene = 0;
    for (int s = 0; s < sceneCount; ++s) {
        for (int i = 0; i < scene.objectCount[s]; ++i) loadModifierList(stream, scene.modifiers[objectIndex(s, i)]);
        ++scene.currentScene;
    }
    scene.currentScene = 0;
}

void loadMaterials() {
    const std::vector<uint8_t>& table = showTables.materials;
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
        CameraState& c = camera.cameraPresets[p];
        c.targetX = presetValue(r, PRESET_TARGET_X);
        c.targetY = presetValue(r, PRESET_TARGET_X + 1);
        c.targetZ = presetValue(r, PRESET_TARGET_X + 2);
        c.eyeX = presetValue(r, PRESET_EYE_X);
        c.eyeY = presetValue(r, PRESET_EYE_X + 1);
        c.eyeZ = presetValue(r, PRESET_EYE_X + 2);
        c.roll = presetValue(r, PRESET_ROLL) * 0.01;
        c.scale = presetValue(r, PRESET_SCALE) * 4 / 256.0;
    }
    camera.cameraState = camera.cameraPresets[0];
}

void loadTimeline() {
    const std::vector<uint8_t>& table = showTables.timeline;
    const uint8_t count = static_cast<uint8_t>(tableU32(table.data(), table.size(), 0) & 0xFF);
    const size_t stored = table.size() < STORED_TIMELINE_HEADER_BYTES
                              ? 0
                              : (table.size() - STORED_TIMELINE_HEADER_BYTES) / STORED_EVENT_BYTES;
    timeline.eventCount = static_cast<uint8_t>(count < stored ? count : stored);
    for (int e = 0; e < timeline.eventCount; ++e)
        timeline.events[e] = decodeStoredEvent(table.data() + STORED_TIMELINE_HEADER_BYTES + e * STORED_EVENT_BYTES);
}

void loadContentTables() {
    loadSceneStream();
    loadMaterials();
    loadCameraPresets();
    loadTimeline();
}

void loadContent() {
    loadContentTables();
    buildTextures(showTables.textures.data(), showTables.textures.size());
}
