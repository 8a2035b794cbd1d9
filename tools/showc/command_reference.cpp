/*
 * Prints the show language reference, either whole or one entry by name. It prints nothing when
 * the reference reports gaps. Bad usage, any gap and an unknown name all exit with status 2, and
 * an unknown name gets a did-you-mean hint drawn from the reference's names.
 */
#include <cstdio>
#include <string>

#include "commands.h"
#include "content/showlang/show_reference.h"
#include "content/suggest.h"

int commandReference(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: showc reference [NAME]\n", stderr);
        return 2;
    }
    // A table row without its note would print a reference with a hole in it.
    const auto gaps = showlang::referenceGaps();
    for (const std::string& gap : gaps) std::fprintf(stderr, "showc reference: %s\n", gap.c_str());
    // Every gap is printed before giving up, so one run lists them all.
    if (!gaps.empty()) return 2;
    if (argc == 1) {
        std::fputs(showlang::referenceText().c_str(), stdout);
        return 0;
    }
    const std::string entry = showlang::referenceEntry(argv[1]);
    if (entry.empty()) {
        const std::string hint = suggest::didYouMean(argv[1], showlang::referenceNames());
        std::fprintf(stderr, "showc reference: no entry named '%s'%s\n", argv[1], hint.c_str());
        return 2;
    }
    std::fputs(entry.c_str(), stdout);
    return 0;
}
