/*
 * Converts show-language number tokens to stored integers and stored integers back to text. Each
 * unit parser first splits the token with splitNumber into a numeric prefix and a unit suffix. It
 * then scales the number, checks with isWhole that it lands on a whole stored value, checks the
 * stored range and leaves its form in `expected`. The formatters print reals through trimReal only
 * where the division is exact, and they print times in bars and beats of the show tempo when the
 * time falls on a beat.
 */
#include "content/showlang/show_units.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/tempo.h"

namespace showlang {

namespace {

// Splits a number token into its numeric part and its unit suffix.
bool splitNumber(const std::string& text, double& value, std::string& unit, bool& hasPoint) {
    // Takes an optional sign, then digits with at most one point; the first other character starts
    // the unit, so "1.5w" gives 1.5 and "w", and "1e3" gives 1 and "e3".
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = 0;
    hasPoint = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
        } else if (text[i] == '.' && !hasPoint) {
            hasPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    value = std::strtod(text.substr(0, i).c_str(), nullptr);
    unit = text.substr(i);
    return true;
}

bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

// Strips trailing zeros but keeps one digit after the point: 1.5 at three decimals prints "1.500"
// and gives "1.5", and 2 gives "2.0".
std::string trimReal(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s += '0';
    }
    return s;
}

}  // namespace

std::optional<int64_t> parseInteger(const std::string& text) {
    double v;
    std::string unit;
    bool point;
    if (!splitNumber(text, v, unit, point) || point || !unit.empty()) return std::nullopt;
    if (std::fabs(v) > 1e15) return std::nullopt;
    return static_cast<int64_t>(v);
}

std::optional<int16_t> parseLength(const std::string& text, std::string& expected) {
    double v;
    std::string unit;
    bool point;
    expected = "a length in world units (like 1.5w) or stored units (like 96u)";
    // With 1w = 64u, as the expected text states, "1.5w" gives 96; "0.01w" gives 0.64, which is
    // not whole and is refused with the wholeness message.
    if (!splitNumber(text, v, unit, point) || (unit != "w" && unit != "u")) return std::nullopt;
    double stored = unit == "w" ? v * STORED_UNITS_PER_WORLD_UNIT : v;
    if (!isWhole(stored)) {
        expected = unit == "w" ? "a length that is a whole number of stored units (1w = 64u)"
                               : "a whole number of stored units";
        return std::nullopt;
    }
    if (stored < -32768 || stored > 32767) {
        expected = "a length from -512w to 511.984375w (-32768u to 32767u)";
        return std::nullopt;
    }
    return static_cast<int16_t>(std::lround(stored));
}

std::optional<uint8_t> parseColour(const std::string& text, std::string& expected) {
    double v;
    std::string unit;
    bool point;
    expected = "a colour channel: a byte 0-255 or a real 0.0-3.984 (byte = real × 64)";
    if (!splitNumber(text, v, unit, point) || !unit.empty()) return std::nullopt;
    // With a point the real is scaled by 64 and rounded to the nearest byte, so "1.0" gives 64 and
    // "4.0" gives 256, which is out of range; without a point the number is the byte itself.
    double byte = point ? std::round(v * 64) : v;
    if (!isWhole(byte) || byte < 0 || byte > 255) return std::nullopt;
    return static_cast<uint8_t>(std::lround(byte));
}

std::optional<int16_t> parseScale(const std::string& text, std::string& expected) {
    double v;
    std::string unit;
    bool point;
    expected = "a scale: a real like 1.0 (stored × 64) or a stored integer like 64";
    if (!splitNumber(text, v, unit, point) || !unit.empty()) return std::nullopt;
    double stored = point ? std::round(v * 64) : v;
    if (!isWhole(stored) || stored < -32768 || stored > 32767) return std::nullopt;
    return static_cast<int16_t>(std::lround(stored));
}

std::optional<int16_t> parseRoll(const std::string& text, std::string& expected) {
    double v;
    std::string unit;
    bool point;
    expected = "an angle in radians (0.25rad) or degrees (15deg)";
    if (!splitNumber(text, v, unit, point)) return std::nullopt;
    double hundredths;
    // "0.25rad" gives 25; "15deg" gives 26.18 hundredths, rounded to 26 before the range check.
    if (unit == "rad") {
        hundredths = v * 100;
    } else if (unit == "deg") {
        hundredths = v * M_PI / 180 * 100;
    } else {
        return std::nullopt;
    }
    hundredths = std::round(hundredths);
    if (hundredths < -32768 || hundredths > 32767) return std::nullopt;
    return static_cast<int16_t>(hundredths);
}

// "1:02.345" gives 62345 and "0:30" gives 30000; the fraction must have exactly three characters,
// so "1:02.5" is refused.
std::optional<int64_t> parseClockMs(const std::string& text, std::string& expected) {
    expected = "a clock time M:SS.mmm (seconds below 60, three digits of milliseconds)";
    size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto minutes = parseInteger(text.substr(0, colon));
    std::string rest = text.substr(colon + 1);
    size_t point = rest.find('.');
    auto seconds = parseInteger(rest.substr(0, point));
    int64_t millis = 0;
    if (point != std::string::npos) {
        std::string frac = rest.substr(point + 1);
        auto m = parseInteger(frac);
        if (frac.size() != 3 || !m) return std::nullopt;
        millis = *m;
    }
    if (!minutes || !seconds || *minutes < 0 || *seconds < 0 || *seconds > 59) return std::nullopt;
    return *minutes * 60000 + *seconds * 1000 + millis;
}

std::optional<int64_t> parseSecondsMs(const std::string& text) {
    double v;
    std::string unit;
    bool point;
    if (!splitNumber(text, v, unit, point) || v < 0) return std::nullopt;
    // -1 marks a unit other than s or ms; "2.5s" gives 2500, while "2.5ms" is refused as not
    // whole.
    double ms = unit == "s" ? v * 1000 : unit == "ms" ? v : -1;
    if (ms < 0 || !isWhole(ms)) return std::nullopt;
    return std::llround(ms);
}

bool clockFromMs(int64_t ms, Clock& clock) {
    // Minutes go into a byte, so 15359999 ms (255:59.999) is the largest clock; 62345 splits into
    // 1, 2 and 345.
    if (ms < 0 || ms / 60000 > 255) return false;
    clock.minutes = static_cast<uint8_t>(ms / 60000);
    clock.seconds = static_cast<uint8_t>(ms % 60000 / 1000);
    clock.millis = static_cast<uint16_t>(ms % 1000);
    return true;
}

std::string formatLength(int16_t stored, bool preferWorld) {
    // Only multiples of 8u go into world units, which with 1w = 64u need at most three decimals;
    // 128 prints "2w" once the ".0" is cut, and 100 prints "100u".
    if (preferWorld && stored % 8 == 0) {
        std::string w = trimReal(stored / STORED_UNITS_PER_WORLD_UNIT, 3);
        if (w.size() > 2 && w.compare(w.size() - 2, 2, ".0") == 0) w.resize(w.size() - 2);
        return w + "w";
    }
    return std::to_string(stored) + "u";
}

std::string formatColours(const uint8_t* bytes) {
    // Reals are used only when all three channels are multiples of 8, so 64,128,32 prints
    // "1.0,2.0,0.5" and 64,65,0 stays as bytes.
    bool exact = bytes[0] % 8 == 0 && bytes[1] % 8 == 0 && bytes[2] % 8 == 0;
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i) out += ',';
        out += exact ? trimReal(bytes[i] / 64.0, 3) : std::to_string(bytes[i]);
    }
    return out;
}

// Dividing by 64 needs at most six decimals, so parseScale rounds the text back to the same value:
// 96 prints "1.5".
std::string formatScale(int16_t stored) { return trimReal(stored / 64.0, 6); }

std::string formatRoll(int16_t stored) { return trimReal(stored / 100.0, 2) + "rad"; }

namespace {

bool canonical(const Clock& c) { return c.seconds < 60 && c.millis < 1000; }

std::string formatClock(const Clock& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%03d", c.minutes, c.seconds, c.millis);
    return buf;
}

std::string rawClock(const Clock& c) {
    return "raw " + std::to_string(c.minutes) + " " + std::to_string(c.seconds) + " " + std::to_string(c.millis);
}

}  // namespace

std::string formatTime(const Clock& c) {
    if (!canonical(c)) return rawClock(c);
    int64_t ms = c.totalMs();
    // Bars count from 0: a time of 3 bars and 2 beats prints "bar 3 beat 2", a time on a bar
    // prints no beat, and a time off a beat prints M:SS.mmm.
    if (ms % showTempo::beatMs != 0) return formatClock(c);
    int64_t bar = ms / showTempo::barMs, beat = ms % showTempo::barMs / showTempo::beatMs;
    std::string out = "bar " + std::to_string(bar);
    if (beat) out += " beat " + std::to_string(beat);
    return out;
}

std::string formatDuration(const Clock& c) {
    if (!canonical(c)) return rawClock(c);
    int64_t ms = c.totalMs();
    // Zero prints "0ms" rather than an empty string, since it has neither bars nor beats; a
    // duration off a beat prints its total milliseconds.
    if (ms == 0 || ms % showTempo::beatMs != 0) return std::to_string(ms) + "ms";
    int64_t bars = ms / showTempo::barMs, beats = ms % showTempo::barMs / showTempo::beatMs;
    std::string out;
    if (bars) out = std::to_string(bars) + (bars == 1 ? " bar" : " bars");
    if (beats) out += (out.empty() ? "" : " ") + std::to_string(beats) + (beats == 1 ? " beat" : " beats");
    return out;
}

}  // namespace showlang
