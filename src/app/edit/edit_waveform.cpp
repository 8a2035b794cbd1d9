/*
 * Keeps the soundtrack's peak outline in a file-local vector and draws it as one vertical bar per
 * pixel column, mirrored about a midline, over whatever width the timeline gives it.
 */
#include "app/edit/edit_waveform.h"

#include <vector>

#include "app/shell.h"
#include "platform/audio_peaks.h"

namespace {

constexpr int WAVEFORM_BUCKETS = 1540;  // a tenth of a second each
std::vector<float> peaks;

}  // namespace

void loadWaveform(const std::string& soundtrackPath) {
    std::string error;
    // On any failure the vector is emptied, so drawWaveform draws only the midline rather than
    // stale peaks.
    if (!audio::filePeaks(soundtrackPath, SHOW_LENGTH_MS / 1000.0, WAVEFORM_BUCKETS, peaks, error)) peaks.clear();
}

void drawWaveform(ImDrawList* draw, ImVec2 origin, float width, float height) {
    const float middle = origin.y + height / 2;
    draw->AddLine(ImVec2(origin.x, middle), ImVec2(origin.x + width, middle), IM_COL32(60, 90, 80, 255));
    if (peaks.empty()) return;
    const int columns = static_cast<int>(width);
    for (int x = 0; x < columns; ++x) {
        // Column x takes the loudest of buckets size*x/columns up to size*(x+1)/columns, at least
        // one: at 770 columns, column 10 covers buckets 20 and 21; at 3080 columns neighbouring
        // columns repeat a bucket.
        const size_t from = peaks.size() * static_cast<size_t>(x) / static_cast<size_t>(columns);
        const size_t to = std::max(from + 1, peaks.size() * static_cast<size_t>(x + 1) / static_cast<size_t>(columns));
        float peak = 0;
        for (size_t i = from; i < to && i < peaks.size(); ++i) peak = std::max(peak, peaks[i]);
        const float half = peak * height / 2;
        const float at = origin.x + static_cast<float>(x);
        // The extra pixel keeps a silent column visible as a one-pixel dot.
        draw->AddLine(ImVec2(at, middle - half), ImVec2(at, middle + half + 1), IM_COL32(90, 200, 150, 255));
    }
}
