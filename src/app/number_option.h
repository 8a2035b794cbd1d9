// Numeric command-line values, for the player's options and showc's. A value is taken only when it
// is written in decimal (digits with an optional sign, point and exponent: 16, -0.5, 1.5e2; never
// hex, inf or nan), finite and inside the option's range; otherwise the message names the option,
// the text and the range it takes.
#pragma once
#include <string>

#include "app/shell.h"

struct NumberRange {
    double min, max;
    bool whole;        // integers only
    const char* unit;  // appended to the range in messages: " seconds", or ""
};

constexpr NumberRange SHOW_TIME_RANGE{0, SHOW_LENGTH_MS / 1000.0, false, " seconds"};
constexpr NumberRange FRAME_RATE_RANGE{1, 1000, true, ""};

bool parseNumber(const char* option, const char* text, const NumberRange& range, double& value, std::string& error);
bool parseNumber(const char* option, const char* text, const NumberRange& range, int& value, std::string& error);
// A size written WIDTHxHEIGHT, each 1 to 8192. `width` and `height` change only when it is taken.
bool parseSize(const char* option, const char* text, int& width, int& height, std::string& error);
