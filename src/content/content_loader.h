// Unpacks the stored show (showTables) into the live tables, once, when the show starts: objects,
// modifier lists, materials, camera presets, the timeline, and the textures the programs paint.
// The tables are checked before (validateShowTables); the unpacking itself never reads past one.
// An interrupt stops the texture stage part-way (texStageStopped).
#pragma once
#include <cstdint>

void loadContent();
// loadContent without the texture stage (which the caller runs from showTables.textures itself).
void loadContentTables();

// The steps of loadContent, in its order; each reads its own table from its start.
void loadSceneStream();
void loadMaterials();
// One stored material record (STORED_MATERIAL_BYTES) into material `j` and its side tables.
void loadMaterial(int j, const uint8_t* record);
void loadCameraPresets();
void loadTimeline();
// The show's own font (font.bin) for the text operator, or the built-in one when it brings none.
void loadGlyphFont();
