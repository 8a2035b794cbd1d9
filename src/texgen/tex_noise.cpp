// Noise and fractals: grey structure from arithmetic. All write B = G = R and keep alpha.
#include <algorithm>
#include <cmath>

#include "texgen/tex_operators.h"
#include "texgen/texture_stage.h"

using namespace tex;

namespace {

thread_local constinit uint32_t randState = 1;  // each thread that runs programs has its own

void clearRgb(uint8_t* bitmap) {
    uint8_t* end = bitmap + bitmapBytes();
    for (uint8_t* p = bitmap; p < end; p += 4) writeRgb(p, 0, 0, 0);
}

void writeGrey(uint8_t* p, uint8_t value) { writeRgb(p, value, value, value); }

// trunc() of a real that may be huge or not a number: false when it is no pixel coordinate.
bool pixelCoordinate(double v, int& out) {
    if (!(v > -1.0 && v < static_cast<double>(side()))) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

namespace tex {
// The platform runtime's linear congruential generator: the same sequence for the same seed.
void srandTex(uint32_t seed) { randState = seed; }
int randTex() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}
}  // namespace tex

// Cloud noise: a table of (rand + 47) mod 256 at the scratch origin, read as rows of side bytes,
// sampled by octaves m = 1, 2, 4 .. < a2 with bilinear weights (fx in single precision, each
// interpolation truncated) and summed with weight (m + 2) / a2; clipped at 255.
//
// A sample's column terms depend on x and the octave only and its row terms on y and the octave, and
// an octave adds one of 256 values, so all three are tabulated: the sums are the same to the bit.
namespace {

constexpr int CLOUD_OCTAVES = 8;  // m < a2, an operand byte: m up to 128
constexpr int CLOUD_SIDE = 1024;

struct CloudOctave {
    int m;
    double div;
    double weight[256];  // v * (m + 2) / a2
};

struct CloudColumn {
    int ix;
    float tx;
};

// One call's tables, on its stack: programs may run on several threads at once.
struct CloudTables {
    CloudOctave octaves[CLOUD_OCTAVES];
    CloudColumn columns[CLOUD_OCTAVES][CLOUD_SIDE];
    double acc[CLOUD_SIDE];
};

int cloudOctaves(CloudTables& cloud, double k, double top) {
    int count = 0;
    for (int m = 1; m < top && count < CLOUD_OCTAVES; m *= 2, ++count) {
        CloudOctave& o = cloud.octaves[count];
        o.m = m;
        o.div = std::max(1.0, m * k / top);
        for (int v = 0; v < 256; ++v) o.weight[v] = v * (m + 2) / top;
        const int h = side() / 2;
        for (int x = 0; x < side(); ++x) {
            const auto fx = static_cast<float>((x - h) / o.div + h + m);
            const int ix = static_cast<int>(fx);
            cloud.columns[count][x] = {ix, fx - static_cast<float>(ix)};
        }
    }
    return count;
}

// Adds octave o of row y into acc, pixel by pixel.
void addCloudOctave(CloudTables& cloud, const uint8_t* noise, int o, int y) {
    const CloudOctave& oct = cloud.octaves[o];
    const int h = side() / 2;
    const double fy = (y - h) / oct.div + h + oct.m;
    const int iy = static_cast<int>(fy);
    const double ty = fy - iy;
    const uint8_t* r0 = noise + static_cast<size_t>(iy) * static_cast<size_t>(side());
    const uint8_t* r1 = r0 + side();
    const CloudColumn* col = cloud.columns[o];
    for (int x = 0; x < side(); ++x) {
        const int ix = col[x].ix;
        const float tx = col[x].tx;
        const int upper = static_cast<int>(static_cast<double>(r0[ix]) * (1 - tx) + static_cast<double>(r0[ix + 1]) * tx);
        const int lower = static_cast<int>(static_cast<double>(r1[ix]) * (1 - tx) + static_cast<double>(r1[ix + 1]) * tx);
        const int v = static_cast<int>(upper * (1 - ty) + lower * ty);
        cloud.acc[x] += oct.weight[v];
    }
}

}  // namespace

void CldNse(uint8_t* bitmap, const int32_t* a) {
    clearRgb(bitmap);
    const double k = 2 * a[0] + 16;
    srandTex(a[1] == 1 ? 255u : static_cast<uint32_t>(a[1]));
    uint8_t* noise = texMemory.scratchBuffer;
    const size_t tableSize = static_cast<size_t>(side() + 256) * static_cast<size_t>(side() + 256);
    for (size_t i = 0; i < tableSize; ++i) noise[i] = static_cast<uint8_t>((randTex() + 47) & 255);
    const double top = a[2];
    if (top <= 1) return;
    CloudTables cloud;
    const int octaves = cloudOctaves(cloud, k, top);
    for (int y = 0; y < side(); ++y) {
        std::fill(cloud.acc, cloud.acc + side(), 0.0);
        for (int o = 0; o < octaves; ++o) addCloudOctave(cloud, noise, o, y);
        uint8_t* row = pixel(bitmap, 0, y);
        for (int x = 0; x < side(); ++x)
            writeGrey(row + 4 * x, static_cast<uint8_t>(std::min(255, static_cast<int>(cloud.acc[x]))));
    }
}

// Hash noise: low 8 bits of trunc(sin(97i) sin(47i) sin(22i) * 32768), scaled by a0 / 255
// (truncating) and added with saturation; depends only on the pixel index. The sines advance by
// rotation from one index to the next and are taken afresh every 1024 pixels, which keeps them
// within a few units in the last place of the library's values.
void AddNse(uint8_t* bitmap, const int32_t* a) {
    if (a[0] == 0) return;
    const size_t count = pixelCount();
    const double sa = std::sin(97.0), ca = std::cos(97.0), sb = std::sin(47.0), cb = std::cos(47.0);
    const double sc = std::sin(22.0), cc = std::cos(22.0);
    const int strength = a[0];
    for (size_t block = 0; block < count; block += 1024) {
        const double first = static_cast<double>(block);
        double s1 = std::sin(97 * first), c1 = std::cos(97 * first);
        double s2 = std::sin(47 * first), c2 = std::cos(47 * first);
        double s3 = std::sin(22 * first), c3 = std::cos(22 * first);
        uint8_t* p = bitmap + 4 * block;
        for (size_t i = 0; i < 1024 && block + i < count; ++i, p += 4) {
            const auto b = static_cast<int>(static_cast<int64_t>(s1 * s2 * s3 * 32768) & 255);
            const auto v = static_cast<uint8_t>((b * strength) / 255);
            writeRgb(p, saturatingAdd(p[0], v), saturatingAdd(p[1], v), saturatingAdd(p[2], v));
            const double n1 = s1 * ca + c1 * sa, n2 = s2 * cb + c2 * sb, n3 = s3 * cc + c3 * sc;
            c1 = c1 * ca - s1 * sa, c2 = c2 * cb - s2 * sb, c3 = c3 * cc - s3 * sc;
            s1 = n1, s2 = n2, s3 = n3;
        }
    }
}

// Iterated function system: srand(0), n - 1 random affine maps from (0, 0), points at
// trunc(((27 side) / 256) X + (113 side) / 256), trunc(((18 side) / 256) Y + (24 side) / 256);
// row 0 and column 0 are never drawn.
void IfsFrn(uint8_t* bitmap, const int32_t* a) {
    clearRgb(bitmap);
    srandTex(0);
    double c[5];
    for (int i = 0; i < 5; ++i) c[i] = (a[2 + i] - 128) / 128.0;
    const double maps[4][5] = {
        {0, 0, 0, 0.16, 0},
        {0.85, 0.04, -0.04, 0.85, 1.6},
        {0.2, -0.26, 0.23, 0.22, 1.6},
        {-0.15, 0.28, 0.26, 0.24, 0.44},
    };
    const double custom[4][5] = {
        {c[0], c[1], c[2], c[3], c[4]},
        {c[0], c[1], c[2], c[3], (a[6] - 128) / 64.0},
        {c[0], c[1], c[2], c[3], c[4]},
        {-c[0], -c[1], c[2], c[3], -c[4]},
    };
    // Which variant replaces which map: 2 the stem, 0 the main map, 1 both leaves.
    const bool replaced[4] = {a[0] == 2, a[0] == 0, a[0] == 1, a[0] == 1};
    const double sx = (27 * side()) / 256, ox = (113 * side()) / 256;
    const double sy = (18 * side()) / 256, oy = (24 * side()) / 256;
    double x = 0, y = 0;
    const int n = a[1] * 1000;
    for (int i = 1; i < n; ++i) {
        const double r = randTex() / 32768.0;
        const int map = r <= 0.1 ? 0 : r <= 0.86 ? 1 : r <= 0.93 ? 2 : 3;
        const double* p = replaced[map] ? custom[map] : maps[map];
        const double nx = p[0] * x + p[1] * y;
        y = p[2] * x + p[3] * y + p[4];
        x = nx;
        int px = 0, py = 0;
        if (pixelCoordinate(sx * x + ox, px) && pixelCoordinate(sy * y + oy, py) && px > 0 && py > 0)
            writeGrey(pixel(bitmap, px, py), 255);
    }
}

// Mandelbrot: corner (a0, a2) / 800 - 0.777, extents a1 / 800 and a3 / 800 over the side; the real
// part accumulates along the row in single precision; escape count when |z|^2 > 16, 255 inside.
void Mandel(uint8_t* bitmap, const int32_t* a) {
    const double x0 = a[0] / 800.0 - 0.777, y0 = a[2] / 800.0 - 0.777;
    const double dx = a[1] / (800.0 * side()), dy = a[3] / (800.0 * side());
    for (int y = 0; y < side(); ++y) {
        const double ci = y0 + y * dy;
        auto cr = static_cast<float>(x0);
        uint8_t* row = pixel(bitmap, 0, y);
        for (int x = 0; x < side(); ++x, cr += static_cast<float>(dx)) {
            double zr = cr, zi = ci;
            int value = 255;
            for (int i = 0; i < 256; ++i) {
                if (zr * zr + zi * zi > 16) {
                    value = i;
                    break;
                }
                const double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
            }
            writeGrey(row + 4 * x, static_cast<uint8_t>(value));
        }
    }
}

// Julia set over the unit square: c = (-a0 / 400, -a1 / 400), up to 120 steps while |z|^2 (before
// the step) stays below 4; value 255 - trunc(count * 255 / 120). Four pixels iterate side by side,
// independent chains the processor overlaps; a finished pixel's z runs on unused.
void JulSet(uint8_t* bitmap, const int32_t* a) {
    constexpr int LANES = 4;
    const double cr = -a[0] / 400.0, ci = -a[1] / 400.0;
    const float inverse = static_cast<float>(side());
    for (int y = 0; y < side(); ++y) {
        uint8_t* row = pixel(bitmap, 0, y);
        const double zy = static_cast<float>(y) / inverse;
        for (int x0 = 0; x0 < side(); x0 += LANES) {
            double zr[LANES], zi[LANES];
            int count[LANES], active[LANES];
            for (int l = 0; l < LANES; ++l) {
                zr[l] = static_cast<float>(x0 + l) / inverse;
                zi[l] = zy;
                count[l] = 120;
                active[l] = 1;
            }
            for (int step = 0; step < 120; ++step) {
                int any = 0;
                for (int l = 0; l < LANES; ++l) {
                    const double m = zr[l] * zr[l] + zi[l] * zi[l];
                    const double t = zr[l] * zr[l] - zi[l] * zi[l] + cr;
                    zi[l] = 2 * zr[l] * zi[l] + ci;
                    zr[l] = t;
                    count[l] -= active[l];
                    active[l] &= (m < 4) & (count[l] > 0);
                    any |= active[l];
                }
                if (!any) break;
            }
            for (int l = 0; l < LANES; ++l) writeGrey(row + 4 * (x0 + l), clampByte(255 - count[l] * 255 / 120));
        }
    }
}
