#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "encode.h"
#include "rng.h"

namespace synth {

namespace {

void put16(std::ofstream& out, uint16_t v) {
    char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

}  // namespace

std::string writeWav(const StereoBus& audio, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return "cannot write " + path;
    const uint32_t dataBytes = uint32_t(audio.size() * 4);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);           // PCM
    put16(out, 2);           // channels
    put32(out, 44100);
    put32(out, 44100 * 4);   // bytes per second
    put16(out, 4);           // bytes per frame
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    Rng rng(0x5EED);
    for (size_t i = 0; i < audio.size(); ++i) {
        for (float s : {audio.left[i], audio.right[i]}) {
            double dither = (rng.unit() - rng.unit());  // triangular, one LSB wide each side
            double v = std::clamp(std::round(double(s) * 32767.0 + dither), -32768.0, 32767.0);
            put16(out, uint16_t(int16_t(v)));
        }
    }
    return out ? std::string() : "cannot write " + path;
}

}  // namespace synth
