/*
 * Chains the parser, checker and table writer to turn source into tables, and the table reader,
 * checker and printer to turn tables back into source. Each direction stops at the first stage
 * that reports an error.
 */
#include "content/showlang/show_compiler.h"

#include "content/showlang/show_check.h"
#include "content/showlang/show_printer.h"
#include "content/showlang/show_tables_format.h"

namespace showlang {

bool compileShow(const std::string& path, ShowTables& tables, Diagnostics& diags, const SourceLoader& loader) {
    Show show;
    return compileShow(path, show, tables, diags, loader);
}

bool compileShow(const std::string& path, Show& show, ShowTables& tables, Diagnostics& diags, const SourceLoader& loader) {
    // On failure `tables` keeps what it held, and a failed parse skips the check.
    if (!parseShow(path, show, diags, loader) || !checkShow(show, diags)) return false;
    tables = writeTables(show);
    return true;
}

bool decompileTables(const ShowTables& tables, std::string& source, Diagnostics& diags) {
    Show show;
    if (!readTables(tables, show, diags)) return false;
    // The checker's warnings are advice on writing a show; here only its errors matter.
    Diagnostics check;
    const bool checked = checkShow(show, check);
    // The checker's warnings are dropped here; its errors keep their order after the reader's
    // diagnostics.
    for (Diagnostic& d : check.list)
        if (!d.warning) diags.list.push_back(std::move(d));
    if (!checked) return false;
    nameForPrinting(show);
    source = printShow(show);
    return true;
}

}  // namespace showlang
