#include "content/show_tables.h"

#include <cstdio>

#include "content/show_loader.h"
#include "scene/table_check.h"
#include "texgen/texture_programs.h"

ShowTables showTables;

namespace {

enum class Presence { Required, Optional };

bool readTable(const std::string& dir, const char* name, Presence presence, std::vector<uint8_t>& bytes,
               std::string& error) {
    const std::string path = dir + "/" + name;
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (presence == Presence::Optional) return true;
        error = path + ": cannot open the table";
        return false;
    }
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = path + ": cannot read the table";
    return !failed;
}

}  // namespace

bool validateShowTables(const ShowTables& t, std::string& error) {
    return checkSceneStream(t.scenes.data(), t.scenes.size(), error) &&
           checkMaterialTable(t.materials.data(), t.materials.size(), error) &&
           checkPresetTable(t.presets.data(), t.presets.size(), error) &&
           checkTimeline(t.timeline.data(), t.timeline.size(), error) &&
           validateTexturePrograms(t.textures.data(), t.textures.size(), error) &&
           checkFontTable(t.font.data(), t.font.size(), error);
}

bool loadShowDirectory(const std::string& dir, ShowTables& out, std::string& error) {
    ShowTables t;
    if (!readTable(dir, "scenes.bin", Presence::Required, t.scenes, error) ||
        !readTable(dir, "materials.bin", Presence::Required, t.materials, error) ||
        !readTable(dir, "presets.bin", Presence::Required, t.presets, error) ||
        !readTable(dir, "timeline.bin", Presence::Required, t.timeline, error) ||
        !readTable(dir, "textures.bin", Presence::Required, t.textures, error) ||
        !readTable(dir, "font.bin", Presence::Optional, t.font, error))
        return false;
    if (!validateShowTables(t, error)) return false;
    out = std::move(t);
    return true;
}
