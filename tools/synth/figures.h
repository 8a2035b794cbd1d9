// The numbers a mix is judged by, and their targets.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "render.h"

namespace synth {

// Levels in dBFS and LUFS; silentLevel (loudness.h) where there is nothing to measure.
struct SectionFigure {
    std::string name;
    int firstBar = 0, endBar = 0;
    double lufs = 0;
    double samplePeakDb = 0;  // the highest sample
    double truePeakDb = 0;    // the highest point between samples too (interSamplePeaks)
};

struct Figures {
    double durationSeconds = 0;
    double samplePeakDb = 0;
    double truePeakDb = 0;
    double integratedLufs = 0;
    double renderSeconds = 0;
    std::vector<SectionFigure> sections;
};

// Sections are 8 bars each unless the song names other section starts.
Figures measure(const Song& song, const StereoBus& audio, double renderSeconds);

// The targets the soundtrack is held to; empty when all are met.
std::vector<std::string> targetMisses(const Figures& f);

void printFigures(std::ostream& out, const Figures& f);

}  // namespace synth
