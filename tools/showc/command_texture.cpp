// showc texture: runs stored texture programs outside the show and writes the resulting bitmap.
//   showc texture --program HEX [--program HEX ...] --raw OUT.bgra [--png OUT.png]
//   showc texture DIR --slot K --png OUT.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "app/shell.h"
#include "commands.h"
#include "content/show_tables.h"
#include "content/table_files.h"
#include "platform/file_read.h"
#include "platform/file_write.h"
#include "platform/image_write.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace {

struct Options {
    std::vector<std::string> programs;  // hex
    std::string dir, rawPath, pngPath;
    long slot = -1;
};

int bad(const char* message, const std::string& detail = {}) {
    std::fprintf(stderr, "showc texture: %s%s\n", message, detail.c_str());
    return 2;
}

bool parseHex(const std::string& hex, std::vector<uint8_t>& out) {
    std::string digits;
    for (char c : hex)
        if (c != ' ' && c != ':' && c != '_') digits.push_back(c);
    if (digits.size() % 2 != 0) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (*end != 0) return false;
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// A texture slot 0-255, or -1 for anything else.
long parseSlot(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return *text && !*end && v >= 0 && v < TEX_MAX_PROGRAMS ? v : -1;
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--program" && hasValue) o.programs.push_back(argv[++i]);
        else if (arg == "--raw" && hasValue) o.rawPath = argv[++i];
        else if (arg == "--png" && hasValue) o.pngPath = argv[++i];
        else if (arg == "--slot" && hasValue) o.slot = parseSlot(argv[++i]);
        else if (arg.rfind("--", 0) != 0 && o.dir.empty()) o.dir = arg;
        else return false;
    }
    if (!o.dir.empty()) return o.programs.empty() && o.slot >= 0 && !o.pngPath.empty();
    return !o.programs.empty() && !o.rawPath.empty();
}

// A capture needs real pixels; everything else runs on the null device.
bool usesSceneCapture(const TexProgramTable& table, uint32_t programs) {
    const uint8_t* p = table.stream;
    for (uint32_t k = 0; k < programs; ++k) {
        const uint8_t steps = p[0];
        p += 3;
        for (int s = 1; s < steps; ++s) {
            const uint8_t opcode = *p++;
            if (opcode == 9 && table.opArgCount[9] > 0 && p[0] < 128) return true;
            p += table.opArgCount[opcode];
            if (opcode == TEX_OP_TXTOUT) p += std::strlen(reinterpret_cast<const char*>(p)) + 1;
        }
    }
    return false;
}

// The player's offscreen start at its default size: a capture grabs a back buffer of that size.
bool startDevice(bool gl) {
    const DisplaySettings size;
    std::string error;
    return startOffscreenDevice(size.width, size.height, gl ? gfx::Backend::GL : gfx::Backend::Null, error);
}

// The PNG is for looking at: colour only, opaque (most textures leave alpha 0). The raw file keeps
// all four channels.
bool writeOutputs(const Options& o, std::string& error) {
    const size_t bytes = bitmapBytes();
    const uint8_t* bitmap = texgen.currentBitmap;
    if (!o.rawPath.empty() && !writeWholeFile(o.rawPath, bitmap, bytes, error)) return false;
    if (!o.pngPath.empty()) {
        std::vector<uint8_t> rgba(bytes);
        for (size_t i = 0; i < bytes; i += 4) {
            rgba[i] = bitmap[i + 2];
            rgba[i + 1] = bitmap[i + 1];
            rgba[i + 2] = bitmap[i];
            rgba[i + 3] = 255;
        }
        if (!writePngRgba(o.pngPath, rgba.data(), texgen.texSide, texgen.texSide, error)) return false;
    }
    return true;
}

}  // namespace

int commandTexture(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o))
        return bad("usage: showc texture --program HEX [--program HEX ...] --raw OUT.bgra [--png OUT.png]\n"
                   "       showc texture DIR --slot K --png OUT.png");
    std::vector<uint8_t> table;
    uint32_t runCount = 0;
    if (o.dir.empty()) {
        std::vector<uint8_t> stream;
        for (const std::string& hex : o.programs)
            if (!parseHex(hex, stream)) return bad("not a hex byte string: ", hex);
        table = makeTextureTable(stream.data(), stream.size(), static_cast<uint32_t>(o.programs.size()));
        runCount = static_cast<uint32_t>(o.programs.size());
    } else {
        const TableFile& file = TABLE_FILES[TEXTURE_TABLE_FILE];
        std::string error;
        if (readRegularFile(o.dir + "/" + file.name, file.limit, table, error) != FileRead::Ok) return bad("", error);
        runCount = static_cast<uint32_t>(o.slot) + 1;
    }
    std::string error;
    if (!validateTexturePrograms(table.data(), table.size(), error)) return bad("", error);
    TexProgramTable parts;
    splitTextureTable(table.data(), table.size(), parts);
    if (runCount > parts.programsRun()) return bad("the show has no program for slot ", std::to_string(o.slot));

    if (!startDevice(usesSceneCapture(parts, runCount))) return bad("cannot create the device");
    showTables.textures = table;
    const uint8_t* cursor = parts.stream;
    for (uint32_t slot = 0; slot < runCount; ++slot)
        cursor = runTextureProgram(cursor, static_cast<uint8_t>(slot), parts.opArgCount);
    if (!writeOutputs(o, error)) {
        std::fprintf(stderr, "showc texture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
