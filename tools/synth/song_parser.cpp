/*
 * Parses song text into a Song. parse splits the text into lines and words: a line starting with
 * "end" closes the open block, a line outside blocks goes through the statements_ table, and a
 * line inside a block goes to the handler for master, instrument, pattern or arrange. The Parser
 * carries the open block, the current pattern track and the places of earlier values from line to
 * line. finish then checks limits that need the whole song. Every error is a SongError with line
 * and column, and loadSong prefixes the file path.
 */
#include "song_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "content/suggest.h"
#include "platform/file_read.h"

namespace synth {

// Line and column are 1-based; loadSong uses 0 for both when the file itself cannot be read.
SongError::SongError(int line_, int column_, const std::string& message)
    : std::runtime_error(message), line(line_), column(column_) {}

namespace {

struct Token {
    std::string_view text;
    int column;
};

// Splits a line into words; `#` at the start of a word begins a comment (C#4 stays a note).
std::vector<Token> tokenize(std::string_view line) {
    // Words are split on spaces and tabs only; columns are 1-based, as messages show them.
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // '#' ends the line only where a word would start, so "C#4" stays one word.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back({line.substr(start, i - start), int(start) + 1});
    }
    return out;
}

enum class Block { none, master, instrument, pattern, arrange };

// The track of the open pattern: its instrument (-1 before the first track line), cells filled so
// far across continuation lines, and indices into Pattern::notes of the notes a '-' lengthens.
struct Track {
    int instrument = -1;
    int cells = 0;
    std::vector<size_t> sounding;  // notes that a hold cell lengthens
};

// Where a value was written, for messages about it that are found later.
struct Place {
    int line = 0, column = 0;
};

// Its members carry state from line to line; parseSong builds a fresh one for each text.
class Parser {
public:
    explicit Parser(TempoRule tempoRule) : tempoRule_(tempoRule) {}
    Song parse(std::string_view text);

private:
    using Statement = void (Parser::*)(const std::vector<Token>&);
    struct StatementRow {
        std::string_view word;
        Statement read;
    };
    // Statement words with the member each calls; checkStillInBlock and the suggestions use the
    // same list.
    static const StatementRow statements_[];
    static std::vector<std::string> statementWords();

    const TempoRule tempoRule_;
    Song song_;
    Block block_ = Block::none;
    int blockLine_ = 0;
    std::string blockName_;     // "instrument 'lead'", for messages about the open block
    int line_ = 0;
    Place barsAt_, tailAt_;     // the values of the 'bars' and 'tail' lines
    // Running total over all arrange lines, compared with maxPatternPlays as each pattern is
    // added.
    int64_t patternPlays_ = 0;  // bars times patterns, over the arrangement
    Track track_;

    // Both throw: fail at the current line, failAt at a place recorded earlier.
    [[noreturn]] void fail(const Token& at, const std::string& msg) const { throw SongError(line_, at.column, msg); }
    [[noreturn]] static void failAt(Place at, const std::string& msg) { throw SongError(at.line, at.column, msg); }
    Place placeOf(const Token& t) const { return {line_, t.column}; }
    double number(const Token& t) const;
    int integer(const Token& t) const;
    void need(const std::vector<Token>& toks, size_t count) const;

    void statement(const std::vector<Token>& toks);
    void blockLine(const std::vector<Token>& toks);
    void openBlock(Block block, std::string name);
    void checkStillInBlock(const Token& first) const;
    void endBlock(const Token& at);

    void tempo(const std::vector<Token>& toks);
    void steps(const std::vector<Token>& toks);
    void bars(const std::vector<Token>& toks);
    void tail(const std::vector<Token>& toks);
    void title(const std::vector<Token>& toks);
    void section(const std::vector<Token>& toks);
    void openMaster(const std::vector<Token>& toks);
    void openInstrument(const std::vector<Token>& toks);
    void openPattern(const std::vector<Token>& toks);
    void openArrange(const std::vector<Token>& toks);
    void automate(const std::vector<Token>& toks);
    void paramPairs(const std::vector<Token>& toks);
    void trackLine(const std::vector<Token>& toks);
    void cell(const Token& t);
    void arrangeLine(const std::vector<Token>& toks);
    int bar(const Token& t) const;
    int instrumentNamed(const Token& t) const;
    void finish();
    void checkLength() const;
    void checkNoteCount() const;
};

// The statements a line outside blocks starts with; inside a block one of them means that the block
// lacks its 'end'.
const Parser::StatementRow Parser::statements_[] = {
    {"title", &Parser::title},        {"tempo", &Parser::tempo},
    {"steps", &Parser::steps},        {"bars", &Parser::bars},
    {"tail", &Parser::tail},          {"section", &Parser::section},
    {"master", &Parser::openMaster},  {"instrument", &Parser::openInstrument},
    {"pattern", &Parser::openPattern}, {"arrange", &Parser::openArrange},
    {"automate", &Parser::automate},
};

std::vector<std::string> Parser::statementWords() {
    // A fresh list of the table's words on each call.
    std::vector<std::string> out;
    for (const StatementRow& row : statements_) out.emplace_back(row.word);
    return out;
}

// "a, b or c", for messages that list what may be written.
std::string listed(const std::vector<std::string>& names) {
    // e.g. {"a", "b", "c"} gives "a, b or c"; one name gives just it, none gives "".
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

double Parser::number(const Token& t) const {
    double v = 0;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // from_chars must consume the whole word without overflow; infinities and NaN are refused too.
    if (ec != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(v)) {
        fail(t, "expected a number, found '" + std::string(t.text) + "'");
    }
    return v;
}

int Parser::integer(const Token& t) const {
    int v = 0;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // Negative values fail, and so do values beyond int and a leading '+', which from_chars does
    // not read.
    if (ec != std::errc() || end != t.text.data() + t.text.size() || v < 0) {
        fail(t, "expected a whole number, found '" + std::string(t.text) + "'");
    }
    return v;
}

// A bar number or a number of bars: none lies past the longest song.
int Parser::bar(const Token& t) const {
    const int v = integer(t);
    // Zero passes; only the upper bound is checked here.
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
    // The <= runs once more after the last line break, so empty text reads one empty line and a
    // last line without a break is still read.
    while (pos <= text.size()) {
        size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos) eol = text.size();
        ++line_;
        std::vector<Token> toks = tokenize(text.substr(pos, eol - pos));
        if (!toks.empty()) {
            // 'end' is checked before the block state, so it closes any block; outside one,
            // endBlock reports it.
            if (toks[0].text == "end") {
                endBlock(toks[0]);
            } else if (block_ == Block::none) {
                statement(toks);
            } else {
                checkStillInBlock(toks[0]);
                blockLine(toks);
            }
        }
        pos = eol + (text.substr(eol, 2) == "\r\n" ? 2 : 1);
    }
    // Runs after every line, so checks that need the whole song see all of it.
    finish();
    return std::move(song_);
}

void Parser::need(const std::vector<Token>& toks, size_t count) const {
    // toks is never empty here; too few words blames the last one, too many the first extra one.
    if (toks.size() < count) fail(toks.back(), "'" + std::string(toks[0].text) + "' needs more values");
    if (toks.size() > count) fail(toks[count], "unexpected '" + std::string(toks[count].text) + "'");
}

void Parser::statement(const std::vector<Token>& toks) {
    for (const StatementRow& row : statements_) {
        // Calls the handler through the member pointer; the first row with an equal word wins.
        if (row.word == toks[0].text) return (this->*row.read)(toks);
    }
    // When no suggestion is near, the message lists every statement word instead.
    const std::string near = suggest::didYouMean(toks[0].text, statementWords());
    fail(toks[0], "unknown statement '" + std::string(toks[0].text) + "'" +
                      (near.empty() ? "; a line outside blocks starts with " + listed(statementWords()) : near));
}

void Parser::tempo(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: tempo BPM [BEATS/4]");
    song_.bpm = number(toks[1]);
    if (song_.bpm < minTempo || song_.bpm > maxTempo) fail(toks[1], "tempo must be 20..400 beats per minute");
    // A tempo line without a meter resets the meter to 4 beats.
    song_.beatsPerBar = 4;
    if (toks.size() == 3) {
        std::string_view m = toks[2].text;
        size_t slash = m.find('/');
        if (slash == std::string_view::npos || m.substr(slash + 1) != "4") fail(toks[2], "meter must be N/4");
        // The beat count is read as its own token at the meter's column, so an error points at the
        // same word.
        song_.beatsPerBar = integer({m.substr(0, slash), toks[2].column});
        if (song_.beatsPerBar < 1 || song_.beatsPerBar > maxBeatsPerBar) fail(toks[2], "beats per bar must be 1..16");
    }
    // TempoRule::any accepts any valid tempo; otherwise both BPM and beats must equal the show's,
    // and the message blames the BPM when it differs, else the meter.
    if (tempoRule_ == TempoRule::any) return;
    const bool bpmAgrees = song_.bpm == showTempo::beatsPerMinute;
    if (bpmAgrees && song_.beatsPerBar == showTempo::beatsPerBar) return;
    const Token& differs = bpmAgrees ? toks[2] : toks[1];
    fail(differs, "'" + std::string(differs.text) + "' is not the show's tempo, " +
                      std::to_string(showTempo::beatsPerMinute) + " BPM " + std::to_string(showTempo::beatsPerBar) +
                      "/4: the soundtrack keeps it so that its bars fall on the show's (--free-tempo renders a "
                      "song that is not the soundtrack)");
}

void Parser::steps(const std::vector<Token>& toks) {
    need(toks, 2);
    // Pattern lengths are checked and notes grouped into bars by the steps per bar in force when
    // the pattern is read, so it cannot change afterwards.
    if (!song_.patterns.empty()) fail(toks[0], "'steps' must come before the first pattern");
    song_.stepsPerBar = integer(toks[1]);
    if (song_.stepsPerBar < 1 || song_.stepsPerBar > maxStepsPerBar)
        fail(toks[1], "steps per bar must be 1.." + std::to_string(maxStepsPerBar));
}

void Parser::bars(const std::vector<Token>& toks) {
    need(toks, 2);
    song_.bars = bar(toks[1]);
    // Kept so checkLength, which runs after all lines, can point back at this value.
    barsAt_ = placeOf(toks[1]);
}

void Parser::tail(const std::vector<Token>& toks) {
    need(toks, 2);
    song_.tail = number(toks[1]);
    // 0 and 30 seconds are both allowed.
    if (song_.tail < 0 || song_.tail > 30) fail(toks[1], "tail must be 0..30 seconds");
    tailAt_ = placeOf(toks[1]);
}

// The rest of the line, its words joined by single spaces.
std::string restOfLine(const std::vector<Token>& toks, size_t first) {
    std::string out;
    // The original spacing between words is not kept.
    for (size_t i = first; i < toks.size(); ++i) out += (i > first ? " " : "") + std::string(toks[i].text);
    return out;
}

void Parser::title(const std::vector<Token>& toks) {
    if (toks.size() < 2) fail(toks[0], "write: title WORDS");
    song_.title = restOfLine(toks, 1);
}

void Parser::section(const std::vector<Token>& toks) {
    // Needs a bar and at least one word of name; bars strictly rise, so two sections cannot share
    // a bar.
    if (toks.size() < 3) fail(toks.back(), "'section' needs more values");
    const int at = bar(toks[1]);
    if (!song_.sections.empty() && at <= song_.sections.back().bar) fail(toks[1], "sections must go forwards in bars");
    song_.sections.push_back({at, restOfLine(toks, 2)});
}

void Parser::openMaster(const std::vector<Token>& toks) {
    need(toks, 1);
    openBlock(Block::master, "the master block");
}

void Parser::openArrange(const std::vector<Token>& toks) {
    need(toks, 1);
    openBlock(Block::arrange, "the arrange block");
}

void Parser::openBlock(Block block, std::string name) {
    block_ = block;
    // Line and name are kept for messages about the block, including the unclosed-block error in
    // finish.
    blockLine_ = line_;
    blockName_ = std::move(name);
}

// Inside a block a line that starts with a statement (in a pattern, one that is not also an
// instrument's name) is a block that was not closed.
void Parser::checkStillInBlock(const Token& first) const {
    const std::vector<std::string> words = statementWords();
    // A word that is not a statement is an ordinary block line.
    if (std::find(words.begin(), words.end(), first.text) == words.end()) return;
    // An instrument may be named like a statement, e.g. "tail", and still start a track line in a
    // pattern.
    if (block_ == Block::pattern && song_.findInstrument(std::string(first.text)) >= 0) return;
    fail(first, "'" + std::string(first.text) + "' inside " + blockName_ + " (opened on line " +
                    std::to_string(blockLine_) + "): is its 'end' missing?");
}

void Parser::openInstrument(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: instrument NAME [KIND]");
    std::string name(toks[1].text);
    // Names must be unique; this is checked before the count limit.
    if (song_.findInstrument(name) >= 0) fail(toks[1], "instrument '" + name + "' is already defined");
    if (song_.instruments.size() >= size_t(maxInstruments))
        fail(toks[0], "a song has at most " + std::to_string(maxInstruments) + " instruments");
    Instrument inst;
    inst.name = name;
    // Without a kind, the "synth" preset is applied.
    std::string_view kind = toks.size() == 3 ? toks[2].text : "synth";
    if (!applyPreset(inst, kind)) {
        const std::string near = suggest::didYouMean(kind, presetNames());
        // Points at the kind when it is written, else at the name, since the default kind failed.
        fail(toks.size() == 3 ? toks[2] : toks[1],
             "unknown kind '" + std::string(kind) + "'" + (near.empty() ? "; kinds: " + listed(presetNames()) : near));
    }
    song_.instruments.push_back(inst);
    openBlock(Block::instrument, "instrument '" + name + "'");
}

void Parser::openPattern(const std::vector<Token>& toks) {
    if (toks.size() < 2 || toks.size() > 3) fail(toks[0], "write: pattern NAME [STEPS]");
    std::string name(toks[1].text);
    if (song_.findPattern(name) >= 0) fail(toks[1], "pattern '" + name + "' is already defined");
    if (song_.patterns.size() >= size_t(maxPatterns))
        fail(toks[0], "a song has at most " + std::to_string(maxPatterns) + " patterns");
    Pattern p;
    p.name = name;
    // The default of one bar always passes the checks below, so toks[2] exists whenever they fail.
    p.steps = toks.size() == 3 ? integer(toks[2]) : song_.stepsPerBar;
    // e.g. with 16 steps per bar, 32 is two bars and 24 fails.
    if (p.steps < 1 || p.steps % song_.stepsPerBar != 0) {
        fail(toks[2], "pattern length must be a whole number of bars (" + std::to_string(song_.stepsPerBar) +
                          " steps each)");
    }
    if (p.steps / song_.stepsPerBar > maxSongBars)
        fail(toks[2], "a pattern lasts at most " + std::to_string(maxSongBars) + " bars, as long as the longest song");
    song_.patterns.push_back(p);
    // Clears the previous pattern's track so the first track line of this pattern starts fresh.
    track_ = {};
    openBlock(Block::pattern, "pattern '" + name + "'");
}

void Parser::blockLine(const std::vector<Token>& toks) {
    switch (block_) {
    case Block::master:
    case Block::instrument: return paramPairs(toks);
    case Block::pattern: return trackLine(toks);
    case Block::arrange: return arrangeLine(toks);
    // parse calls this only inside a block.
    case Block::none: return;
    }
}

void Parser::paramPairs(const std::vector<Token>& toks) {
    // Words come in name and value pairs; an odd word at the end has no value.
    for (size_t i = 0; i < toks.size(); i += 2) {
        if (i + 1 >= toks.size()) fail(toks[i], "parameter '" + std::string(toks[i].text) + "' needs a value");
        std::string err = block_ == Block::master
                              ? setMasterParam(song_.master, toks[i].text, toks[i + 1].text)
                              : setInstrumentParam(song_.instruments.back(), toks[i].text, toks[i + 1].text);
        // An error text starting with "unknown" is about the name, so the name is blamed; any
        // other about the value.
        if (!err.empty()) fail(err.starts_with("unknown") ? toks[i] : toks[i + 1], err);
    }
}

void Parser::endBlock(const Token& at) {
    if (block_ == Block::none) fail(at, "'end' without an open block");
    // Only the last track can be short here: a new track starts only after the one before is full.
    if (block_ == Block::pattern && track_.instrument >= 0 && track_.cells != song_.patterns.back().steps) {
        fail(at, "track '" + song_.instruments[track_.instrument].name + "' has " + std::to_string(track_.cells) + " of " +
                     std::to_string(song_.patterns.back().steps) + " steps");
    }
    block_ = Block::none;
}

// Names are looked up among those defined above the line, so a misspelt one and one defined too late
// are told apart only by the suggestion.
int Parser::instrumentNamed(const Token& t) const {
    // Only instruments defined on earlier lines are found.
    const int index = song_.findInstrument(std::string(t.text));
    if (index >= 0) return index;
    std::vector<std::string> names;
    for (const Instrument& i : song_.instruments) names.push_back(i.name);
    const std::string near = suggest::didYouMean(t.text, names);
    fail(t, "unknown instrument '" + std::string(t.text) + "'" +
                (near.empty() ? " (an instrument is defined above the lines that play it)" : near));
}

// A track line continues the previous one while that is shorter than the pattern.
void Parser::trackLine(const std::vector<Token>& toks) {
    const Pattern& p = song_.patterns.back();
    const int inst = instrumentNamed(toks[0]);
    // An unfinished track must be continued by a line for the same instrument; a line for the same
    // instrument after a full track starts a new track.
    bool continues = track_.instrument >= 0 && track_.cells < p.steps;
    if (continues && inst != track_.instrument) {
        fail(toks[0], "previous track has " + std::to_string(track_.cells) + " of " + std::to_string(p.steps) +
                          " steps");
    }
    // A new track has no sounding notes, so a '-' at its start fails.
    if (!continues) track_ = Track{inst, 0, {}};
    for (size_t i = 1; i < toks.size(); ++i) {
        // '|' marks are for reading only and fill no step.
        if (toks[i].text == "|") continue;
        // CELL*N repeats a cell: "-*15" holds for fifteen more steps, "x*4" is four hits.
        Token one = toks[i];
        int repeat = 1;
        size_t star = one.text.find('*');
        // A '*' at the start of the word is not a repeat and stays in the cell text.
        if (star != std::string_view::npos && star > 0) {
            // The count gets its own token at the column after '*', so an error points at its
            // digits.
            repeat = integer({one.text.substr(star + 1), one.column + int(star) + 1});
            if (repeat < 1) fail(one, "repeat count must be at least 1");
            // A repeat that would overrun the pattern fails before any of its cells is added.
            if (repeat > p.steps - track_.cells) fail(toks[i], "more than " + std::to_string(p.steps) + " steps");
            one.text = one.text.substr(0, star);
        }
        for (int r = 0; r < repeat; ++r) {
            if (track_.cells >= p.steps) fail(toks[i], "more than " + std::to_string(p.steps) + " steps");
            cell(one);
            // Each cell, '-' and '.' included, takes one step.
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
    // e.g. "C#4" gives 1 + 12 × 5 = 61, "A3" gives 9 + 12 × 4 = 57, "Cb0" gives 11; the octave is
    // one digit, and any other shape gives -1.
    if (s.size() < 2) return -1;
    int semitone = -1;
    for (const NoteName& n : noteNames) {
        if (s[0] == n.letter) semitone = n.semitone;
    }
    if (semitone < 0) return -1;
    size_t i = 1;
    // The accidental is consumed only when present; i then points at the octave digit.
    if (s[i] == '#' || s[i] == 'b') semitone += s[i++] == '#' ? 1 : -1;
    // Exactly one octave digit must end the text.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return -1;
    return 12 * (s[i] - '0' + 1) + semitone;
}

struct HitMark {
    std::string_view text;
    double velocity;
};
constexpr double defaultVelocity = 0.8;  // a note or a hit without one written: about 7 of 9
constexpr HitMark hitMarks[] = {{"x", defaultVelocity}, {"X", 1.0}, {"o", 0.45}};

void Parser::cell(const Token& t) {
    Pattern& p = song_.patterns.back();
    const Instrument& inst = song_.instruments[track_.instrument];
    std::string_view s = t.text;
    // '.' is a rest: it stops every sounding note, so a '-' after it fails.
    if (s == ".") {
        track_.sounding.clear();
        return;
    }
    if (s == "-") {
        if (track_.sounding.empty()) fail(t, "'-' holds nothing: no note sounds here");
        // A hold lengthens each note of a chord together.
        for (size_t i : track_.sounding) ++p.notes[i].length;
        return;
    }
    // Any other cell starts new notes and ends the old ones.
    track_.sounding.clear();
    double velocity = 0;  // none written
    const size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        std::string_view v = s.substr(colon + 1);
        if (v.size() != 1 || v[0] < '1' || v[0] > '9') fail(t, "velocity after ':' must be a digit 1..9");
        // Digit N gives N / 9, e.g. ":9" gives 1.0 and ":4" about 0.44; 0 above stands for none
        // written.
        velocity = (v[0] - '0') / 9.0;
        s = s.substr(0, colon);
    }
    for (const HitMark& h : hitMarks) {
        if (s != h.text) continue;
        if (inst.voice != VoiceKind::drum) fail(t, "'" + inst.name + "' plays notes, not hits");
        // X and o are velocities themselves; a written one goes with the plain hit.
        if (velocity > 0 && h.text != "x") {
            fail(t, "'" + std::string(s) + "' has its own velocity: write x:N for a hit of velocity N");
        }
        track_.sounding.push_back(p.notes.size());
        // A hit is a one-step note with pitch -1; a written velocity overrides the mark's.
        p.notes.push_back({track_.instrument, track_.cells, 1, -1, velocity > 0 ? velocity : h.velocity});
        return;
    }
    if (inst.voice == VoiceKind::drum) {
        fail(t, "'" + inst.name + "' is a drum: write x, X or o (x:N for a hit of velocity N)");
    }
    // A melodic note without ':N' gets the default velocity.
    if (velocity == 0) velocity = defaultVelocity;
    size_t start = 0;
    // Splits "C4+E4+G4" at each '+'; the loop also reads the empty piece after a trailing '+' or
    // of an empty cell, which parseNote rejects.
    while (start <= s.size()) {
        size_t plus = s.find('+', start);
        if (plus == std::string_view::npos) plus = s.size();
        int pitch = parseNote(s.substr(start, plus - start));
        if (pitch < 0) fail(t, "not a note: '" + std::string(s.substr(start, plus - start)) + "'");
        // sounding was cleared above, so this counts the notes of this chord only.
        if (track_.sounding.size() >= maxChordNotes)
            fail(t, "a chord has at most " + std::to_string(maxChordNotes) + " notes");
        track_.sounding.push_back(p.notes.size());
        p.notes.push_back({track_.instrument, track_.cells, 1, pitch, velocity});
        start = plus + 1;
    }
}

void Parser::arrangeLine(const std::vector<Token>& toks) {
    // A bar or bar range, then the patterns that play there.
    ArrangeEntry e;
    e.line = line_;
    std::string_view range = toks[0].text;
    size_t dash = range.find('-');
    // "4" plays bar 4 only, as [4, 5); "0-8" plays bars 0 to 7.
    if (dash == std::string_view::npos) {
        e.firstBar = bar(toks[0]);
        // A single bar equal to maxSongBars would end one past it; a range may end there, since
        // its end bar is exclusive.
        if (e.firstBar == maxSongBars) fail(toks[0], "bar " + std::to_string(e.firstBar) + " is past the longest song");
        e.endBar = e.firstBar + 1;
        e.endColumn = toks[0].column;
    } else {
        e.firstBar = bar({range.substr(0, dash), toks[0].column});
        // endColumn marks the end bar's digits (or the single bar), where finish and checkLength
        // point when the end is too far.
        e.endColumn = toks[0].column + int(dash) + 1;
        e.endBar = bar({range.substr(dash + 1), e.endColumn});
        if (e.endBar <= e.firstBar) fail(toks[0], "bar range must run forwards");
    }
    if (toks.size() < 2) fail(toks[0], "no patterns for these bars");
    for (size_t i = 1; i < toks.size(); ++i) {
        int p = song_.findPattern(std::string(toks[i].text));
        if (p < 0) {
            std::vector<std::string> names;
            for (const Pattern& pattern : song_.patterns) names.push_back(pattern.name);
            const std::string near = suggest::didYouMean(toks[i].text, names);
            fail(toks[i], "unknown pattern '" + std::string(toks[i].text) + "'" +
                              (near.empty() ? " (a pattern is defined above the arrangement that plays it)" : near));
        }
        // Each listed pattern counts once per bar of the range, e.g. bars 0-8 with two patterns
        // add 16.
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
// "volume" is checked against the instrument's "gain" range.
constexpr TargetName targetNames[] = {{"cutoff", AutoTarget::cutoff, "cutoff"},
                                      {"volume", AutoTarget::volume, "gain"},
                                      {"resonance", AutoTarget::resonance, "resonance"},
                                      {"reverb", AutoTarget::reverb, "reverb"}};

void Parser::automate(const std::vector<Token>& toks) {
    // Needs an instrument, a target and at least one point.
    if (toks.size() < 4) fail(toks[0], "write: automate INSTRUMENT TARGET BAR:VALUE ...");
    Automation a;
    a.instrument = instrumentNamed(toks[1]);
    const TargetName* target = nullptr;
    std::vector<std::string> names;
    for (const TargetName& n : targetNames) {
        if (n.name == toks[2].text) target = &n;
        names.emplace_back(n.name);
    }
    if (!target) {
        fail(toks[2], "can automate " + listed(names) + ", " + suggest::foundSuggesting(toks[2].text, names));
    }
    a.target = target->target;
    // One curve per instrument and target; Song::automation returns only the first match.
    if (song_.automation(a.instrument, a.target)) fail(toks[2], "this curve is already automated");
    for (size_t i = 3; i < toks.size(); ++i) {
        size_t colon = toks[i].text.find(':');
        if (colon == std::string_view::npos) fail(toks[i], "write points as BAR:VALUE");
        // The value gets its own token at the column after ':', so a range error points at it.
        const Token value{toks[i].text.substr(colon + 1), toks[i].column + int(colon) + 1};
        AutoPoint pt{number({toks[i].text.substr(0, colon), toks[i].column}), number(value)};
        // Point bars must strictly rise; Automation::valueAt divides by the gap between
        // neighbours.
        if (!a.points.empty() && pt.bar <= a.points.back().bar) fail(toks[i], "points must go forwards in bars");
        // A non-empty result is the message for a value outside the setting's range.
        const std::string outside = checkInstrumentValue(target->setting, pt.value);
        if (!outside.empty()) fail(value, outside);
        a.points.push_back(pt);
    }
    song_.automations.push_back(a);
}

void Parser::finish() {
    // An unclosed block is reported at its opening line, column 1.
    if (block_ != Block::none) {
        throw SongError(blockLine_, 1, blockName_ + " (opened on line " + std::to_string(blockLine_) +
                                           ") is not closed with 'end'");
    }
    for (const ArrangeEntry& e : song_.arrangement) {
        // With an explicit bar count no entry may run past it; with bars 0 the song ends where the
        // arrangement does.
        if (song_.bars > 0 && e.endBar > song_.bars) {
            throw SongError(e.line, e.endColumn, "bars past the song's end (bar " + std::to_string(song_.bars) + ")");
        }
    }
    checkLength();
    checkNoteCount();
}

// Seconds with one decimal, or with as many more as it takes to show which side of the longest song
// they lie on.
std::string secondsText(double seconds) {
    char text[32];
    // Tries 1 to 6 decimals and stops at the first whose printed value lies on the same side of
    // maxSongSeconds as the true value; were the limit 300 s, 300.04 would print "300.0" at one
    // decimal, which reads as not over, so "300.04" is returned.
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*f", digits, seconds);
        if (digits == 6 || (std::strtod(text, nullptr) > maxSongSeconds) == (seconds > maxSongSeconds)) return text;
    }
}

// The song's bars at its tempo, and its tail after them, fit in the show: counted in samples as the
// renderer counts them. The message points at the value that does not fit: the bars when they alone
// are too long, else the tail (or the bars, when the tail is the default).
void Parser::checkLength() const {
    // The same SongClock and totalSamples as the renderer, so the limit is checked on the exact
    // sample count.
    const SongClock clock(song_);
    const int64_t total = clock.totalSamples(song_.tail);
    if (total <= maxSongSamples) return;
    Place barsAt = barsAt_;
    for (const ArrangeEntry& e : song_.arrangement) {
        // With no 'bars' line the length comes from the arrangement, so the last entry whose end
        // bar sets it is blamed.
        if (song_.bars == 0 && e.endBar == clock.bars) barsAt = {e.line, e.endColumn};
    }
    const int64_t barSamples = clock.barStart(clock.bars);
    const std::string bars =
        std::to_string(clock.bars) + " bars last " + secondsText(double(barSamples) / sampleRate) + " s";
    const std::string most = "a song lasts at most " + std::to_string(int(maxSongSeconds)) + " s";
    // If the bars alone overrun, the bars are blamed; otherwise the tail is.
    if (barSamples > maxSongSamples) failAt(barsAt, bars + " at this tempo; " + most);
    std::ostringstream tail;
    tail << "the " << song_.tail << " s tail after them ends the song at " << secondsText(double(total) / sampleRate);
    // The default tail has no place of its own, so the bars are blamed for it.
    failAt(tailAt_.line > 0 ? tailAt_ : barsAt, bars + " and " + tail.str() + " s; " + most + ", its tail included");
}

// Notes that the arrangement starts, counted per bar of each pattern instead of being played out.
void Parser::checkNoteCount() const {
    // Clipped to the song's bars as scheduleNotes clips them, so the count matches the notes that
    // will be scheduled.
    const int bars = SongClock(song_).bars;
    // before[p][k]: the notes of pattern p that start in its bars 0 to k - 1.
    std::vector<std::vector<int64_t>> before(song_.patterns.size());
    for (size_t p = 0; p < before.size(); ++p) {
        const Pattern& pattern = song_.patterns[p];
        before[p].assign(size_t(pattern.steps / song_.stepsPerBar) + 1, 0);
        // Each note is counted in the slot after its bar, and the running sum then gives before
        // its meaning.
        for (const PatternNote& note : pattern.notes) ++before[p][size_t(note.step / song_.stepsPerBar) + 1];
        for (size_t k = 1; k < before[p].size(); ++k) before[p][k] += before[p][k - 1];
    }
    auto startedBefore = [&](int p, int64_t bar) {
        const std::vector<int64_t>& counts = before[size_t(p)];
        const int64_t barsLong = int64_t(counts.size()) - 1;
        // Whole passes of the pattern times its note count, plus the notes of the partial pass;
        // e.g. a two-bar pattern with 3 notes in bar 0 and 5 in bar 1 has before = {0, 3, 8}, and
        // song bar 5 gives 2 × 8 + 3 = 19.
        return bar / barsLong * counts.back() + counts[size_t(bar % barsLong)];
    };
    int64_t total = 0;
    for (const ArrangeEntry& e : song_.arrangement) {
        const int end = std::min(e.endBar, bars);
        if (end <= e.firstBar) continue;
        // e.g. that pattern over bars 1-5 adds 19 - 3 = 16, the notes of pattern bars 1, 0, 1 and
        // 0.
        for (int p : e.patterns) total += startedBefore(p, end) - startedBefore(p, e.firstBar);
        // Checked after each entry, so the error points at the entry that crosses the limit.
        if (total > maxSongNotes) {
            throw SongError(e.line, 1, "the arrangement starts more than " + std::to_string(maxSongNotes) +
                                           " notes by here, the most a song can have");
        }
    }
}

}  // namespace

Song parseSong(std::string_view text, TempoRule tempo) { return Parser(tempo).parse(text); }

Song loadSong(const std::string& path, TempoRule tempo) {
    std::string text, error;
    // A file that cannot be read gives line and column 0 with the reader's message.
    if (readRegularFile(path, SONG_FILE_LIMIT, text, error) != FileRead::Ok) throw SongError(0, 0, error);
    try {
        Song song = parseSong(text, tempo);
        // Without a 'title' line the title is the file name without directory or extension, e.g.
        // "songs/intro.song" gives "intro".
        if (song.title.empty()) song.title = std::filesystem::path(path).stem().string();
        return song;
    } catch (const SongError& e) {
        // Rethrows with "path:line:column: " prefixed, keeping line and column.
        throw SongError(e.line, e.column,
                        path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.what());
    }
}

}  // namespace synth
