// showc texture: runs a show's texture programs outside the show, as the player does at start-up,
// and writes one slot's bitmap or, with --steps, every step of its program.
//   showc texture --program HEX [--program HEX ...] --raw OUT.bgra [--png OUT.png]
//   showc texture DIR --slot K [--steps] --png OUT.png|OUTDIR [--raw OUT.bgra]
//   showc texture SHOW.show --texture NAME [--steps] --png OUT.png|OUTDIR [--raw OUT.bgra]
//   showc texture DIR|SHOW.show --hashes [--workers N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "app/shell.h"
#include "commands.h"
#include "content/content_loader.h"
#include "content/show_loader.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_printer.h"
#include "content/suggest.h"
#include "platform/file_write.h"
#include "platform/image_write.h"
#include "texgen/texture_hash.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace {

constexpr const char* USAGE =
    "usage: showc texture --program HEX [--program HEX ...] --raw OUT.bgra [--png OUT.png]\n"
    "       showc texture DIR --slot K [--steps] --png OUT.png|OUTDIR [--raw OUT.bgra]\n"
    "       showc texture SHOW.show --texture NAME [--steps] --png OUT.png|OUTDIR [--raw OUT.bgra]\n"
    "       showc texture DIR|SHOW.show --hashes [--workers N]";

struct Options {
    std::vector<std::string> programs;  // hex
    std::string input;                  // a tables directory (--slot) or a show source (--texture)
    std::string rawPath, pngPath, textureName;
    long slot = -1;
    bool slotGiven = false;
    bool steps = false;  // --png names a directory for every step
    bool hashes = false;  // the whole stage, a hash of every program's bitmap
    long workers = -1;    // threads the stage runs programs on; -1: the player's
};

int bad(const std::string& message) {
    std::fprintf(stderr, "showc texture: %s\n", message.c_str());
    return 2;
}

int failed(const std::string& message) {
    std::fprintf(stderr, "showc texture: %s\n", message.c_str());
    return 1;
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

// Threads for the stage, 1-8, or -1 for anything else.
long parseWorkers(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return *text && !*end && v >= 1 && v <= 8 ? v : -1;
}

// What is missing or does not go together; empty when the options make one of the four forms.
std::string optionsProblem(const Options& o) {
    if (o.workers != -1 && !o.hashes) return "--workers goes with --hashes";
    if (!o.programs.empty()) {
        if (!o.input.empty() || o.slotGiven || !o.textureName.empty() || o.steps || o.hashes)
            return "--program runs bare programs: it takes no show, --slot, --texture, --steps or --hashes";
        return o.rawPath.empty() ? "--program needs --raw OUT.bgra" : "";
    }
    if (o.input.empty()) return "no show given";
    if (o.hashes)
        return o.slotGiven || !o.textureName.empty() || o.steps || !o.pngPath.empty() || !o.rawPath.empty()
                   ? "--hashes runs the whole stage: it takes no --slot, --texture, --steps, --png or --raw"
                   : "";
    if (o.slotGiven == !o.textureName.empty())
        return "give --slot K with a tables directory or --texture NAME with a show source";
    if (o.slotGiven && o.slot < 0) return "--slot takes a slot number from 0 to 255";
    if (o.steps && o.pngPath.empty()) return "--steps needs --png OUTDIR";
    if (o.pngPath.empty() && o.rawPath.empty()) return "no --png OUT.png (or --raw OUT.bgra) given";
    if (o.steps && !o.rawPath.empty()) return "--steps writes PNGs only; --raw goes without it";
    return "";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--program" || arg == "--raw" || arg == "--png" || arg == "--slot" ||
                            arg == "--texture" || arg == "--workers";
        if (valued && i + 1 >= argc) return error = arg + " needs a value", false;
        if (arg == "--program") o.programs.push_back(argv[++i]);
        else if (arg == "--raw") o.rawPath = argv[++i];
        else if (arg == "--png") o.pngPath = argv[++i];
        else if (arg == "--slot") o.slot = parseSlot(argv[++i]), o.slotGiven = true;
        else if (arg == "--texture") o.textureName = argv[++i];
        else if (arg == "--steps") o.steps = true;
        else if (arg == "--hashes") o.hashes = true;
        else if (arg == "--workers") {
            o.workers = parseWorkers(argv[++i]);
            if (o.workers < 0) return error = "--workers takes a number of threads from 1 to 8", false;
        }
        else if (arg.rfind("--", 0) != 0 && o.input.empty()) o.input = arg;
        else return error = "unexpected argument '" + arg + "'", false;
    }
    error = optionsProblem(o);
    return error.empty();
}

// What runs: the tables, the slot whose program is looked at and, from a source, the model that
// names its scenes and presets and knows where each instruction was written.
struct Run {
    ShowTables tables;
    showlang::Show show;
    uint32_t slot = 0;
    bool wholeShow = false;  // the scene tables are there to load, for scene captures
};

bool sameLine(const showlang::SrcPos& a, const showlang::SrcPos& b) { return a.line == b.line && a.file == b.file; }

// Warnings written on the texture's own lines: what the show's other records draw is no concern here.
void printTextureWarnings(const showlang::Diagnostics& diags, const showlang::Texture& texture) {
    for (const showlang::Diagnostic& d : diags.list) {
        bool ours = sameLine(d.where, texture.where);
        for (const showlang::TexInstruction& ins : texture.instructions) ours = ours || sameLine(d.where, ins.where);
        if (ours) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
    }
}

// The show source compiled as `showc build` does, stopping with its error.
int compileSource(const Options& o, Run& run, showlang::Diagnostics& diags) {
    if (showlang::compileShow(o.input, run.show, run.tables, diags)) return 0;
    for (const auto& d : diags.list) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
    return 2;
}

// The source compiled, the texture found by name.
int loadSource(const Options& o, Run& run) {
    showlang::Diagnostics diags;
    if (const int failure = compileSource(o, run, diags)) return failure;
    std::vector<std::string> names;
    for (size_t i = 0; i < run.show.textures.size(); ++i) {
        const showlang::Texture& t = run.show.textures[i];
        if (t.name != o.textureName) {
            if (!t.spare) names.push_back(t.name);
            continue;
        }
        if (t.spare) return bad("texture '" + t.name + "' is spare: it is stored but never run");
        printTextureWarnings(diags, t);
        run.slot = static_cast<uint32_t>(i);  // the textures that run come first, in slot order
        run.wholeShow = true;
        return 0;
    }
    return bad("no texture '" + o.textureName + "' in " + o.input + suggest::didYouMean(o.textureName, names));
}

int loadTables(const Options& o, Run& run) {
    std::string error;
    if (!loadShowDirectory(o.input, run.tables, error)) return bad(error);
    TexProgramTable parts;
    splitTextureTable(run.tables.textures.data(), run.tables.textures.size(), parts);
    if (static_cast<uint32_t>(o.slot) >= parts.programsRun())
        return bad("the show has no program for slot " + std::to_string(o.slot) + " (it runs " +
                   std::to_string(parts.programsRun()) + ")");
    run.slot = static_cast<uint32_t>(o.slot);
    run.wholeShow = true;
    return 0;
}

// A tables directory or a show source, every program of it run.
int loadWholeShow(const Options& o, Run& run) {
    std::string error;
    showlang::Diagnostics diags;
    if (std::filesystem::is_directory(o.input)) {
        if (!loadShowDirectory(o.input, run.tables, error)) return bad(error);
    } else if (const int failure = compileSource(o, run, diags)) {
        return failure;
    }
    TexProgramTable parts;
    splitTextureTable(run.tables.textures.data(), run.tables.textures.size(), parts);
    run.slot = parts.programsRun() > 0 ? parts.programsRun() - 1 : 0;
    run.wholeShow = true;
    return 0;
}

int loadPrograms(const Options& o, Run& run) {
    std::vector<uint8_t> stream;
    for (const std::string& hex : o.programs)
        if (!parseHex(hex, stream)) return bad("not a hex byte string: " + hex);
    run.tables.textures = makeTextureTable(stream.data(), stream.size(), static_cast<uint32_t>(o.programs.size()));
    std::string error;
    if (!validateTexturePrograms(run.tables.textures.data(), run.tables.textures.size(), error)) return bad(error);
    run.slot = static_cast<uint32_t>(o.programs.size() - 1);
    return 0;
}

// A capture needs real pixels; everything else runs on the null device.
bool usesSceneCapture(const std::vector<uint8_t>& textures, uint32_t programs) {
    TexProgramTable table;
    splitTextureTable(textures.data(), textures.size(), table);
    TexStreamWalker walk(table.stream, table.streamSize, table.opArgCount);
    TexProgramHeader header;
    TexInstructionView ins;
    for (uint32_t k = 0; k < programs && walk.readHeader(header); ++k)
        for (uint32_t i = 0; i < header.instructions() && walk.readInstruction(ins); ++i)
            if (ins.opcode == TEX_OP_RNDSCN) return true;
    return false;
}

// The player's offscreen start at its default size: a capture grabs a back buffer of that size.
bool startDevice(bool gl, std::string& error) {
    const DisplaySettings size;
    return startOffscreenDevice(size.width, size.height, gl ? gfx::Backend::GL : gfx::Backend::Null, error);
}

std::vector<TexStep> stepsSeen;  // of the slot looked at; their bitmaps stay in the step history
uint32_t stepSlot = 0;

void keepStep(const TexStep& step) {
    if (step.slot == stepSlot) stepsSeen.push_back(step);
}

// The show's tables live, as the player has them when its texture stage runs.
void loadRunTables(const Run& run) {
    showTables = run.tables;
    if (run.wholeShow)
        loadContentTables();
    else
        loadGlyphFont();
}

// The programs up to the slot, as the player runs them after loading the rest of the show: each
// program starts from what the one before left, and a scene capture draws the show's own scene.
void runThroughSlot(const Run& run, bool keepSteps) {
    loadRunTables(run);
    stepSlot = run.slot;
    texStepHook = keepSteps ? keepStep : nullptr;
    runTexturePrograms(showTables.textures.data(), showTables.textures.size(), run.slot + 1);
    texStepHook = nullptr;
}

// The PNG is for looking at: colour only, opaque (most textures leave alpha 0). The raw file keeps
// all four channels.
bool writeBitmapPng(const std::string& path, const uint8_t* bitmap, int side, std::string& error) {
    const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
    std::vector<uint8_t> rgba(bytes);
    for (size_t i = 0; i < bytes; i += 4) {
        rgba[i] = bitmap[i + 2];
        rgba[i + 1] = bitmap[i + 1];
        rgba[i + 2] = bitmap[i];
        rgba[i + 3] = 255;
    }
    return writePngRgba(path, rgba.data(), side, side, error);
}

bool writeSlotBitmap(const Options& o, std::string& error) {
    if (!o.rawPath.empty() && !writeWholeFile(o.rawPath, texgen.currentBitmap, bitmapBytes(), error)) return false;
    return o.pngPath.empty() || writeBitmapPng(o.pngPath, texgen.currentBitmap, texgen.texSide, error);
}

// step-07-FillRct.png: numbers wide enough for the program's last step, so that names sort in order.
std::string stepFileName(const TexStep& step) {
    char name[64];
    std::snprintf(name, sizeof name, "step-%0*d-%s.png", step.instructions >= 100 ? 3 : 2, step.step,
                  showlang::texOpSourceName(step.instruction.opcode).c_str());
    return name;
}

// The instruction as source, after where it was written when the show came from source.
std::string stepSource(const Run& run, const TexStep& step) {
    const TexInstructionView& view = step.instruction;
    showlang::TexInstruction ins;
    ins.opcode = view.opcode;
    ins.operands.assign(view.operands, view.operands + view.operandCount);
    if (view.text) ins.text.assign(view.text, view.textLength);
    std::string where;
    if (run.slot < run.show.textures.size()) {
        const showlang::SrcPos& at = run.show.textures[run.slot].instructions[static_cast<size_t>(step.step) - 1].where;
        where = at.file + ":" + std::to_string(at.line) + "  ";
    }
    return where + showlang::printTexInstruction(run.show, ins);
}

// A directory to write into, made when missing; anything else in the way is refused (exit 2).
int prepareStepDir(const std::string& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::is_directory(status)) return 0;
    if (std::filesystem::is_regular_file(status))
        return bad("will not write the steps into " + dir + ": it is a file, not a directory");
    if (std::filesystem::exists(status)) return bad("will not write the steps into " + dir + ": it is not a directory");
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(dir, ec)))
        return bad("will not write the steps into " + dir + ": it is a symbolic link to nothing");
    return 0;
}

int writeSteps(const Options& o, const Run& run) {
    std::error_code ec;
    std::filesystem::create_directories(o.pngPath, ec);
    if (ec) return failed("cannot create " + o.pngPath + ": " + ec.message());
    if (stepsSeen.empty()) std::printf("no instructions: the slot's bitmap is the cleared start\n");
    for (const TexStep& step : stepsSeen) {
        const std::string name = stepFileName(step);
        std::string error;
        if (!writeBitmapPng(o.pngPath + "/" + name, step.bitmap, step.side, error)) return failed(error);
        std::printf("%s  %s\n", name.c_str(), stepSource(run, step).c_str());
    }
    return 0;
}

std::vector<std::string> slotHashes;  // one line per program, in slot order

// The lines a player built elsewhere (the browser's) prints for its slots, to compare with these.
void keepHash(uint8_t slot, uint8_t slotMode, int32_t side, const uint8_t* bitmap) {
    char line[96];
    formatSlotHash(line, sizeof line, slot, slotMode, side, bitmap);
    slotHashes.push_back(line);
}

// The whole stage as the player runs it at start-up (on `workers` threads when given), a line for
// each program's bitmap.
void printHashes(const Run& run, long workers) {
    loadRunTables(run);
    if (workers > 0) texStageWorkers = static_cast<int>(workers);
    texResultHook = keepHash;
    buildTextures(showTables.textures.data(), showTables.textures.size());
    texResultHook = nullptr;
    for (const std::string& line : slotHashes) std::printf("%s\n", line.c_str());
}

}  // namespace

int commandTexture(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) return bad(error + "\n" + USAGE);
    Run run;
    const int loaded = !o.programs.empty() ? loadPrograms(o, run)
                       : o.hashes          ? loadWholeShow(o, run)
                       : o.slotGiven       ? loadTables(o, run)
                                           : loadSource(o, run);
    if (loaded != 0) return loaded;
    if (o.steps && prepareStepDir(o.pngPath) != 0) return 2;
    if (!startDevice(usesSceneCapture(run.tables.textures, run.slot + 1), error)) return failed(error);
    if (o.hashes) {
        printHashes(run, o.workers);
        return 0;
    }
    runThroughSlot(run, o.steps);
    if (o.steps) return writeSteps(o, run);
    if (!writeSlotBitmap(o, error)) return failed(error);
    return 0;
}
