/*
 * Reads a show's tables from a directory, then checks every table before anything uses them.
 */
#include "content/show_loader.h"

#include <utility>

#include "content/table_check.h"
#include "content/table_files.h"
#include "texgen/texture_programs.h"

bool validateShowTables(const ShowTables& t, std::string& error) {
    // The checks stop at the first failing table, so `error` holds only that table's message.
    return checkSceneStream(t.scenes.data(), t.scenes.size(), error) &&
           checkMaterialTable(t.materials.data(), t.materials.size(), error) &&
           checkPresetTable(t.presets.data(), t.presets.size(), error) &&
           checkTimeline(t.timeline.data(), t.timeline.size(), error) &&
           validateTexturePrograms(t.textures.data(), t.textures.size(), error) &&
           checkFontTable(t.font.data(), t.font.size(), error);
}

bool loadShowDirectory(const std::string& dir, ShowTables& out, std::string& error) {
    // Filling a local first leaves `out` untouched when reading or checking fails.
    ShowTables t;
    if (!readShowTables(dir, t, error) || !validateShowTables(t, error)) return false;
    out = std::move(t);
    return true;
}
