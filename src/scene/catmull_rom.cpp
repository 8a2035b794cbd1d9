#include "scene/catmull_rom.h"

double catmullRom(double p0, double p1, double p2, double p3, double t) {
    // The two higher coefficients were always held in single precision; the stored show's paths
    // were authored against the curves that rounding gives, so it stays.
    const double k3 = static_cast<float>(3.0 * p1 - p0 - 3.0 * p2 + p3);
    const double k2 = static_cast<float>(2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3);
    return 0.5 * (2.0 * p1 + (p2 - p0) * t + k2 * t * t + k3 * t * t * t);
}
