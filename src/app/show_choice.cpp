/*
 * A named directory is loaded and checked by the loader; otherwise the built-in show is used and
 * checked, its errors prefixed.
 */
#include "app/show_choice.h"

#include "content/builtin_show.h"
#include "content/show_loader.h"

bool chooseShow(const std::string& dir, std::string& error) {
    if (!dir.empty()) return loadShowDirectory(dir, showTables, error);
    useBuiltinShow();
    if (validateShowTables(showTables, error)) return true;
    error = "built-in show: " + error;
    return false;
}
