// Ctrl-C and termination requests. The handlers only record the signal; the message queue turns it
// into a close of the main window, and the offscreen loops poll it to stop and clean up, so that
// an interrupted run never leaves a half-written file behind.
#pragma once

namespace os {

// Installs the handlers for SIGINT and SIGTERM and keeps SDL from installing its own (which would
// turn them into a quit event that only a pumped queue sees). Call once, before SDL starts.
void catchInterrupts();
// The signal that arrived (SIGINT or SIGTERM), 0 while none did.
int interruptSignal();
// Forgets an arrived signal (tests).
void clearInterrupt();
// The exit code of a run ended by that signal: 128 + the signal number (130 for Ctrl-C).
int interruptExitCode(int signal);

}  // namespace os
