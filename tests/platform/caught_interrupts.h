// The player's interrupt handlers installed in the test process for one test, so that a test can
// raise SIGINT at a known point and see the code under test stop there; afterwards the signal is
// forgotten and Ctrl-C ends the test program again.
#pragma once
#include <csignal>

#include "platform/interrupt.h"

struct CaughtInterrupts {
    CaughtInterrupts() { os::catchInterrupts(); }
    ~CaughtInterrupts() {
        os::clearInterrupt();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    CaughtInterrupts(const CaughtInterrupts&) = delete;
    CaughtInterrupts& operator=(const CaughtInterrupts&) = delete;
};
