// The built-in show compiled from its source in content/show/, and started on the recording device
// at virtual time 0, for tests that play it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "content/content_loader.h"
#include "content/showlang/show_compiler.h"
#include "render/device.h"
#include "sequence/director.h"
#include "app/engine_reset.h"

inline const std::string BUILT_IN_MAIN = std::string(VORTELLE_SOURCE_DIR) + "/content/show/main.show";

inline ShowTables builtInTables() {
    ShowTables tables;
    showlang::Diagnostics diags;
    EXPECT_TRUE(showlang::compileShow(BUILT_IN_MAIN, tables, diags));
    for (const auto& d : diags.list) ADD_FAILURE() << showlang::formatDiagnostic(d);
    return tables;
}

// The built-in show on the recording device, started at virtual time 0. Pair with releaseDevice().
inline void startBuiltInShow() {
    resetEngine(gfx::Backend::Null);
    showTables = builtInTables();
    useDisplaySettings(DisplaySettings{160, 120, 1});
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    loadContent();
    showStart();
    enableDirector(true);
}
