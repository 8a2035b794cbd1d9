// Progress and blending shared by every slide and path: progress is computed in double precision
// and held as a float, as is its complement; blends are evaluated in double precision from those
// two floats and stored in the field's own type.
#pragma once
#include <cstdint>

struct Progress {
    float t;     // 0 at the start, 1 at the end
    float rest;  // 1 - t, itself a float
    bool ended;  // t is above 1, or not a number (a zero length gives one of the two)
};

inline Progress progressAt(double now, double start, double length) {
    const float t = static_cast<float>((now - start) / length);
    return {t, 1.0f - t, !(t <= 1.0f)};
}

inline double blend(double from, double to, const Progress& p) { return from * p.rest + to * p.t; }

// Conversion toward zero through a 32-bit integer, keeping the low bits as the narrower field
// does; values outside the 32-bit range (or not numbers) become 0 instead of being undefined.
inline int32_t truncToI32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
    return static_cast<int32_t>(v);
}
inline int16_t truncToI16(double v) { return static_cast<int16_t>(truncToI32(v)); }
