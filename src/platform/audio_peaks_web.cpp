// A soundtrack's outline in the browser, without libvorbisfile: its length read from the Ogg pages
// themselves (the last page's granule position over the sample rate of the Vorbis identification
// header, which is what a decoder reports for a stream that starts at zero). The browser decodes the
// sound itself (audio_web.cpp); the waveform, which only the authoring mode draws, is not offered.
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_peaks.h"
#include "platform/file_read.h"

namespace audio {
namespace {

constexpr size_t OGG_PAGE_HEADER = 27;  // "OggS", version, type, granule (8), serial, sequence, CRC, segments

uint64_t littleEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool isPage(const std::vector<uint8_t>& b, size_t at) {
    return at + OGG_PAGE_HEADER <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0 && b[at + 4] == 0;
}

// The sample rate in the identification packet that opens the first page; 0 when it is not Vorbis.
uint32_t vorbisRate(const std::vector<uint8_t>& b) {
    if (!isPage(b, 0)) return 0;
    const size_t packet = OGG_PAGE_HEADER + b[26];
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return 0;
    return static_cast<uint32_t>(littleEndian(&b[packet + 12], 4));
}

// The granule position of the last page: the stream's last sample.
bool lastGranule(const std::vector<uint8_t>& b, uint64_t& granule) {
    for (size_t at = b.size() >= OGG_PAGE_HEADER ? b.size() - OGG_PAGE_HEADER + 1 : 0; at-- > 0;)
        if (isPage(b, at) && littleEndian(&b[at + 6], 8) != UINT64_MAX) {
            granule = littleEndian(&b[at + 6], 8);
            return true;
        }
    return false;
}

}  // namespace

bool filePeaks(const std::string&, double, int, std::vector<float>&, std::string& error) {
    error = "the browser's player draws no waveform";
    return false;
}

bool fileSeconds(const std::string& path, double& seconds, std::string& error) {
    std::vector<uint8_t> bytes;
    if (readRegularFile(path, STREAM_FILE_LIMIT, bytes, error) != FileRead::Ok) return false;
    const uint32_t rate = vorbisRate(bytes);
    uint64_t granule = 0;
    if (rate == 0) {
        error = path + " is not an Ogg Vorbis file";
        return false;
    }
    if (!lastGranule(bytes, granule)) {
        error = path + " is not an Ogg Vorbis file (its length cannot be read)";
        return false;
    }
    seconds = static_cast<double>(granule) / rate;
    return true;
}

}  // namespace audio
