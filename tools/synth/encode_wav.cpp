/*
 * Builds a 16-bit stereo 44.1 kHz PCM WAV image in memory: a 44-byte RIFF header, then each
 * frame's left and right samples, interleaved and little-endian, scaled to integers with dither.
 * writeWav passes the finished bytes to writeWholeFile and returns its error, which is empty on
 * success.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "encode.h"
#include "platform/file_write.h"
#include "rng.h"

namespace synth {

namespace {

// Little-endian, as RIFF expects: 0x1234 goes out as 0x34, then 0x12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> encodeWav(const StereoBus& audio) {
    // Four bytes a frame (two channels of two bytes), so 44100 frames make 176400 data bytes.
    const uint32_t dataBytes = uint32_t(audio.size() * 4);
    std::vector<uint8_t> out;
    out.reserve(44 + size_t(dataBytes));
    putTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);           // PCM
    put16(out, 2);           // channels
    put32(out, 44100);
    put32(out, 44100 * 4);   // bytes per second
    put16(out, 4);           // bytes per frame
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // A fixed seed, so the same mix always encodes to the same bytes.
    Rng rng(0x5EED);
    for (size_t i = 0; i < audio.size(); ++i) {
        for (float s : {audio.left[i], audio.right[i]}) {
            double dither = (rng.unit() - rng.unit());  // triangular, one LSB wide each side
            // A sample of 1.0 lands on 32767 before dither, and 0.5 on 16383.5 plus dither,
            // rounded. The clamp catches dither that pushes a value past the 16-bit range.
            double v = std::clamp(std::round(double(encodableSample(s)) * 32767.0 + dither), -32768.0, 32767.0);
            put16(out, uint16_t(int16_t(v)));
        }
    }
    return out;
}

std::string writeWav(const StereoBus& audio, const std::string& path) {
    const std::vector<uint8_t> bytes = encodeWav(audio);
    std::string error;
    return writeWholeFile(path, bytes.data(), bytes.size(), error) ? std::string() : error;
}

}  // namespace synth
