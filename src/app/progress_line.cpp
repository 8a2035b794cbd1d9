/*
 * Prints progress reports of a long run, either redrawing one terminal line in place or printing
 * whole log lines at spaced marks. The ProgressLine from beginProgressLine carries all state
 * between calls: reportProgress asks logLineDue whether a log line is due and records its done
 * count, time and next tenth mark, and endProgressLine closes a redrawn line.
 */
#include "app/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>

namespace {

// The first report from which another tenth of the run is done: ceil(tenth * total / 10) for the
// tenth after `done`'s.
uint32_t nextTenth(uint32_t done, uint32_t total) {
    // Example with total 25 and done 3: tenth is 3*10/25+1 = 2, then (2*25+9)/10 = 5, so the next
    // line is due from report 5; the 64-bit product keeps done*10 from overflowing.
    const uint64_t tenth = static_cast<uint64_t>(done) * 10 / total + 1;
    return static_cast<uint32_t>((tenth * total + 9) / 10);
}

bool logLineDue(const ProgressLine& line, uint32_t done, double now) {
    // The first line and the last are due whenever done has moved past the last logged value, so a
    // repeated final report prints once.
    if (line.logged == 0 || done >= line.total) return done > line.logged;
    return done >= line.nextMark && now - line.loggedAt >= PROGRESS_LOG_SECONDS;
}

void redraw(ProgressLine& line, const char* text, int width) {
    // Spaces cover the end of a longer line drawn before, such as "10 s left" becoming "9 s left".
    const int cover = line.drawnWidth > width ? line.drawnWidth - width : 0;
    std::fprintf(line.out, "\r%s%*s", text, cover, "");
    std::fflush(line.out);
    line.drawnWidth = width;
    line.drawn = true;
}

}  // namespace

bool stderrIsTerminal() { return isatty(fileno(stderr)) == 1; }

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine beginProgressLine(uint32_t total, bool terminal, std::FILE* out) {
    ProgressLine line;
    line.out = out;
    line.terminal = terminal;
    line.total = total > 0 ? total : 1;
    return line;
}

void reportProgress(ProgressLine& line, uint32_t done, const char* format, ...) {
    const double now = line.terminal ? 0 : line.clock();
    if (!line.terminal && !logLineDue(line, done, now)) return;
    char text[PROGRESS_TEXT_MAX + 1];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the untruncated length, or a negative value on error; clamping keeps width
    // to what text holds.
    const int width = std::clamp(std::vsnprintf(text, sizeof text, format, args), 0, PROGRESS_TEXT_MAX);
    va_end(args);
    if (line.terminal) return redraw(line, text, width);
    std::fprintf(line.out, "%s\n", text);
    std::fflush(line.out);
    line.logged = done;
    line.loggedAt = now;
    line.nextMark = nextTenth(done, line.total);
}

void endProgressLine(ProgressLine& line) {
    if (!line.drawn) return;
    std::fputc('\n', line.out);
    std::fflush(line.out);
    line.drawn = false;
    line.drawnWidth = 0;
}
