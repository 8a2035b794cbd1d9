// What every show-source harness asks of a build: it reports errors exactly when it fails, and the
// tables of a build that succeeds are ones the player accepts. Traps otherwise.
#pragma once
#include <cstdio>
#include <string>

#include "content/show_loader.h"
#include "content/show_tables.h"
#include "content/showlang/show_diagnostics.h"

inline void checkCompiledShow(bool compiled, const showlang::Diagnostics& diags, const ShowTables& tables) {
    if (compiled != !diags.hasErrors()) __builtin_trap();
    if (!compiled) return;
    std::string error;
    if (!validateShowTables(tables, error)) {
        std::fprintf(stderr, "compiled tables refused by the player: %s\n", error.c_str());
        __builtin_trap();
    }
}
