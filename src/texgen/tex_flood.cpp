// Flood fill by brightness, 4-connected, in bursts of at most 99 painted pixels whose leftover
// frontier is deferred to a list, so the recursion stays shallow.
#include "texgen/tex_operators.h"
#include "texgen/texture_stage.h"

using namespace tex;

namespace {

constexpr uint8_t VISITED = 1;
constexpr uint8_t DEFERRED = 2;
constexpr int BURST_LIMIT = 100;

// The visited map (one byte per pixel) and the deferred list (pixel indexes) live in the scratch
// buffer. A pixel goes on the list at most once: a second entry would find it painted already, so
// the painted region is the same and the list never holds more than side^2 entries.
struct FloodFill {
    uint8_t* bitmap;
    uint8_t* flags;
    uint32_t* deferred;
    uint32_t deferredCount = 0;
    int burst = 0;
    int n;
    int ref, tolerance;
    uint8_t red, green, blue;

    static int brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3; }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x); }
    bool visited(int x, int y) const { return flags[index(x, y)] & VISITED; }

    void paint(int x, int y) {
        writeRgb(pixel(bitmap, x, y), blue, green, red);
        flags[index(x, y)] |= VISITED;
    }

    bool hasVisitedNeighbour(int x, int y) const {
        return (x + 1 < n && visited(x + 1, y)) || (y + 1 < n && visited(x, y + 1)) ||
               (y > 0 && visited(x, y - 1)) || (x > 0 && visited(x - 1, y));
    }

    void visit(int x, int y) {
        for (;; ++x) {
            if (x < 0 || y < 0 || x >= n || y >= n || visited(x, y)) return;
            const int v = brightness(pixel(bitmap, x, y));
            if (!(ref - tolerance < v && v < ref + tolerance)) return;
            if (++burst >= BURST_LIMIT) {
                uint8_t& f = flags[index(x, y)];
                if (!(f & DEFERRED)) {
                    f |= DEFERRED;
                    deferred[deferredCount++] = static_cast<uint32_t>(index(x, y));
                }
                return;
            }
            if (!hasVisitedNeighbour(x, y)) return;
            paint(x, y);
            visit(x - 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
    }
};

}  // namespace

// Seed (a0, a1) /256-scaled; pixels whose brightness (R + G + B) / 3 lies strictly within a5 of the
// seed's are painted (a2, a3, a4). With a5 = 0 only the seed is painted.
void FillFld(uint8_t* bitmap, const int32_t* a) {
    const int n = side();
    uint8_t* flags = texMemory.scratchBuffer;
    std::memset(flags, 0, pixelCount());
    const int x0 = scale256(a[0]), y0 = scale256(a[1]);
    FloodFill fill{bitmap, flags, reinterpret_cast<uint32_t*>(flags + ((pixelCount() + 3) & ~size_t{3})),
                   0, 0, n, FloodFill::brightness(pixel(bitmap, x0, y0)), a[5],
                   static_cast<uint8_t>(a[2]), static_cast<uint8_t>(a[3]), static_cast<uint8_t>(a[4])};
    fill.paint(x0, y0);
    auto limit = [n](int v) { return std::clamp(v, 0, n); };
    fill.visit(limit(x0 - 1), y0);
    fill.visit(x0, limit(y0 - 1));
    fill.visit(x0, limit(y0 + 1));
    fill.visit(limit(x0 + 1), y0);
    for (uint32_t k = 0; k < fill.deferredCount; ++k) {
        fill.burst = 0;
        const uint32_t i = fill.deferred[k];
        fill.visit(static_cast<int>(i % static_cast<uint32_t>(n)), static_cast<int>(i / static_cast<uint32_t>(n)));
    }
}
