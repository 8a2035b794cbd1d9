// The progress line of the offscreen runs: redrawn in place on a terminal, whole lines in a log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/progress_line.h"

namespace {

// The test clock: run sets fakeNow before each report, and line.clock points at fakeClock, so the
// timing of log lines is fully decided by secondsPerStep.
double fakeNow = 0;
double fakeClock() { return fakeNow; }

// What a progress line wrote to its stream.
class Captured {
public:
    // open_memstream collects everything written to the stream into buffer and size, which are up
    // to date only after a flush; text() flushes first for that reason.
    Captured() : stream(open_memstream(&buffer, &size)) {}
    // The stream is closed before buffer is freed because it writes into that buffer until it is
    // closed.
    ~Captured() {
        if (stream) std::fclose(stream);
        std::free(buffer);
    }
    std::FILE* out() const { return stream; }
    std::string text() {
        std::fflush(stream);
        return std::string(buffer, size);
    }

private:
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream;
};

// Reports steps 1 to `total`, `secondsPerStep` apart on the test clock, then ends the line.
std::string run(bool terminal, uint32_t total, double secondsPerStep) {
    Captured captured;
    ProgressLine line = beginProgressLine(total, terminal, captured.out());
    line.clock = fakeClock;
    for (uint32_t done = 1; done <= total; ++done) {
        // Step done is reported at done * secondsPerStep seconds, for example step 3 at 12 s when
        // steps are 4 s apart.
        fakeNow = done * secondsPerStep;
        reportProgress(line, done, "step %u of %u", done, total);
    }
    endProgressLine(line);
    return captured.text();
}

// Builds the wanted text: on a terminal each shown report is preceded by "\r" and one newline ends
// the run, and only if something was shown; in a log each report is its own line.
std::string expected(bool terminal, uint32_t total, const std::vector<uint32_t>& shown) {
    std::string text;
    for (uint32_t done : shown) {
        const std::string step = "step " + std::to_string(done) + " of " + std::to_string(total);
        text += terminal ? "\r" + step : step + "\n";
    }
    return terminal && !shown.empty() ? text + "\n" : text;
}

TEST(ProgressLine, ATerminalRedrawsEveryReportAndALogGetsAboutATenthAsWholeLines) {
    // With 25 steps of 4 s, a tenth is 2.5 steps, so lines come at 1, 3, 5, 8 and so on; with no
    // time between steps, a log shows only the first and the last.
    const struct {
        const char* name;
        bool terminal;
        uint32_t total;
        double secondsPerStep;
        std::vector<uint32_t> shown;  // the reports that are printed
    } cases[] = {
        {"log, a tenth every 10 s", false, 100, 1, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"log, a tenth in longer steps", false, 25, 4, {1, 3, 5, 8, 10, 13, 15, 18, 20, 23, 25}},
        // A tenth takes 1.25 s: the lines keep PROGRESS_LOG_SECONDS apart, each at a tenth's start or later.
        {"log, a tenth sooner than the least gap", false, 100, 0.125, {1, 17, 33, 49, 65, 81, 97, 100}},
        {"log, a quick run", false, 1000, 0, {1, 1000}},
        {"log, fewer steps than tenths", false, 3, 10, {1, 2, 3}},
        {"log, a single step", false, 1, 0, {1}},
        {"terminal", true, 4, 0, {1, 2, 3, 4}},
        {"terminal, a quick run", true, 12, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = run(c.terminal, c.total, c.secondsPerStep);
        EXPECT_EQ(text, expected(c.terminal, c.total, c.shown)) << c.name;
        if (!c.terminal) {
            // A log must never hold a carriage return, whatever the timing.
            EXPECT_EQ(text.find('\r'), std::string::npos) << c.name;
        }
    }
}

TEST(ProgressLine, ARedrawnLineCoversALongerOneAndEndsOnceWithANewline) {
    Captured captured;
    ProgressLine line = beginProgressLine(3, true, captured.out());
    endProgressLine(line);  // nothing drawn yet: no empty line
    reportProgress(line, 1, "%d s left", 10);
    // "9 s left" is one character shorter than "10 s left", so the expected text pads it with a
    // space to cover the old line.
    reportProgress(line, 2, "%d s left", 9);
    reportProgress(line, 3, "%d s left", 8);
    endProgressLine(line);
    // A second end after the newline writes nothing more.
    endProgressLine(line);
    EXPECT_EQ(captured.text(), "\r10 s left\r9 s left \r8 s left\n");
}

TEST(ProgressLine, ALogPrintsItsLastReportOnceAndEndsWithoutAnEmptyLine) {
    Captured captured;
    ProgressLine line = beginProgressLine(2, false, captured.out());
    line.clock = fakeClock;
    fakeNow = 0;
    endProgressLine(line);
    reportProgress(line, 1, "first");
    reportProgress(line, 2, "last");
    // Repeating the last step prints nothing more in a log.
    reportProgress(line, 2, "last again");
    endProgressLine(line);
    const std::string longText(PROGRESS_TEXT_MAX + 50, 'x');
    // Text longer than PROGRESS_TEXT_MAX is cut to that length; this line writes to the same
    // stream as the first, without the test clock.
    ProgressLine cut = beginProgressLine(1, false, captured.out());
    reportProgress(cut, 1, "%s", longText.c_str());
    EXPECT_EQ(captured.text(), "first\nlast\n" + longText.substr(0, PROGRESS_TEXT_MAX) + "\n");
}

}  // namespace
