// Hot reload: a show source compiled in the process and put into the running engine, for the
// authoring mode to call when the author saves. The engine afterwards is as a fresh start of the
// player on the new show leaves it (the live tables, the texture slots and the show state), but only
// the texture slots whose bitmap can have changed are painted again. On any error nothing in the
// engine changes and the last good show keeps playing.
//
// The running engine must hold the show in showTables as loaded by loadContent or by an earlier
// reload, with the device created. Calls take from some milliseconds (no texture program runs) to
// the time of the texture programs that run again; they draw frames only for the scene captures of
// those programs, into the back buffer, at its current size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"
#include "content/showlang/show_parser.h"
#include "platform/file_stamp.h"

struct ShowReloadReport {
    bool compiled = false;  // the source compiled (warnings allowed); always true for applyShowTables
    bool applied = false;   // the engine holds the new show; false: it is exactly as it was
    // Errors and warnings in the order found, each printed by showlang::formatDiagnostic as
    // "file:line:column: error: ...", as showc build prints them. Tables the player's checks refuse
    // give one error naming the main file (no line) and the table, offset and what was expected.
    std::vector<showlang::Diagnostic> diagnostics;
    // Programs run again, increasing: program k paints texture slot k. Besides the programs whose
    // bitmap can have changed, an earlier program whose leftovers one of them starts from.
    std::vector<uint8_t> regenerated;
    std::vector<uint8_t> cleared;  // slots painted before and no longer, back to their start texture
    double compileMs = 0;          // wall-clock milliseconds: reading and compiling the sources
    double applyMs = 0;            // checking the tables, loading them, painting the slots, restarting
};

struct ShowReloadState {
    std::string mainFile;              // of the last reloadShowSource
    // Every file that compile asked for, each once, in the order asked: the main file, the includes,
    // the font file, also one that could not be read (an include not written yet), so that the
    // caller can watch them all. Paths as the compiler formed them (relative to the main file's
    // folder as given).
    std::vector<std::string> sources;
    std::vector<FileStamp> stamps;     // each source as it was just before it was read
    ShowReloadReport report;           // of the last call
    // The checked model of the last reloadShowSource that compiled (names and source places of what
    // it applied); empty after applyShowTables.
    showlang::Show show;
};
extern ShowReloadState showReload;

// Back to the state at process start, for tests.
void resetShowReload();

// Compiles `mainFile` with its includes (recording showReload.sources) and, when it compiled,
// applies the tables as applyShowTables does. Returns report.applied. `loader` reads each source
// (tests hand in text that is not on disk).
bool reloadShowSource(const std::string& mainFile,
                      const showlang::SourceLoader& loader = showlang::readSourceFile);

// Puts `tables` into the running engine: checked as the player checks a show (a refusal changes
// nothing), loaded as at start over tables cleared as at process start, the texture slots painted
// again where their bitmap can have changed and cleared where nothing paints them any more, then
// the show restarted (resetDirector, showStart: the clock at 0, the director enabled). The caller
// then opens the scene the player opens on (scene 2) and seeks to the time it had. Render-target
// slots that no program paints again keep what frames drew into them. Returns report.applied.
bool applyShowTables(ShowTables tables);

// Whether a source has changed since the last reloadShowSource read it (or a missing one appeared).
// Stats every source: call it at most a few times a second, never in the frame path.
bool showSourcesChanged();
