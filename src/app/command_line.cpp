/*
 * Turns the program's arguments into Options, driven by a single table of option rows that give
 * each option's argument, the modes it applies to, an optional numeric range, the function that
 * stores its value, and its help lines. parseCommandLine reads argv left to right and applies each
 * option as it comes. Only after every argument has been read does it choose one mode from the
 * output options given. It then refuses any option whose modes leave out that mode, and checks the
 * --from/--to order and the --video size. The --help text and the list of option names are both
 * produced from the same table.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/number_option.h"
#include "app/shell.h"
#include "app/video.h"

namespace {

// --every accepts 0.05 seconds up to the whole show length in seconds, and --cols accepts 1 to
// 256.
constexpr NumberRange EVERY_RANGE{0.05, SHOW_LENGTH_MS / 1000.0, false, " seconds"};
constexpr NumberRange COLUMNS_RANGE{1, 256, true, ""};

// One --render option serves both render modes; chooseMode tells them apart by whether --time or
// --from/--to was given.
constexpr uint8_t RENDER = MODE_RENDER_FRAME | MODE_RENDER_RANGE;
constexpr uint8_t STRETCH = MODE_RENDER_RANGE | MODE_VIDEO | MODE_CONTACT_SHEET;  // a stretch of the show
constexpr uint8_t OFFSCREEN = RENDER | MODE_VIDEO | MODE_CONTACT_SHEET;
// All bits set, so the test row->modes & o.mode passes for these rows whatever mode is chosen.
constexpr uint8_t EVERY_MODE = 0xFF;

// How messages name each mode.
struct ModeName {
    uint8_t mode;
    // Completes the refusal message, as in "does nothing in playback" or "does nothing with
    // --video".
    const char* preposition;
    const char* name;
};
const ModeName MODE_NAMES[] = {
    {MODE_PLAYBACK, "in", "playback"},
    {MODE_RENDER_FRAME, "with", "--render OUT.png --time SEC"},
    {MODE_RENDER_RANGE, "with", "--render DIR --from A --to B"},
    {MODE_VIDEO, "with", "--video"},
    {MODE_CONTACT_SHEET, "with", "--contact-sheet"},
    {MODE_DUMP_SHOW, "with", "--dump-show"},
    {MODE_LIST_MODES, "with", "--list-modes"},
    {MODE_EDIT, "with", "--edit"},
};

// "playback, --render or --video": the modes of `modes`, both renders as one when both are there.
std::string modeList(uint8_t modes) {
    // Worked example: for RENDER | MODE_VIDEO, the frame row adds "--render", the range row is
    // skipped, and the video row adds "--video", giving "--render or --video".
    std::vector<std::string> names;
    for (const ModeName& m : MODE_NAMES) {
        if (!(modes & m.mode)) continue;
        if ((modes & RENDER) == RENDER && (m.mode & RENDER)) {
            if (m.mode == MODE_RENDER_FRAME) names.push_back("--render");
            continue;
        }
        names.push_back(m.name);
    }
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

// A value that matches no entry falls back to the first entry, playback.
const ModeName& modeName(uint8_t mode) {
    for (const ModeName& m : MODE_NAMES)
        if (m.mode == mode) return m;
    return MODE_NAMES[0];
}

// An option's value: `text` as given and, for a number option, `number` already checked against its
// range. False with a message in `error` when the value is refused.
using Apply = bool (*)(Options& o, const char* text, double number, std::string& error);

// A line of --help: how the option is written there (null: its name and argument) and what it does,
// its lines after the first starting with a newline.
struct HelpLine {
    const char* form;
    const char* text;
};

struct OptionRow {
    const char* name;
    const char* argument;      // the value it takes, as --help names it; null for a switch
    uint8_t modes;             // the modes in which it means something
    const NumberRange* range;  // a number option's range; null for the others
    // Called on every occurrence, so for these rows a repeated option keeps the value given last.
    Apply apply;
    // Its lines of --help, in order; none for an option --help shows inside another's form (--time
    // in --render's).
    HelpLine help[2];
};

// Returns false so that a caller can refuse and fail in a single return statement.
bool refuse(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// The assignment yields true, which is also the success result.
bool setHelp(Options& o, const char*, double, std::string&) { return o.help = true; }

// In the order --help lists them.
const OptionRow OPTIONS[] = {
    {"--size", "WxH", MODE_PLAYBACK | OFFSCREEN | MODE_EDIT, nullptr,
     [](Options& o, const char* text, double, std::string& e) {
         // The parse result is both stored and returned, so a refused size leaves sizeGiven false
         // and stops parsing.
         return o.sizeGiven = parseSize("--size", text, o.width, o.height, e);
     },
     {{nullptr, "start at once with this back-buffer size"}}},
    {"--windowed", nullptr, MODE_PLAYBACK, nullptr,
     [](Options& o, const char*, double, std::string&) { return o.windowed = true; },
     {{nullptr, "start at once in a window"}}},
    {"--show", "DIR", MODE_PLAYBACK | OFFSCREEN, nullptr,
     [](Options& o, const char* text, double, std::string&) { return o.showDir = text, true; },
     {{nullptr, "play the raw tables in DIR instead of the built-in show"}}},
    // The modes that play sound.
    {"--soundtrack", "FILE", MODE_PLAYBACK | MODE_VIDEO | MODE_EDIT, nullptr,
     [](Options& o, const char* text, double, std::string& e) {
         // An explicitly empty argument is refused here instead of being taken as a file name.
         if (!*text) return refuse(e, "--soundtrack: give a file name");
         return o.soundtrack = text, true;
     },
     {{nullptr, "play FILE (Ogg Vorbis) instead of looking for vortelle.ogg in the\n"
                "--show directory, the current directory, then beside the program"}}},
    {"--dump-show", "DIR", MODE_DUMP_SHOW, nullptr,
     [](Options& o, const char* text, double, std::string&) { return o.dumpShowDir = text, true; },
     {{nullptr, "write the built-in show's raw tables into DIR and exit"}}},
    {"--render", "OUT.png|DIR", RENDER, nullptr,
     [](Options& o, const char* text, double, std::string&) { return o.renderOut = text, true; },
     {{"--render OUT.png --time SEC [--size WxH] [--fps N]", "render one frame offscreen as PNG"},
      {"--render DIR --from A --to B [--fps N] [--size WxH]", "render a range of frames as numbered PNGs"}}},
    {"--video", "OUT.mp4", MODE_VIDEO, nullptr,
     [](Options& o, const char* text, double, std::string& e) {
         // The container is chosen from the file name alone; a name with no known video extension
         // is refused together with the list of extensions that work.
         if (!videoContainerFor(text))
             return refuse(e, std::string("--video: '") + text + "' does not name a video file; end it in " +
                                  videoExtensionList());
         return o.videoOut = text, true;
     },
     {{"--video OUT.mp4 [--fps N] [--size WxH] [--from A --to B]",
       "the show (or a stretch of it) with its soundtrack, through ffmpeg"}}},
    {"--contact-sheet", "OUT.png", MODE_CONTACT_SHEET, nullptr,
     [](Options& o, const char* text, double, std::string&) { return o.contactSheetOut = text, true; },
     {{"--contact-sheet OUT.png [--every SEC] [--cols N] [--size WxH] [--from A --to B]",
       "frames every SEC seconds in a labelled grid"}}},
    {"--time", "SEC", MODE_RENDER_FRAME, &SHOW_TIME_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.time = v, o.timeGiven = true; }, {}},
    {"--from", "A", STRETCH, &SHOW_TIME_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.from = v, o.rangeGiven = true; }, {}},
    {"--to", "B", STRETCH, &SHOW_TIME_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.to = v, o.rangeGiven = true; }, {}},
    {"--fps", "N", OFFSCREEN, &FRAME_RATE_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.fps = static_cast<int>(v), true; }, {}},
    {"--every", "SEC", MODE_CONTACT_SHEET, &EVERY_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.every = v, true; }, {}},
    {"--cols", "N", MODE_CONTACT_SHEET, &COLUMNS_RANGE,
     [](Options& o, const char*, double v, std::string&) { return o.columns = static_cast<int>(v), true; }, {}},
    // The show has nothing to play from its last millisecond on, and the soundtrack has ended there.
    {"--seek", "SEC", MODE_PLAYBACK, &SHOW_TIME_RANGE,
     [](Options& o, const char* text, double v, std::string& e) {
         // The comparison is strict, so a time exactly equal to the show length is refused even
         // though it is the last point of the show.
         if (v < SHOW_LENGTH_MS / 1000.0) return o.seek = v, true;
         char length[64];
         std::snprintf(length, sizeof length, "%g seconds", SHOW_LENGTH_MS / 1000.0);
         return refuse(e, std::string("--seek: '") + text + "' is at or past the end of the show, which lasts " + length +
                              "; give a time before it");
     },
     {{nullptr, "start the show at SEC"}}},
    {"--loop", nullptr, MODE_PLAYBACK, nullptr, [](Options& o, const char*, double, std::string&) { return o.loop = true; },
     {{nullptr, "play the show again when it ends"}}},
    {"--vsync", nullptr, MODE_PLAYBACK, nullptr, [](Options& o, const char*, double, std::string&) { return o.vsync = true; },
     {{nullptr, "present in step with the display's retrace"}}},
    {"--aspect", "keep|stretch", MODE_PLAYBACK, nullptr,
     [](Options& o, const char* text, double, std::string& e) {
         // std::strcmp returns nonzero on a mismatch, so this refuses only text that is neither
         // word.
         if (std::strcmp(text, "keep") && std::strcmp(text, "stretch"))
             return refuse(e, std::string("--aspect: '") + text + "' is not keep or stretch");
         // Only "keep" sets keepAspect; "stretch" clears it.
         o.keepAspect = !std::strcmp(text, "keep");
         return true;
     },
     {{"--aspect keep", "letterbox the 4:3 picture instead of stretching it"}}},
    {"--stats", nullptr, MODE_PLAYBACK, nullptr, [](Options& o, const char*, double, std::string&) { return o.stats = true; },
     {{nullptr, "the time to the first frame, then frame figures and audio drift on stderr"}}},
    // The source is optional: a following argument that is not an option names it.
    {"--edit", nullptr, MODE_EDIT, nullptr, [](Options& o, const char*, double, std::string&) { return o.edit = true; },
     {{"--edit [SHOW.show] [--size WxH]", "the authoring mode: the show in a window with panels, reloaded\n"
                                          "when its source is saved (default: content/show/main.show)"}}},
    {"--list-modes", nullptr, MODE_LIST_MODES, nullptr,
     [](Options& o, const char*, double, std::string&) { return o.listModes = true; },
     {{nullptr, "the display modes the settings dialog offers"}}},
    {"--help", nullptr, EVERY_MODE, nullptr, setHelp, {{nullptr, "this text"}}},
    {"-h", nullptr, EVERY_MODE, nullptr, setHelp, {}},
};

// Matching is exact and by whole argument, so there is no "--opt=value" form; "-h" and "--help"
// are separate rows that share setHelp.
const OptionRow* findOption(const char* name) {
    for (const OptionRow& row : OPTIONS)
        if (!std::strcmp(row.name, name)) return &row;
    return nullptr;
}

// The mode the output options choose; false when they contradict each other.
bool chooseMode(Options& o, std::string& error) {
    // Each output option counts once, with the bool o.edit counting as 1, so any two of them
    // together are refused.
    const int outputs = !o.renderOut.empty() + !o.videoOut.empty() + !o.contactSheetOut.empty() + !o.dumpShowDir.empty() + o.edit;
    if (outputs > 1)
        return refuse(error, "--render, --video, --contact-sheet, --dump-show and --edit are separate runs: give one of them");
    if (!o.renderOut.empty()) {
        if (!o.timeGiven && !o.rangeGiven)
            return refuse(error, "--render needs --time SEC (one frame) or --from A --to B (a range)");
        // When both --time and --from/--to are given, --time wins, and the range options are then
        // refused later because STRETCH does not include the single-frame mode.
        o.mode = o.timeGiven ? MODE_RENDER_FRAME : MODE_RENDER_RANGE;
    } else if (!o.videoOut.empty()) {
        o.mode = MODE_VIDEO;
    } else if (!o.contactSheetOut.empty()) {
        o.mode = MODE_CONTACT_SHEET;
    } else if (!o.dumpShowDir.empty()) {
        o.mode = MODE_DUMP_SHOW;
    } else if (o.edit) {
        o.mode = MODE_EDIT;
    } else {
        // --list-modes takes effect only when no output option is given; otherwise its row's modes
        // miss the chosen mode and it is refused.
        o.mode = o.listModes ? MODE_LIST_MODES : MODE_PLAYBACK;
    }
    return true;
}

// H.264 in yuv420p keeps colour at half resolution, so the encoder refuses an odd width or height.
int evenSide(int side) { return side % 2 == 0 ? side : side > 1 ? side - 1 : 2; }

}  // namespace

namespace {

constexpr size_t HELP_FORM_COLUMNS = 25;  // a form this long or longer puts its text on the next line
// The 27 spaces (two of lead plus 25) line continuation lines up under the first line's text
// column.
const std::string HELP_INDENT(2 + HELP_FORM_COLUMNS, ' ');

// "  FORM   TEXT", the text's further lines under its first.
void addHelpLine(std::string& out, const std::string& form, const char* text) {
    // Example: "--size WxH" is 10 characters and gets 15 spaces of padding; a form of 25
    // characters or more, such as --render's, stands on its own line with the text indented below
    // it.
    out += "  " + form;
    if (form.size() < HELP_FORM_COLUMNS) out.append(HELP_FORM_COLUMNS - form.size(), ' ');
    else out += "\n" + HELP_INDENT;
    // Indents after each embedded newline, so the later lines of a multi-line text align under its
    // first line.
    for (const char* c = text; *c; ++c) {
        out += *c;
        if (*c == '\n') out += HELP_INDENT;
    }
    out += '\n';
}

// Rows with no help text (--time, --from, --to, --fps, --every, --cols, -h) add nothing. A null
// form falls back to the name followed by the argument, or the name alone for a switch.
std::string buildUsageText() {
    std::string out = "usage: vortelle [options]\n";
    addHelpLine(out, "(no options)", "settings dialog, then the show");
    for (const OptionRow& row : OPTIONS)
        for (const HelpLine& line : row.help) {
            if (!line.text) continue;
            const std::string form =
                line.form ? line.form : row.argument ? std::string(row.name) + " " + row.argument : row.name;
            addHelpLine(out, form, line.text);
        }
    return out;
}

}  // namespace

const char* usageText() {
    // Built on the first call only; the static string lives to program exit, so the returned
    // pointer stays valid.
    static const std::string text = buildUsageText();
    return text.c_str();
}

// Every row is listed in table order, including "-h".
std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : OPTIONS) names.emplace_back(row.name);
    return names;
}

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    std::vector<const OptionRow*> given;
    for (int i = 1; i < argc; ++i) {
        // Every argument that is not consumed as a value or as the edit source must be an option
        // name, or the whole parse fails.
        const OptionRow* row = findOption(argv[i]);
        if (!row) return refuse(error, std::string("unknown option '") + argv[i] + "'");
        const char* text = nullptr;
        double number = 0;
        if (row->argument) {
            if (i + 1 >= argc) return refuse(error, std::string(row->name) + " needs a value");
            // The next argument is taken as the value even when it begins with '-'.
            text = argv[++i];
            // Only rows with a range get a parsed number; the others receive 0.
            if (row->range && !parseNumber(row->name, text, *row->range, number, error)) return false;
        }
        if (!row->apply(o, text, number, error)) return false;
        // o.edit stays set once --edit is seen, so the source can also follow a later option.
        // Example: "--edit --size 640x480 a.show" takes a.show after --size is applied.
        if (o.edit && o.editSource.empty() && i + 1 < argc && argv[i + 1][0] != '-') o.editSource = argv[++i];
        given.push_back(row);
    }
    // Returns before the mode checks, so --help succeeds even when combined with options that
    // contradict each other.
    if (o.help) return true;
    if (!chooseMode(o, error)) return false;
    // Only the first misplaced option, in argument order, is reported.
    for (const OptionRow* row : given) {
        if (row->modes & o.mode) continue;
        const ModeName& mode = modeName(o.mode);
        return refuse(error, std::string(row->name) + " does nothing " + mode.preposition + " " + mode.name +
                                 ": it goes with " + modeList(row->modes));
    }
    // Checked only when o.to is at least 0; a start after the end is refused.
    if (o.to >= 0 && o.to < o.from) return refuse(error, "--from/--to: need 0 <= A <= B");
    // Example: --size 641x481 suggests 640x480, and a side of 1 is raised to 2.
    if (o.mode == MODE_VIDEO && (o.width % 2 != 0 || o.height % 2 != 0)) {
        // std::snprintf truncates a message that would exceed 160 bytes instead of overflowing the
        // buffer.
        char message[160];
        std::snprintf(message, sizeof message,
                      "--video: H.264 needs an even width and height, and --size %dx%d has an odd one; give --size %dx%d",
                      o.width, o.height, evenSide(o.width), evenSide(o.height));
        return refuse(error, message);
    }
    return true;
}
