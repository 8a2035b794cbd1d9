// showc: the show compiler, decompiler, report, language reference, texture runner and probes.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// One row of the command table: the name matched against argv[1], the entry point, and the usage
// text printed under "usage:".
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// The order here is the order in which usage lists the commands.
const Command COMMANDS[] = {
    {"new", commandNew, "showc new DIR"},
    {"build", commandBuild, "showc build SRC -o DIR [--werror]"},
    {"decompile", commandDecompile, "showc decompile DIR"},
    {"report", commandReport, "showc report SRC|DIR"},
    {"reference", commandReference, "showc reference [NAME]   (the language's operators, kinds, shapes, commands, modes)"},
    {"texture", commandTexture,
     "showc texture --program HEX [--program HEX ...] --raw OUT.bgra [--png OUT.png]\n"
     "  showc texture DIR --slot K [--steps] --png OUT.png|OUTDIR\n"
     "  showc texture SHOW.show --texture NAME [--steps] --png OUT.png|OUTDIR   (--steps: a PNG of every step)\n"
     "  showc texture DIR|SHOW.show --hashes [--workers N]   (every program run, a hash of each slot's bitmap)"},
    {"probe", commandProbe,
     "showc probe mesh DIR --scene S --object I [--time SEC] [--fps N] [--summary]\n"
     "  showc probe state DIR --times T1,T2,... [--fps N]"},
};

// Returns 2 so that callers can return it directly as the exit status for a usage error.
int usage() {
    std::fputs("usage:\n", stderr);
    for (const Command& c : COMMANDS) std::fprintf(stderr, "  %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // Help prints the same usage text but exits 0, since asking for it is not an error.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        usage();
        return 0;
    }
    for (const Command& c : COMMANDS)
        if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
    std::fprintf(stderr, "showc: unknown command '%s'\n", argv[1]);
    return usage();
}
