// Interrupts in the browser: a page has no Ctrl-C or SIGTERM; closing it simply ends everything.
#include "platform/interrupt.h"

namespace os {

void catchInterrupts() {}

int interruptSignal() { return 0; }

void clearInterrupt() {}

int interruptExitCode(int signal) { return 128 + signal; }

}  // namespace os
