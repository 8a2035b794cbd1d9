#include "platform/interrupt.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace os {
namespace {

volatile std::sig_atomic_t arrived = 0;

void recordSignal(int signal) { arrived = signal; }

}  // namespace

void catchInterrupts() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking write to the encoder returns and the loop sees the signal.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptSignal() { return arrived; }

void clearInterrupt() { arrived = 0; }

int interruptExitCode(int signal) { return 128 + signal; }

}  // namespace os
