// The progress line of the long offscreen runs (--render DIR, --video, --contact-sheet) on stderr.
// On a terminal one line is redrawn in place with carriage returns. Into a log (a file, a pipe, CI)
// that would make one run-on line, so there whole lines are printed instead: the first report, one
// about every tenth of the run but no closer than PROGRESS_LOG_SECONDS to the line before, and the
// last report (done == total), each ending in a newline.
#pragma once
#include <cstdint>
#include <cstdio>

// The least time between two lines of a log in the middle of a run, in seconds: a quick run logs
// its first and last lines only.
constexpr double PROGRESS_LOG_SECONDS = 2.0;
// The longest text of a line; a longer one is cut.
constexpr int PROGRESS_TEXT_MAX = 200;

// Whether stderr is a terminal: the default for beginProgressLine.
bool stderrIsTerminal();
// Seconds since an arbitrary start on the steady clock: the clock of a log's lines.
double steadySeconds();

struct ProgressLine {
    std::FILE* out = stderr;
    bool terminal = false;              // redraw one line; otherwise print whole lines
    double (*clock)() = steadySeconds;  // a test may set its own
    uint32_t total = 1;                 // reports of the run, the last with done == total
    uint32_t logged = 0;                // done of the last whole line; 0 before the first
    uint32_t nextMark = 0;              // done from which the next whole line is due
    double loggedAt = 0;                // clock() when it was printed
    int drawnWidth = 0;                 // characters of the redrawn line
    bool drawn = false;                 // a redrawn line waits for its newline
};

// A progress line for a run of `total` reports (at least 1), to `out` (stderr unless a test asks).
ProgressLine beginProgressLine(uint32_t total, bool terminal = stderrIsTerminal(), std::FILE* out = stderr);
// Reports `done` of the run's total (1 to total) with the line's wording as printf formats it,
// without carriage return or newline; it is formatted only when printed. A terminal line is
// redrawn at every report, padded over a longer line before it.
void reportProgress(ProgressLine& line, uint32_t done, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Ends a redrawn line with its newline, before the next output; a log's lines are whole already.
void endProgressLine(ProgressLine& line);
