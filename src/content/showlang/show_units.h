// The units of the show language and their stored values, both ways: lengths in world units (`1.5w`)
// or stored units (`96u`), material colours as bytes (`64`) or reals (`1.0`, byte = real × 64), times
// in bars and beats of the show's tempo or in minutes:seconds.milliseconds.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "content/showlang/show_model.h"

namespace showlang {

// Each parser returns nothing and sets `expected` when the text is not of its form or out of range.
std::optional<int64_t> parseInteger(const std::string& text);
std::optional<int16_t> parseLength(const std::string& text, std::string& expected);
std::optional<uint8_t> parseColour(const std::string& text, std::string& expected);
std::optional<int16_t> parseScale(const std::string& text, std::string& expected);   // real × 64 or stored
std::optional<int16_t> parseRoll(const std::string& text, std::string& expected);    // hundredths of a radian
std::optional<int64_t> parseClockMs(const std::string& text, std::string& expected);  // M:SS.mmm
std::optional<int64_t> parseSecondsMs(const std::string& text);                      // 2.5s, 480ms

// Canonical stored form of a number of milliseconds; false when it needs more than 255 minutes.
bool clockFromMs(int64_t ms, Clock& clock);

std::string formatLength(int16_t stored, bool preferWorld);
std::string formatColours(const uint8_t* bytes);  // three channels, reals when all are exact
std::string formatScale(int16_t stored);
std::string formatRoll(int16_t stored);
std::string formatTime(const Clock& clock);       // `bar 3 beat 2`, `1:02.345` or `raw M S MS`
std::string formatDuration(const Clock& clock);   // `2 bars 1 beat`, `1:02.345` or `raw M S MS`

}  // namespace showlang
