#include <cstdio>

#include "commands.h"

int commandTexture(int, char**) {
    std::fputs("showc: 'texture' is not available yet\n", stderr);
    return 1;
}
