// Neighbourhood filters. The 3 x 3 filters read prev with coordinates clamped to the bitmap and
// write B, G, R; alpha stays prev's.
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "texgen/tex_operators.h"

using namespace tex;

namespace {

// Runs f(TL, T, TR, L, C, R, BL, B, BR) for each channel of each pixel of prev.
template <class F>
void filter3x3(uint8_t* bitmap, F f) {
    const uint8_t* src = prevOf(bitmap);
    const int n = side();
    for (int y = 0; y < n; ++y) {
        const uint8_t* above = pixel(src, 0, std::max(y - 1, 0));
        const uint8_t* row = pixel(src, 0, y);
        const uint8_t* below = pixel(src, 0, std::min(y + 1, n - 1));
        uint8_t* out = pixel(bitmap, 0, y);
        for (int x = 0; x < n; ++x) {
            const int l = 4 * std::max(x - 1, 0), c = 4 * x, r = 4 * std::min(x + 1, n - 1);
            for (int ch = 0; ch < 3; ++ch)
                out[c + ch] = f(above[l + ch], above[c + ch], above[r + ch], row[l + ch], row[c + ch],
                                row[r + ch], below[l + ch], below[c + ch], below[r + ch]);
        }
    }
}

// The smear blurs work in place over a copy of prev padded with zero rows (areas 0 and 2 around
// area 1), unit by unit in memory order, a unit being two pixels (8 bytes) that reads its four
// neighbours before it is written, so reads at lower addresses already see this pass's values.
// Pass p's neighbours: N1 = D + rowsDown rows, N2 = D + 4p bytes, N3 = D - 4p bytes, N4 = D - rowsUp
// rows (BlurUp and BlurHor below say how many rows). Each colour byte becomes
// min(255, N1/2 + N2/8 + N3/8 + N4/8 + bias + D/8) (each quotient floored); each alpha byte
// bias | alpha.
//
// Only N3 can read what the pass has just written: N1 and N2 lie ahead and N4 on the unit itself or
// a whole row (at least 128 bytes) back. Passes 1 to 7 take N3 from the units they have just made,
// kept in registers, which spares the processor reading back a store it is still making. The other
// passes go by runs of 16 bytes that read all their neighbours before writing any: the same bytes
// as unit by unit, since no unit of a run reads what an earlier one of it writes (N3 is 32 bytes or
// more back, or D itself in pass 0), and plain loops over bytes that the compiler makes vector code of.
// Without a bias nothing saturates (the quotients sum to at most 127 + 4 * 31 = 251) and alpha stays.
static_assert(std::endian::native == std::endian::little, "the units of a smear pass are read as 64-bit words");

struct SmearPass {
    uint8_t* begin;  // the work region, a whole number of runs
    size_t bytes;
    ptrdiff_t down, up;  // N1 and N4 from D, in bytes
    uint8_t bias;
};

template <bool BIASED>
uint8_t smearColour(uint8_t d, uint8_t n1, uint8_t n2, uint8_t n3, uint8_t n4, uint8_t bias) {
    const auto sum = static_cast<uint8_t>((n1 >> 1) + (n2 >> 3) + (n3 >> 3) + (n4 >> 3) + (d >> 3));
    if (!BIASED) return sum;
    const auto biased = static_cast<uint8_t>(sum + bias);
    return biased < sum ? 255 : biased;
}

template <bool BIASED>
void smearRuns(const SmearPass& pass, ptrdiff_t across) {
    constexpr int RUN = 16;
    for (uint8_t* d = pass.begin; d < pass.begin + pass.bytes; d += RUN) {
        uint8_t c[RUN], n1[RUN], n2[RUN], n3[RUN], n4[RUN], out[RUN];
        std::memcpy(c, d, RUN);
        std::memcpy(n1, d + pass.down, RUN);
        std::memcpy(n2, d + across, RUN);
        std::memcpy(n3, d - across, RUN);
        std::memcpy(n4, d - pass.up, RUN);
        for (int i = 0; i < RUN; ++i)
            out[i] = (i & 3) == 3 ? static_cast<uint8_t>(c[i] | pass.bias)
                                  : smearColour<BIASED>(c[i], n1[i], n2[i], n3[i], n4[i], pass.bias);
        std::memcpy(d, out, RUN);
    }
}

uint64_t load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

constexpr uint64_t LANES_7F = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t LANES_1F = 0x1F1F1F1F1F1F1F1Full;
constexpr uint64_t LANES_80 = 0x8080808080808080ull;
constexpr uint64_t ALPHA_LANES = 0xFF000000FF000000ull;

// A unit's eight bytes at once: the floored quotients add without carries between lanes; the
// bias is then added with saturation. N3 comes last, as the one that waits for the unit before.
template <bool BIASED>
uint64_t smearUnit(uint64_t d, uint64_t n1, uint64_t n2, uint64_t n3, uint64_t n4, uint64_t bias) {
    const uint64_t rest = ((n1 >> 1) & LANES_7F) + ((n2 >> 3) & LANES_1F) + ((n4 >> 3) & LANES_1F) + ((d >> 3) & LANES_1F);
    const uint64_t sum = rest + ((n3 >> 3) & LANES_1F);
    if (!BIASED) return (sum & ~ALPHA_LANES) | (d & ALPHA_LANES);
    const uint64_t low = (sum & LANES_7F) + (bias & LANES_7F);
    const uint64_t high = (sum ^ bias) & LANES_80;
    const uint64_t carry = ((sum & bias) | ((sum ^ bias) & low)) & LANES_80;
    const uint64_t colour = (low ^ high) | ((carry >> 7) * 0xFF);
    return (colour & ~ALPHA_LANES) | ((d | bias) & ALPHA_LANES);
}

// made[k] is the unit k units back as this pass left it (made[0] the current one, not yet made):
// N3 lies P / 2 units back, across two of them when P is odd.
template <int P, bool BIASED>
void smearChained(const SmearPass& pass) {
    constexpr int BACK = P / 2;
    const uint64_t bias = 0x0101010101010101ull * pass.bias;
    uint64_t made[BACK + 2];
    for (int k = 1; k < BACK + 2; ++k) made[k] = load8(pass.begin - 8 * k);  // before the region: unchanged
    for (uint8_t* d = pass.begin; d < pass.begin + pass.bytes; d += 8) {
        made[0] = load8(d);
        const uint64_t n3 = P % 2 == 0 ? made[BACK] : (made[BACK + 1] >> 32) | (made[BACK] << 32);
        const uint64_t out = smearUnit<BIASED>(made[0], load8(d + pass.down), load8(d + 4 * P), n3, load8(d - pass.up), bias);
        std::memcpy(d, &out, 8);
        for (int k = BACK + 1; k > 1; --k) made[k] = made[k - 1];
        made[1] = out;
    }
}

constexpr int CHAINED_PASSES = 8;  // passes 1 to 7

template <bool BIASED, int... P>
constexpr std::array<void (*)(const SmearPass&), sizeof...(P)> chainedPasses(std::integer_sequence<int, P...>) {
    return {smearChained<P, BIASED>...};
}

template <bool BIASED>
void smearPass(const SmearPass& pass, int p) {
    static constexpr auto chained = chainedPasses<BIASED>(std::make_integer_sequence<int, CHAINED_PASSES>());
    if (p > 0 && p < CHAINED_PASSES) chained[static_cast<size_t>(p)](pass);
    else smearRuns<BIASED>(pass, 4 * static_cast<ptrdiff_t>(p));
}

void smearBlur(uint8_t* bitmap, int passes, int bias, bool upward) {
    const int n = side();
    const size_t bytes = bitmapBytes();
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(n) * 4;
    uint8_t* area1 = scratchArea(1);
    // Reads reach up to 33 rows (plus up to 1 KiB) below the work region; beyond area 2 they read
    // zeros too, so small sides get more zero rows than area 2 holds.
    const ptrdiff_t tailRows = std::max<ptrdiff_t>(n, 34 + 1024 / rowBytes + 1);
    std::memset(scratchArea(0), 0, bytes);
    std::memcpy(area1, prevOf(bitmap), bytes);
    std::memset(area1 + bytes, 0, static_cast<size_t>(tailRows * rowBytes));
    // A row above and a row below the bitmap: a multiple of 16 bytes, as the side is of 32 pixels.
    SmearPass pass{area1 - rowBytes, (static_cast<size_t>(n) + 2) * static_cast<size_t>(rowBytes), 0, 0,
                   static_cast<uint8_t>(bias)};
    for (int p = 0; p < passes && !texStageStopped(); ++p) {
        pass.down = upward ? (((p + 1) >> 3) + 1) * rowBytes : 0;
        pass.up = upward ? (p + 1) * rowBytes : 0;
        if (bias == 0) smearPass<false>(pass, p);
        else smearPass<true>(pass, p);
    }
    std::memcpy(bitmap, area1, bytes);
}

}  // namespace

// Upward smear: N1 ((p + 1) >> 3) + 1 rows below, N4 p + 1 rows above; rows above the image and
// below it read zeros.
void BlurUp(uint8_t* bitmap, const int32_t* a) { smearBlur(bitmap, a[0], a[1], true); }

// Horizontal smear: N1 = N4 = D, N2 and N3 p pixels to either side, running on across rows.
void BlurHor(uint8_t* bitmap, const int32_t* a) { smearBlur(bitmap, a[0], a[1], false); }

// Zoom blur: per pass, from a snapshot S, (4 S(x, y) + the four neighbours of S(ix, iy)) / 8 with
// ix = trunc(h + ((x - h)(255 - a1)) / 255) in reals; pixels whose (ix, iy) is not inside 1..side-1
// are left. The neighbour past the snapshot's last pixel reads zeros.
void BlurZm(uint8_t* bitmap, const int32_t* a) {
    const int n = side(), h = n / 2;
    const size_t bytes = bitmapBytes();
    uint8_t* snapshot = scratchArea(0);
    int index[1024];
    for (int i = 0; i < n; ++i) index[i] = static_cast<int>(h + ((i - h) * (255 - a[1])) / 255.0);
    for (int pass = 0; pass < a[0] && !texStageStopped(); ++pass) {
        std::memcpy(snapshot, bitmap, bytes);
        std::memset(snapshot + bytes, 0, static_cast<size_t>(n) * 4);
        for (int y = 0; y < n; ++y) {
            const int iy = index[y];
            if (iy < 1 || iy > n - 1) continue;
            for (int x = 0; x < n; ++x) {
                const int ix = index[x];
                if (ix < 1 || ix > n - 1) continue;
                const uint8_t* s = pixel(snapshot, x, y);
                const uint8_t* c = pixel(snapshot, ix, iy);
                const ptrdiff_t row = static_cast<ptrdiff_t>(n) * 4;
                uint8_t* out = pixel(bitmap, x, y);
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = static_cast<uint8_t>((4 * s[ch] + c[ch - 4] + c[ch + 4] + c[ch - row] + c[ch + row]) / 8);
            }
        }
    }
}

// Sharpen: (5C) / 2 - (T + B + L + R) / 4 - (corners) / 8, each a floor division of a
// non-negative sum, clamped to 0..255.
void ShrpFlt(uint8_t* bitmap, const int32_t*) {
    filter3x3(bitmap, [](int tl, int t, int tr, int l, int c, int r, int bl, int b, int br) {
        return clampByte((5 * c) / 2 - (t + b + l + r) / 4 - (tl + tr + bl + br) / 8);
    });
}

// Rank: the values TL, T, TR, L, C, R, BL, B, BR go in turn into a five-slot list kept in falling
// order (a value larger than a slot pushes that slot and the ones after it down, the last drops
// out); the fifth slot is written, which makes it the median of the nine.
void RankFlt(uint8_t* bitmap, const int32_t*) {
    filter3x3(bitmap, [](int tl, int t, int tr, int l, int c, int r, int bl, int b, int br) {
        int slots[5] = {tl, 0, 0, 0, 0};
        for (int v : {t, tr, l, c, r, bl, b, br}) {
            for (int i = 0; i < 5; ++i) {
                if (v > slots[i]) std::swap(v, slots[i]);
            }
        }
        return static_cast<uint8_t>(slots[4]);
    });
}

// Maximum and minimum are separable: the extreme of each row's three neighbours (into the scratch
// area), then of three such rows, which equals the extreme of all nine.
template <class Extreme>
void extremeFilter(uint8_t* bitmap, Extreme extreme) {
    const int n = side();
    const size_t rowBytes = static_cast<size_t>(n) * 4;
    const uint8_t* src = prevOf(bitmap);
    uint8_t* rows = scratchArea(0);
    for (int y = 0; y < n; ++y) {
        const uint8_t* r = src + y * rowBytes;
        uint8_t* out = rows + y * rowBytes;
        for (size_t i = 0; i < 4; ++i) {
            out[i] = extreme(r[i], r[i], r[i + 4]);
            out[rowBytes - 4 + i] = extreme(r[rowBytes - 8 + i], r[rowBytes - 4 + i], r[rowBytes - 4 + i]);
        }
        for (size_t i = 4; i < rowBytes - 4; ++i) out[i] = extreme(r[i - 4], r[i], r[i + 4]);
    }
    for (int y = 0; y < n; ++y) {
        const uint8_t* above = rows + static_cast<size_t>(std::max(y - 1, 0)) * rowBytes;
        const uint8_t* row = rows + y * rowBytes;
        const uint8_t* below = rows + static_cast<size_t>(std::min(y + 1, n - 1)) * rowBytes;
        uint8_t* out = bitmap + y * rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) {
            const uint8_t v = extreme(above[i], row[i], below[i]);
            out[i] = (i & 3) == 3 ? out[i] : v;  // alpha stays prev's
        }
    }
}

void MaxFlt(uint8_t* bitmap, const int32_t*) {
    extremeFilter(bitmap, [](uint8_t a, uint8_t b, uint8_t c) { return std::max(std::max(a, b), c); });
}

void MinFlt(uint8_t* bitmap, const int32_t*) {
    extremeFilter(bitmap, [](uint8_t a, uint8_t b, uint8_t c) { return std::min(std::min(a, b), c); });
}

// Vertical gradient: min(255, 2 |TL + 2T + TR - BL - 2B - BR|).
void EdgeVer(uint8_t* bitmap, const int32_t*) {
    filter3x3(bitmap, [](int tl, int t, int tr, int, int, int, int bl, int b, int br) {
        return static_cast<uint8_t>(std::min(255, 2 * std::abs(tl + 2 * t + tr - bl - 2 * b - br)));
    });
}

// Gradient magnitude with 128 added to both components: flat areas give trunc(sqrt(2 * 128^2)) = 181.
void EdgeMag(uint8_t* bitmap, const int32_t*) {
    filter3x3(bitmap, [](int tl, int t, int tr, int l, int, int r, int bl, int b, int br) {
        const int gx = (tr + r + br) - (tl + l + bl) + 128;
        const int gy = (bl + b + br) - (tl + t + tr) + 128;
        return static_cast<uint8_t>(std::min(255, static_cast<int>(std::sqrt(static_cast<double>(gx * gx + gy * gy)))));
    });
}

// Seamless edges: band n = (a0 /256-scaled) / 2; d = (((b + e) / 2)(n - j)) / n, then
// edge pixels d + (b j) / n and d + (e j) / n; a1 0 blends left with right, 1 top with bottom.
void SeamFix(uint8_t* bitmap, const int32_t* a) {
    const int n = scale256(a[0]) / 2;
    if (n <= 0 || (a[1] != 0 && a[1] != 1)) return;
    const int last = side() - 1;
    for (int line = 0; line < side(); ++line) {
        for (int j = 0; j < n; ++j) {
            uint8_t* p = a[1] == 0 ? pixel(bitmap, j, line) : pixel(bitmap, line, j);
            uint8_t* q = a[1] == 0 ? pixel(bitmap, last - j, line) : pixel(bitmap, line, last - j);
            for (int ch = 0; ch < 3; ++ch) {
                const int b = p[ch], e = q[ch];
                const int d = (((b + e) / 2) * (n - j)) / n;
                p[ch] = static_cast<uint8_t>(d + (b * j) / n);
                q[ch] = static_cast<uint8_t>(d + (e * j) / n);
            }
        }
    }
}
