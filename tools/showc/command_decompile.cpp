#include <cstdio>

#include "commands.h"

int commandDecompile(int, char**) {
    std::fputs("showc: 'decompile' is not available yet\n", stderr);
    return 1;
}
