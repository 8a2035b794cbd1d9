#include "song_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/file_read.h"

namespace synth {

SongError::SongError(int line_, int column_, const std::string& message)
    : std::runtime_error(message), line(line_), column(column_) {}

namespace {

struct Token {
    std::string_view text;
    int column;
};

// Splits a line into words; `#` at the start of a word begins a comment (C#4 stays a note).
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back({line.substr(start, i - start), int(start) + 1});
    }
    return out;
}

enum class Block { none, master, instrument, pattern, arrange };

struct Track {
    int instrument = -1;
    int cells = 0;
    std::vector<size_t> sounding;  // notes that a hold cell lengthens
};

class Parser {
public:
    Song parse(std::string_view text);

private:
    Song song_;
    Block block_ = Block::none;
    int blockLine_ = 0;
    int line_ = 0;
    int barsLine_ = 0;        // the line of the 'bars' statement
    int64_t patternPlays_ = 0;  // bars times patterns, over the arrangement
    Track track_;

    [[noreturn]] void fail(const Token& at, const std::string& msg) const { throw SongError(line_, at.column, msg); }
    double number(const Token& t) const;
    int integer(const Token& t) const;

    void statement(const std::vector<Token>& toks);
    void blockLine(const std::vector<Token>& toks);
    void endBlock(const Token& at);

    void tempo(const std::vector<Token>& toks);
    void openInstrument(const std::vector<Token>& toks);
    void openPattern(const std::vector<Token>& toks);
    void automate(const std::vector<Token>& toks);
    void paramPairs(const std::vector<Token>& toks);
    void trackLine(const std::vector<Token>& toks);
    void cell(const Token& t);
    void arrangeLine(const std::vector<Token>& toks);
    int bar(const Token& t) const;
    void finish();
    void checkLength() const;
    void checkNoteCount() const;
};

double Parser::number(const Token& t) const {
    double v = 0;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    if (ec != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(v)) {
        fail(t, "expected a number, found '" + std::string(t.text) + "'");
    }
    return v;
}

int Parser::integer(const Token& t) const {
    int v = 0;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    if (ec != std::errc() || end != t.text.data() + t.text.size() || v < 0) {
        fail(t, "expected a whole number, found '" + std::string(t.text) + "'");
    }
    return v;
}

// A bar number or a number of bars: none lies past the longest song.
int Parser::bar(const Token& t) const {
    const int v = integer(t);
    if (v > maxSongBars) {
        fail(t, "bar " + std::to_string(v) + " is past the longest song (" + std::to_string(maxSongBars) +
                    " bars, which fill " + std::to_string(int(maxSongSeconds)) + " s only at 400 beats per minute and one beat a bar)");
    }
    return v;
}

// Songs saved on any system read alike: LF, CRLF and a lone CR each end a line, so the line numbers
// in messages are the ones an editor shows.
Song Parser::parse(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos) eol = text.size();
        ++line_;
        std::vector<Token> toks = tokenize(text.substr(pos, eol - pos));
        if (!toks.empty()) {
            if (toks[0].text == "end") endBlock(toks[0]);
            else if (block_ == Block::none) statement(toks);
            else blockLine(toks);
        }
        pos = eol + (text.substr(eol, 2) == "\r\n" ? 2 : 1);
    }
    finish();
    return std::move(song_);
}

void Parser::statement(const std::vector<Token>& toks) {
    std::string_view word = toks[0].text;
    auto need = [&](size_t n) {
        if (toks.size() < n) fail(toks.back(), "'" + std::string(word) + "' needs more values");
        if (toks.size() > n && word != "section") fail(toks[n], "unexpected '" + std::string(toks[n].text) + "'");
    };
    if (word == "tempo") return tempo(toks);
    if (word == "instrument") return openInstrument(toks);
    if (word == "pattern") return openPattern(toks);
    if (word == "automate") return automate(toks);
    if (word == "master" || word == "arrange") {
        need(1);
        block_ = word == "master" ? Block::master : Block::arrange;
        blockLine_ = line_;
        return;
    }
    if (word == "steps") {
        need(2);
        if (!song_.patterns.empty()) fail(toks[0], "'steps' must come before the first pattern");
        song_.stepsPerBar = integer(toks[1]);
        if (song_.stepsPerBar < 1 || song_.stepsPerBar > maxStepsPerBar)
            fail(toks[1], "steps per bar must be 1.." + std::to_string(maxStepsPerBar));
        return;
    }
    if (word == "bars") {
        need(2);
        song_.bars = bar(toks[1]);
        barsLine_ = line_;
        return;
    }
    if (word == "tail") {
        need(2);
        song_.tail = number(toks[1]);
        if (song_.tail < 0 || song_.tail > 30) fail(toks[1], "tail must be 0..30 seconds");
        return;
    }
    if (word == "section") {
        need(3);
        std::string name;
        for (size_t i = 2; i < toks.size(); ++i) name += (i > 2 ? " " : "") + std::string(toks[i].text);
        const int at = bar(toks[1]);
        if (!song_.sections.empty() && at <= song_.sections.back().bar) fail(toks[1], "sections must go forwards in bars");
        song_.sections.push_back({at, name});
        return;
    }
    fail(toks[0], "unknown statement '" + std::string(word) + "'");
}

void Parser::tempo(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: tempo BPM [BEATS/4]");
    song_.bpm = number(toks[1]);
    if (song_.bpm < minTempo || song_.bpm > maxTempo) fail(toks[1], "tempo must be 20..400 beats per minute");
    song_.beatsPerBar = 4;
    if (toks.size() == 3) {
        std::string_view m = toks[2].text;
        size_t slash = m.find('/');
        if (slash == std::string_view::npos || m.substr(slash + 1) != "4") fail(toks[2], "meter must be N/4");
        song_.beatsPerBar = integer({m.substr(0, slash), toks[2].column});
        if (song_.beatsPerBar < 1 || song_.beatsPerBar > maxBeatsPerBar) fail(toks[2], "beats per bar must be 1..16");
    }
}

void Parser::openInstrument(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: instrument NAME [KIND]");
    std::string name(toks[1].text);
    if (song_.findInstrument(name) >= 0) fail(toks[1], "instrument '" + name + "' is already defined");
    if (song_.instruments.size() >= size_t(maxInstruments))
        fail(toks[0], "a song has at most " + std::to_string(maxInstruments) + " instruments");
    Instrument inst;
    inst.name = name;
    std::string_view kind = toks.size() == 3 ? toks[2].text : "synth";
    if (!applyPreset(inst, kind)) {
        fail(toks.size() == 3 ? toks[2] : toks[1], "unknown kind '" + std::string(kind) + "'; kinds: " + presetNames());
    }
    song_.instruments.push_back(inst);
    block_ = Block::instrument;
    blockLine_ = line_;
}

void Parser::openPattern(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: pattern NAME [STEPS]");
    std::string name(toks[1].text);
    if (song_.findPattern(name) >= 0) fail(toks[1], "pattern '" + name + "' is already defined");
    if (song_.patterns.size() >= size_t(maxPatterns))
        fail(toks[0], "a song has at most " + std::to_string(maxPatterns) + " patterns");
    Pattern p;
    p.name = name;
    p.steps = toks.size() == 3 ? integer(toks[2]) : song_.stepsPerBar;
    if (p.steps < 1 || p.steps % song_.stepsPerBar != 0) {
        fail(toks[2], "pattern length must be a whole number of bars (" + std::to_string(song_.stepsPerBar) +
                          " steps each)");
    }
    if (p.steps / song_.stepsPerBar > maxSongBars)
        fail(toks[2], "a pattern lasts at most " + std::to_string(maxSongBars) + " bars, as long as the longest song");
    song_.patterns.push_back(p);
    track_ = {};
    block_ = Block::pattern;
    blockLine_ = line_;
}

void Parser::blockLine(const std::vector<Token>& toks) {
    switch (block_) {
    case Block::master:
    case Block::instrument: return paramPairs(toks);
    case Block::pattern: return trackLine(toks);
    case Block::arrange: return arrangeLine(toks);
    case Block::none: return;
    }
}

void Parser::paramPairs(const std::vector<Token>& toks) {
    for (size_t i = 0; i < toks.size(); i += 2) {
        if (i + 1 >= toks.size()) fail(toks[i], "parameter '" + std::string(toks[i].text) + "' needs a value");
        std::string err = block_ == Block::master
                              ? setMasterParam(song_.master, toks[i].text, toks[i + 1].text)
                              : setInstrumentParam(song_.instruments.back(), toks[i].text, toks[i + 1].text);
        if (!err.empty()) fail(err.starts_with("unknown") ? toks[i] : toks[i + 1], err);
    }
}

void Parser::endBlock(const Token& at) {
    if (block_ == Block::none) fail(at, "'end' without an open block");
    if (block_ == Block::pattern && track_.instrument >= 0 && track_.cells != song_.patterns.back().steps) {
        fail(at, "track '" + song_.instruments[track_.instrument].name + "' has " + std::to_string(track_.cells) + " of " +
                     std::to_string(song_.patterns.back().steps) + " steps");
    }
    block_ = Block::none;
}

// A track line continues the previous one while that is shorter than the pattern.
void Parser::trackLine(const std::vector<Token>& toks) {
    const Pattern& p = song_.patterns.back();
    int inst = song_.findInstrument(std::string(toks[0].text));
    if (inst < 0) fail(toks[0], "unknown instrument '" + std::string(toks[0].text) + "'");
    bool continues = track_.instrument >= 0 && track_.cells < p.steps;
    if (continues && inst != track_.instrument) {
        fail(toks[0], "previous track has " + std::to_string(track_.cells) + " of " + std::to_string(p.steps) +
                          " steps");
    }
    if (!continues) track_ = Track{inst, 0, {}};
    for (size_t i = 1; i < toks.size(); ++i) {
        if (toks[i].text == "|") continue;
        // CELL*N repeats a cell: "-*15" holds for fifteen more steps, "x*4" is four hits.
        Token one = toks[i];
        int repeat = 1;
        size_t star = one.text.find('*');
        if (star != std::string_view::npos && star > 0) {
            repeat = integer({one.text.substr(star + 1), one.column + int(star) + 1});
            if (repeat < 1) fail(one, "repeat count must be at least 1");
            if (repeat > p.steps - track_.cells) fail(toks[i], "more than " + std::to_string(p.steps) + " steps");
            one.text = one.text.substr(0, star);
        }
        for (int r = 0; r < repeat; ++r) {
            if (track_.cells >= p.steps) fail(toks[i], "more than " + std::to_string(p.steps) + " steps");
            cell(one);
            ++track_.cells;
        }
    }
}

struct NoteName {
    char letter;
    int semitone;
};
constexpr NoteName noteNames[] = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};

// "A3", "C#4", "Bb2" -> MIDI number; -1 if the text is not a note.
int parseNote(std::string_view s) {
    if (s.size() < 2) return -1;
    int semitone = -1;
    for (const NoteName& n : noteNames) {
        if (s[0] == n.letter) semitone = n.semitone;
    }
    if (semitone < 0) return -1;
    size_t i = 1;
    if (s[i] == '#' || s[i] == 'b') semitone += s[i++] == '#' ? 1 : -1;
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return -1;
    return 12 * (s[i] - '0' + 1) + semitone;
}

struct HitMark {
    std::string_view text;
    double velocity;
};
constexpr HitMark hitMarks[] = {{"x", 0.8}, {"X", 1.0}, {"o", 0.45}};

void Parser::cell(const Token& t) {
    Pattern& p = song_.patterns.back();
    const Instrument& inst = song_.instruments[track_.instrument];
    std::string_view s = t.text;
    if (s == ".") {
        track_.sounding.clear();
        return;
    }
    if (s == "-") {
        if (track_.sounding.empty()) fail(t, "'-' holds nothing: no note sounds here");
        for (size_t i : track_.sounding) ++p.notes[i].length;
        return;
    }
    track_.sounding.clear();
    for (const HitMark& h : hitMarks) {
        if (s != h.text) continue;
        if (inst.voice != VoiceKind::drum) fail(t, "'" + inst.name + "' plays notes, not hits");
        track_.sounding.push_back(p.notes.size());
        p.notes.push_back({track_.instrument, track_.cells, 1, -1, h.velocity});
        return;
    }
    if (inst.voice == VoiceKind::drum) fail(t, "'" + inst.name + "' is a drum: write x, X or o");
    double velocity = 0.8;
    size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        std::string_view v = s.substr(colon + 1);
        if (v.size() != 1 || v[0] < '1' || v[0] > '9') fail(t, "velocity after ':' must be a digit 1..9");
        velocity = (v[0] - '0') / 9.0;
        s = s.substr(0, colon);
    }
    size_t start = 0;
    while (start <= s.size()) {
        size_t plus = s.find('+', start);
        if (plus == std::string_view::npos) plus = s.size();
        int pitch = parseNote(s.substr(start, plus - start));
        if (pitch < 0) fail(t, "not a note: '" + std::string(s.substr(start, plus - start)) + "'");
        if (track_.sounding.size() >= maxChordNotes)
            fail(t, "a chord has at most " + std::to_string(maxChordNotes) + " notes");
        track_.sounding.push_back(p.notes.size());
        p.notes.push_back({track_.instrument, track_.cells, 1, pitch, velocity});
        start = plus + 1;
    }
}

void Parser::arrangeLine(const std::vector<Token>& toks) {
    ArrangeEntry e;
    e.line = line_;
    std::string_view range = toks[0].text;
    size_t dash = range.find('-');
    if (dash == std::string_view::npos) {
        e.firstBar = bar(toks[0]);
        if (e.firstBar == maxSongBars) fail(toks[0], "bar " + std::to_string(e.firstBar) + " is past the longest song");
        e.endBar = e.firstBar + 1;
    } else {
        e.firstBar = bar({range.substr(0, dash), toks[0].column});
        e.endBar = bar({range.substr(dash + 1), toks[0].column});
        if (e.endBar <= e.firstBar) fail(toks[0], "bar range must run forwards");
    }
    if (toks.size() < 2) fail(toks[0], "no patterns for these bars");
    for (size_t i = 1; i < toks.size(); ++i) {
        int p = song_.findPattern(std::string(toks[i].text));
        if (p < 0) fail(toks[i], "unknown pattern '" + std::string(toks[i].text) + "'");
        patternPlays_ += e.endBar - e.firstBar;
        if (patternPlays_ > maxPatternPlays) {
            fail(toks[i], "the arrangement plays more than " + std::to_string(maxPatternPlays) +
                              " pattern bars (64 patterns in every bar of the longest song)");
        }
        e.patterns.push_back(p);
    }
    song_.arrangement.push_back(e);
}

// Each curve replaces an instrument setting while it runs, so its points keep that setting's range.
struct TargetName {
    std::string_view name;
    AutoTarget target;
    std::string_view setting;
};
constexpr TargetName targetNames[] = {{"cutoff", AutoTarget::cutoff, "cutoff"},
                                      {"volume", AutoTarget::volume, "gain"},
                                      {"resonance", AutoTarget::resonance, "resonance"},
                                      {"reverb", AutoTarget::reverb, "reverb"}};

void Parser::automate(const std::vector<Token>& toks) {
    if (toks.size() < 4) fail(toks[0], "write: automate INSTRUMENT TARGET BAR:VALUE ...");
    Automation a;
    a.instrument = song_.findInstrument(std::string(toks[1].text));
    if (a.instrument < 0) fail(toks[1], "unknown instrument '" + std::string(toks[1].text) + "'");
    const TargetName* target = nullptr;
    for (const TargetName& n : targetNames) {
        if (n.name == toks[2].text) target = &n;
    }
    if (!target) fail(toks[2], "can automate cutoff, volume, resonance or reverb");
    a.target = target->target;
    if (song_.automation(a.instrument, a.target)) fail(toks[2], "this curve is already automated");
    for (size_t i = 3; i < toks.size(); ++i) {
        size_t colon = toks[i].text.find(':');
        if (colon == std::string_view::npos) fail(toks[i], "write points as BAR:VALUE");
        const Token value{toks[i].text.substr(colon + 1), toks[i].column + int(colon) + 1};
        AutoPoint pt{number({toks[i].text.substr(0, colon), toks[i].column}), number(value)};
        if (!a.points.empty() && pt.bar <= a.points.back().bar) fail(toks[i], "points must go forwards in bars");
        const std::string outside = checkInstrumentValue(target->setting, pt.value);
        if (!outside.empty()) fail(value, outside);
        a.points.push_back(pt);
    }
    song_.automations.push_back(a);
}

void Parser::finish() {
    if (block_ != Block::none) throw SongError(blockLine_, 1, "block is not closed with 'end'");
    for (const ArrangeEntry& e : song_.arrangement) {
        if (song_.bars > 0 && e.endBar > song_.bars) {
            throw SongError(e.line, 1, "bars past the song's end (bar " + std::to_string(song_.bars) + ")");
        }
    }
    checkLength();
    checkNoteCount();
}

// The song's bars, at its tempo, fit in the show.
void Parser::checkLength() const {
    const SongClock clock(song_);
    const double seconds = clock.bars * clock.barSeconds();
    if (seconds <= maxSongSeconds + 1e-9) return;
    int line = barsLine_;
    for (const ArrangeEntry& e : song_.arrangement) {
        if (song_.bars == 0 && e.endBar == clock.bars) line = e.line;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%d bars last %.1f s at this tempo; a song lasts at most %.0f s", clock.bars, seconds,
                  maxSongSeconds);
    throw SongError(line, 1, text);
}

// Notes that the arrangement starts, counted per bar of each pattern instead of being played out.
void Parser::checkNoteCount() const {
    const int bars = SongClock(song_).bars;
    // before[p][k]: the notes of pattern p that start in its bars 0 to k - 1.
    std::vector<std::vector<int64_t>> before(song_.patterns.size());
    for (size_t p = 0; p < before.size(); ++p) {
        const Pattern& pattern = song_.patterns[p];
        before[p].assign(size_t(pattern.steps / song_.stepsPerBar) + 1, 0);
        for (const PatternNote& note : pattern.notes) ++before[p][size_t(note.step / song_.stepsPerBar) + 1];
        for (size_t k = 1; k < before[p].size(); ++k) before[p][k] += before[p][k - 1];
    }
    auto startedBefore = [&](int p, int64_t bar) {
        const std::vector<int64_t>& counts = before[size_t(p)];
        const int64_t barsLong = int64_t(counts.size()) - 1;
        return bar / barsLong * counts.back() + counts[size_t(bar % barsLong)];
    };
    int64_t total = 0;
    for (const ArrangeEntry& e : song_.arrangement) {
        const int end = std::min(e.endBar, bars);
        if (end <= e.firstBar) continue;
        for (int p : e.patterns) total += startedBefore(p, end) - startedBefore(p, e.firstBar);
        if (total > maxSongNotes) {
            throw SongError(e.line, 1, "the arrangement starts more than " + std::to_string(maxSongNotes) +
                                           " notes by here, the most a song can have");
        }
    }
}

}  // namespace

Song parseSong(std::string_view text) { return Parser().parse(text); }

Song loadSong(const std::string& path) {
    std::string text, error;
    if (readRegularFile(path, SONG_FILE_LIMIT, text, error) != FileRead::Ok) throw SongError(0, 0, error);
    try {
        return parseSong(text);
    } catch (const SongError& e) {
        throw SongError(e.line, e.column,
                        path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what());
    }
}

}  // namespace synth
