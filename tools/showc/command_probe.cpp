#include <cstdio>

#include "commands.h"

int commandProbe(int, char**) {
    std::fputs("showc: 'probe' is not available yet\n", stderr);
    return 1;
}
