#include <cstdio>

#include "commands.h"

int commandReport(int, char**) {
    std::fputs("showc: 'report' is not available yet\n", stderr);
    return 1;
}
