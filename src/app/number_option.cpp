#include "app/number_option.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Digits with an optional sign, decimal point and exponent, and nothing else: strtod alone would
// also take "0x10" as 16, "inf", "nan" and leading spaces.
bool isDecimal(const char* text) {
    const char* p = text;
    auto digits = [&p] {
        const char* start = p;
        while (*p >= '0' && *p <= '9') ++p;
        return p > start;
    };
    if (*p == '+' || *p == '-') ++p;
    bool any = digits();
    if (*p == '.') {
        ++p;
        any = digits() || any;
    }
    if (!any) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!digits()) return false;
    }
    return *p == '\0';
}

}  // namespace

bool parseNumber(const char* option, const char* text, const NumberRange& range, double& value, std::string& error) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    const char* problem = nullptr;
    // NaN compares false with everything, so finiteness is tested before the range; a value too
    // large or too small for a double (ERANGE) is out of every range.
    if (end == text || *end != '\0') problem = "is not a number";
    else if (!std::isfinite(v) && errno != ERANGE) problem = "is not a finite number";
    else if (!isDecimal(text)) problem = "is not a decimal number";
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

// strtol rather than %d, whose overflow is undefined.
bool parseSize(const char* option, const char* text, int& width, int& height, std::string& error) {
    auto side = [](const char*& p, int& out) {
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (errno == ERANGE || v < 1 || v > 8192) return false;
        out = static_cast<int>(v);
        p = end;
        return true;
    };
    const char* p = text;
    int w = 0, h = 0;
    const bool ok = side(p, w) && (*p == 'x' || *p == 'X') && side(++p, h) && *p == '\0';
    if (ok) {
        width = w;
        height = h;
        return true;
    }
    error = std::string(option) + ": '" + text + "' is not WIDTHxHEIGHT (1-8192 each)";
    return false;
}
