/*
 * Measures a rendered mix for its report: length, sample and true peaks, integrated loudness, and
 * the same levels for each section. It then checks the results against fixed targets and prints a
 * table. measure builds the per-sample peak vectors once and reuses them for every section, whose
 * sample range comes from the song clock's bar starts. targetMisses and printFigures only read
 * what measure filled in.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "content/tempo.h"
#include "loudness.h"
#include "song_parser.h"

namespace synth {

namespace {

// The messages in targetMisses spell out these limits, so changing a value here means changing its
// text too.
constexpr double maxTruePeakDb = -1.0;
constexpr double minLufs = -16.0, maxLufs = -12.0;
constexpr double maxRenderSeconds = 20.0;
// Levels under this print as silent: far under the last bit of a 16-bit file (-90 dBFS), where only
// the interpolator's ringing from a neighbouring section or a reverb's last trace remain.
constexpr double silentBelowDb = -100.0;

// The highest of `levels` over samples [first, last), in dBFS.
double highestDb(const std::vector<float>& levels, size_t first, size_t last) {
    // last is clamped to the data, and an empty range yields silentLevel instead of reading past
    // the vector.
    last = std::min(last, levels.size());
    if (first >= last) return silentLevel;
    return gainToDb(double(*std::max_element(levels.begin() + ptrdiff_t(first), levels.begin() + ptrdiff_t(last))));
}

std::vector<float> samplePeaks(const StereoBus& audio) {
    std::vector<float> out(audio.size());
    // Both channels fold into one level per sample: the larger magnitude.
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i]));
    return out;
}

std::vector<Section> sectionStarts(const Song& song, int bars) {
    // Sections the song names are used as given. Otherwise a section starts every
    // showTempo::sectionBars bars and the last ends at the song's last bar: with sectionBars 8 and
    // 20 bars, that gives 0-8, 8-16 and 16-20.
    if (!song.sections.empty()) return song.sections;
    std::vector<Section> out;
    for (int bar = 0; bar < bars; bar += showTempo::sectionBars) {
        const int end = std::min(bar + showTempo::sectionBars, bars);
        out.push_back({bar, "bars " + std::to_string(bar) + "-" + std::to_string(end)});
    }
    return out;
}

// A level with two decimals, or "silent" where there is nothing to measure (loudness gated out,
// no signal) or nothing a file keeps.
std::string level(double db) {
    // Levels under silentBelowDb print as "silent". Others print with two fixed decimals on a
    // stream of their own, so -13.5 prints as -13.50.
    if (db < silentBelowDb) return "silent";
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << db;
    return out.str();
}

}  // namespace

Figures measure(const Song& song, const StereoBus& audio, double renderSeconds) {
    const SongClock clock(song);
    // Each vector holds one float per sample and serves both the whole mix and every section.
    const std::vector<float> sample = samplePeaks(audio), interSample = interSamplePeaks(audio);
    Figures f;
    f.durationSeconds = double(audio.size()) / sampleRate;
    f.samplePeakDb = highestDb(sample, 0, sample.size());
    f.truePeakDb = highestDb(interSample, 0, interSample.size());
    f.integratedLufs = integratedLoudness(audio);
    f.renderSeconds = renderSeconds;
    std::vector<Section> starts = sectionStarts(song, clock.bars);
    for (size_t i = 0; i < starts.size(); ++i) {
        // A section runs to the next section's start bar; the last runs to the song's end.
        SectionFigure s{starts[i].name, starts[i].bar, i + 1 < starts.size() ? starts[i + 1].bar : clock.bars, 0, 0, 0};
        // Bar starts become sample indices; a range past the audio is cut short by highestDb and
        // integratedLoudness.
        const size_t first = size_t(clock.barStart(s.firstBar)), last = size_t(clock.barStart(s.endBar));
        s.lufs = integratedLoudness(audio, first, last);
        s.samplePeakDb = highestDb(sample, first, last);
        s.truePeakDb = highestDb(interSample, first, last);
        f.sections.push_back(s);
    }
    return f;
}

std::vector<std::string> targetMisses(const Figures& f) {
    std::vector<std::string> out;
    if (f.truePeakDb > maxTruePeakDb) out.push_back("true peak above -1 dBFS");
    if (f.integratedLufs < minLufs || f.integratedLufs > maxLufs) out.push_back("loudness outside -16..-12 LUFS");
    // Duration is turned back into samples to compare with the show's sample limit.
    if (f.durationSeconds * sampleRate > double(maxSongSamples)) out.push_back("longer than the show");
    if (f.renderSeconds >= maxRenderSeconds) out.push_back("render took 20 s or more");
    return out;
}

void printFigures(std::ostream& out, const Figures& f) {
    // These format settings stay on `out` after the call returns.
    out << std::fixed << std::setprecision(2);
    out << "duration        " << f.durationSeconds << " s\n";
    out << "sample peak     " << level(f.samplePeakDb) << " dBFS\n";
    out << "true peak       " << level(f.truePeakDb) << " dBFS, 4x oversampled (target <= " << maxTruePeakDb << ")\n";
    out << "loudness        " << level(f.integratedLufs) << " LUFS integrated (target " << minLufs << " .. " << maxLufs
        << ")\n";
    out << "render time     " << f.renderSeconds << " s (target < " << maxRenderSeconds << ")\n";
    out << "sections        bars        LUFS  sample pk    true pk\n";
    for (const SectionFigure& s : f.sections) {
        // The name takes 14 columns on the left, then the bar range as two 2-wide numbers, then
        // three right-aligned 11-wide levels under the header's columns.
        out << "  " << std::left << std::setw(14) << s.name << std::right << std::setw(2) << s.firstBar << "-"
            << std::setw(2) << std::left << s.endBar << std::right << std::setw(11) << level(s.lufs) << std::setw(11)
            << level(s.samplePeakDb) << std::setw(11) << level(s.truePeakDb) << "\n";
    }
    // Misses follow the table, one line each; nothing prints when every target is met.
    for (const std::string& miss : targetMisses(f)) out << "MISSED: " << miss << "\n";
}

}  // namespace synth
