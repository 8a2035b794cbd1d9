#include "app/edit/edit_reload.h"

#include <chrono>
#include <cstdio>

#include "app/edit/edit_clock.h"
#include "app/shell.h"
#include "content/show_loader.h"
#include "content/show_reload.h"
#include "content/show_tables.h"
#include "content/showlang/show_check.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "scene/scene_tables.h"
#include "sequence/show_seek.h"

EditSourceState editSource;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double POLL_MS = 200;
Clock::time_point lastPoll;

void keepMessages(const std::vector<showlang::Diagnostic>& diagnostics) {
    editSource.messages.clear();
    for (const showlang::Diagnostic& d : diagnostics) editSource.messages.push_back(showlang::formatDiagnostic(d));
}

// After new tables are in: the show opens on its start scene as the player's does, seeks from its new start,
// and shows the time it showed before.
void afterApplied(const Clock::time_point start) {
    selectScene(SHOW_START_SCENE);
    startSeekCache();  // filled again as the show is played or scrubbed: a save must show at once
    directorRestarted();
    syncDirectorToClock();
    ++editSource.reloads;
    editSource.texturesRepainted = static_cast<int>(showReload.report.regenerated.size());
    editSource.lastReloadMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

bool openEditSource(const std::string& path) {
    editSource = EditSourceState{};
    editSource.path = path;
    ShowTables tables;
    showlang::Diagnostics diags;
    const bool ok = showlang::compileShow(path, editSource.show, tables, diags);
    keepMessages(diags.list);
    for (const std::string& m : editSource.messages) std::fprintf(stderr, "%s\n", m.c_str());
    std::string error;
    if (ok && !validateShowTables(tables, error)) {
        std::fprintf(stderr, "vortelle: %s: the player refuses the tables: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (!ok) return false;
    showTables = std::move(tables);
    return true;
}

void startEditShow() {
    // The same tables again: nothing is painted, and every source the show reads is watched from now.
    reloadShowSource(editSource.path);
    selectScene(SHOW_START_SCENE);
    startSeekCache();
    // One pass to the end fills the seek cache (under half a second for the built-in show), so that
    // from the first scrub on every time is a snapshot and a few frames away.
    seekToMs(SHOW_LENGTH_MS);
    directorRestarted();
    lastPoll = Clock::now();
}

void pollEditSource() {
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double, std::milli>(now - lastPoll).count() < POLL_MS) return;
    lastPoll = now;
    if (showSourcesChanged()) reloadEditSource();
}

void reloadEditSource() {
    const Clock::time_point start = Clock::now();
    const bool applied = reloadShowSource(editSource.path);
    keepMessages(showReload.report.diagnostics);
    editSource.lastBuildFailed = !applied;
    if (!applied) return;
    editSource.show = std::move(showReload.show);  // the names and source places of what now plays
    afterApplied(start);
}

void applyEditedShow() {
    const Clock::time_point start = Clock::now();
    showlang::Diagnostics diags;
    if (!showlang::checkShow(editSource.show, diags)) {
        keepMessages(diags.list);
        return;
    }
    if (!applyShowTables(showlang::writeTables(editSource.show))) {
        keepMessages(showReload.report.diagnostics);
        return;
    }
    afterApplied(start);
}
