#include "app/edit/edit_reload.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/edit/edit_clock.h"
#include "app/edit/edit_seek.h"
#include "content/content_loader.h"
#include "content/show_loader.h"
#include "content/show_tables.h"
#include "content/showlang/show_check.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

EditSourceState editSource;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double POLL_MS = 200;

struct Watched {
    std::string path;
    fs::file_time_type written;
};
std::vector<Watched> watched;
Clock::time_point lastPoll;

fs::file_time_type writtenAt(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type::min() : t;
}

void watch(const std::vector<std::string>& files) {
    watched.clear();
    for (const std::string& f : files) watched.push_back({f, writtenAt(f)});
}

// Builds the source into `tables` and `show`; the messages go to editSource.messages.
bool build(ShowTables& tables, showlang::Show& show, std::vector<std::string>& files) {
    showlang::Diagnostics diags;
    const bool ok = showlang::parseShow(editSource.path, show, diags) && showlang::checkShow(show, diags);
    if (ok) tables = showlang::writeTables(show);
    files.push_back(editSource.path);
    editSource.messages.clear();
    for (const showlang::Diagnostic& d : diags.list) editSource.messages.push_back(showlang::formatDiagnostic(d));
    std::string error;
    if (ok && !validateShowTables(tables, error)) {
        editSource.messages.push_back(editSource.path + ": error: the player refuses the tables: " + error);
        return false;
    }
    return ok;
}

// Puts new tables in place of the running show's and brings the show back to the time it showed.
void applyTables(ShowTables&& tables) {
    const Clock::time_point start = Clock::now();
    showTables = std::move(tables);
    const double startTick = director.showStartTick;
    director.directorEnabled = 0;
    loadContent();
    editSource.texturesRepainted = -1;
    resetDirector();
    showStart();
    director.showStartTick = startTick;
    director.directorEnabled = 1;
    scene.currentScene = 2;
    keepShowStart();
    directorRestarted();
    syncDirectorToClock();
    ++editSource.reloads;
    editSource.lastReloadMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

bool openEditSource(const std::string& path) {
    editSource = EditSourceState{};
    editSource.path = path;
    ShowTables tables;
    std::vector<std::string> files;
    const bool ok = build(tables, editSource.show, files);
    for (const std::string& m : editSource.messages) std::fprintf(stderr, "%s\n", m.c_str());
    if (!ok) return false;
    showTables = std::move(tables);
    watch(files);
    lastPoll = Clock::now();
    return true;
}

void pollEditSource() {
    const Clock::time_point now = Clock::now();
    if (std::chrono::duration<double, std::milli>(now - lastPoll).count() < POLL_MS) return;
    lastPoll = now;
    for (const Watched& w : watched)
        if (writtenAt(w.path) != w.written) {
            reloadEditSource();
            return;
        }
}

void reloadEditSource() {
    ShowTables tables;
    showlang::Show show;
    std::vector<std::string> files;
    const bool ok = build(tables, show, files);
    // Watch what this build read, so that fixing a broken include is seen too.
    watch(files);
    editSource.lastBuildFailed = !ok;
    if (!ok) return;
    editSource.show = std::move(show);
    applyTables(std::move(tables));
}

void applyEditedShow() {
    showlang::Diagnostics diags;
    if (!showlang::checkShow(editSource.show, diags)) {
        for (const showlang::Diagnostic& d : diags.list) editSource.messages.push_back(showlang::formatDiagnostic(d));
        return;
    }
    ShowTables tables = showlang::writeTables(editSource.show);
    std::string error;
    if (!validateShowTables(tables, error)) {
        editSource.messages.push_back("edit: the player refuses the tables: " + error);
        return;
    }
    applyTables(std::move(tables));
}
