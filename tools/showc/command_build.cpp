#include <cstdio>

#include "commands.h"

int commandBuild(int, char**) {
    std::fputs("showc: 'build' is not available yet\n", stderr);
    return 1;
}
