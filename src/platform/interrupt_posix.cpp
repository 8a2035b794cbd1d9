#include "platform/interrupt.h"

#include <atomic>
#include <csignal>

namespace os {
namespace {

// Read by every thread the texture stage runs on; lock-free, so the handler may set it.
std::atomic<int> arrived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void recordSignal(int signal) { arrived.store(signal, std::memory_order_relaxed); }

}  // namespace

void catchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking write to the encoder returns and the loop sees the signal.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptSignal() { return arrived.load(std::memory_order_relaxed); }

void clearInterrupt() { arrived.store(0, std::memory_order_relaxed); }

int interruptExitCode(int signal) { return 128 + signal; }

}  // namespace os
