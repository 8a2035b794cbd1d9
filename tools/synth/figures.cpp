#include "figures.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

#include "content/tempo.h"
#include "loudness.h"

namespace synth {

namespace {

constexpr double maxTruePeakDb = -1.0;
constexpr double minLufs = -16.0, maxLufs = -12.0;
constexpr double maxRenderSeconds = 20.0;
constexpr double maxDurationSeconds = showTempo::showEndMs / 1000.0;

double sectionPeakDb(const StereoBus& audio, size_t first, size_t last) {
    double peak = 0;
    for (size_t i = first; i < last; ++i) {
        peak = std::max({peak, double(std::fabs(audio.left[i])), double(std::fabs(audio.right[i]))});
    }
    return gainToDb(peak);
}

std::vector<Section> sectionStarts(const Song& song, int bars) {
    if (!song.sections.empty()) return song.sections;
    std::vector<Section> out;
    for (int bar = 0; bar < bars; bar += showTempo::sectionBars) {
        out.push_back({bar, "bars " + std::to_string(bar) + "-" + std::to_string(bar + showTempo::sectionBars)});
    }
    return out;
}

}  // namespace

Figures measure(const Song& song, const StereoBus& audio, double renderSeconds) {
    const SongClock clock(song);
    Figures f;
    f.durationSeconds = double(audio.size()) / sampleRate;
    f.truePeakDb = truePeakDb(audio);
    f.integratedLufs = integratedLoudness(audio);
    f.renderSeconds = renderSeconds;
    std::vector<Section> starts = sectionStarts(song, clock.bars);
    for (size_t i = 0; i < starts.size(); ++i) {
        SectionFigure s{starts[i].name, starts[i].bar, i + 1 < starts.size() ? starts[i + 1].bar : clock.bars, 0, 0};
        size_t first = size_t(clock.barStart(s.firstBar)), last = size_t(clock.barStart(s.endBar));
        last = std::min(last, audio.size());
        s.lufs = integratedLoudness(audio, first, last);
        s.peakDb = sectionPeakDb(audio, first, last);
        f.sections.push_back(s);
    }
    return f;
}

std::vector<std::string> targetMisses(const Figures& f) {
    std::vector<std::string> out;
    if (f.truePeakDb > maxTruePeakDb) out.push_back("true peak above -1 dBFS");
    if (f.integratedLufs < minLufs || f.integratedLufs > maxLufs) out.push_back("loudness outside -16..-12 LUFS");
    if (f.durationSeconds >= maxDurationSeconds) out.push_back("longer than the show");
    if (f.renderSeconds >= maxRenderSeconds) out.push_back("render took 20 s or more");
    return out;
}

void printFigures(std::ostream& out, const Figures& f) {
    out << std::fixed << std::setprecision(2);
    out << "duration        " << f.durationSeconds << " s\n";
    out << "true peak       " << f.truePeakDb << " dBFS (target <= " << maxTruePeakDb << ")\n";
    out << "loudness        " << f.integratedLufs << " LUFS integrated (target " << minLufs << " .. " << maxLufs
        << ")\n";
    out << "render time     " << f.renderSeconds << " s (target < " << maxRenderSeconds << ")\n";
    out << "sections        bars     LUFS   peak dBFS\n";
    for (const SectionFigure& s : f.sections) {
        out << "  " << std::left << std::setw(14) << s.name << std::right << std::setw(2) << s.firstBar << "-"
            << std::setw(2) << std::left << s.endBar << std::right << std::setw(10) << s.lufs << std::setw(10)
            << s.peakDb << "\n";
    }
    for (const std::string& miss : targetMisses(f)) out << "MISSED: " << miss << "\n";
}

}  // namespace synth
