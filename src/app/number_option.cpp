#include "app/number_option.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

bool parseNumber(const char* option, const char* text, const NumberRange& range, double& value, std::string& error) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    const char* problem = nullptr;
    // NaN compares false with everything, so finiteness is tested before the range; a value too
    // large or too small for a double (ERANGE) is out of every range.
    if (end == text || *end != '\0') problem = "is not a number";
    else if (!std::isfinite(v) && errno != ERANGE) problem = "is not a finite number";
    else if (errno == ERANGE || v < range.min || v > range.max) problem = "is out of range";
    else if (range.whole && v != std::floor(v)) problem = "is not a whole number";
    if (!problem) {
        value = v;
        return true;
    }
    char expected[96];
    std::snprintf(expected, sizeof expected, "give a %snumber from %g to %g%s", range.whole ? "whole " : "", range.min,
                  range.max, range.unit);
    error = std::string(option) + ": '" + text + "' " + problem + "; " + expected;
    return false;
}

bool parseNumber(const char* option, const char* text, const NumberRange& range, int& value, std::string& error) {
    double v = 0;
    if (!parseNumber(option, text, range, v, error)) return false;
    value = static_cast<int>(v);
    return true;
}
