// The show's source while the authoring mode runs: compiled at the start, watched on disk (the main
// file and everything it includes), and compiled again and put into the running engine when one of
// them changes, keeping the show time; only the textures whose programs or inputs changed are painted
// again. A source that does not build leaves the last good show playing; its messages stay on screen
// until it builds.
#pragma once
#include <string>
#include <vector>

#include "content/showlang/show_model.h"

struct EditSourceState {
    std::string path;
    showlang::Show show;                // the last good build's model: names, source places, records
    std::vector<std::string> messages;  // "file:line:column: error: ..." of the last build, warnings too
    bool lastBuildFailed = false;
    int reloads = 0;                    // builds applied since the start
    int texturesRepainted = 0;          // by the last one applied
    double lastReloadMs = 0;            // how long the last one took, compile to restart
};
extern EditSourceState editSource;

// Compiles the source into the show tables the start-up loads; false (with the messages on stderr)
// when it does not build.
bool openEditSource(const std::string& path);
// After the start-up: the show seeks from here on, and the sources are watched.
void startEditShow();
// Looks at the files' modification times (a few times a second) and reloads on a change.
void pollEditSource();
// Compiles and applies the source now; keeps the show time.
void reloadEditSource();
// Applies editSource.show as edited in the inspector (the edit lives until the source is built again).
void applyEditedShow();
