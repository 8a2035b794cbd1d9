/*
 * Reads a whole Ogg Vorbis file into memory through the size-limited regular-file reader, then
 * gives vorbisfile read, seek and tell callbacks over that buffer. filePeaks passes only the read
 * callback, decodes every sample and folds magnitudes into buckets. fileSeconds adds seek and tell
 * so the length comes from the last page without decoding. Once opened, both release the decoder
 * with ov_clear before returning.
 */
#include "platform/audio_peaks.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/file_read.h"

namespace audio {
namespace {

constexpr FileLimit SOUNDTRACK_LIMIT{64u << 20, "a soundtrack"};

// A cursor over the read bytes; `at` stays within the buffer because reads clamp and seeks past
// either end are refused.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
    Memory& m = *static_cast<Memory*>(source);
    const size_t wanted = size * count, left = m.bytes->size() - m.at;
    // Clamped to what is left, so at the end this copies nothing and returns 0, which the decoder
    // takes as end of file.
    const size_t n = std::min(wanted, left);
    std::memcpy(out, m.bytes->data() + m.at, n);
    m.at += n;
    // Counts whole items only; a zero item size returns 0 rather than dividing by zero.
    return size ? n / size : 0;
}

// Seeking lets vorbisfile find the last page, and with it the length, without decoding the rest.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    Memory& m = *static_cast<Memory*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m.at)
                                                                     : static_cast<int64_t>(m.bytes->size());
    const int64_t to = base + offset;
    // A target before the start or past the end returns -1 and leaves the cursor where it was.
    if (to < 0 || to > static_cast<int64_t>(m.bytes->size())) return -1;
    m.at = static_cast<size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

}  // namespace

bool filePeaks(const std::string& path, double lengthSeconds, int buckets, std::vector<float>& peaks,
               std::string& error) {
    std::vector<uint8_t> bytes;
    if (readRegularFile(path, SOUNDTRACK_LIMIT, bytes, error) != FileRead::Ok) return false;
    Memory memory{&bytes, 0};
    const ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        error = path + " is not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const double rate = info ? static_cast<double>(info->rate) : 44100.0;
    const int channels = info ? info->channels : 2;
    peaks.assign(static_cast<size_t>(std::max(buckets, 0)), 0.0f);
    // Frames per bucket: 10 s at 44100 Hz over 100 buckets gives 4410, so frame 8820 lands in
    // bucket 2. The max keeps zero buckets from dividing by zero.
    const double perBucket = lengthSeconds * rate / std::max(buckets, 1);
    int64_t frame = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file, &pcm, 1024, &section);
        if (got <= 0) break;
        for (long i = 0; i < got; ++i, ++frame) {
            const auto bucket = static_cast<size_t>(static_cast<double>(frame) / perBucket);
            // Frames at or past lengthSeconds are dropped, though decoding still runs to the
            // file's end.
            if (bucket >= peaks.size()) break;
            for (int c = 0; c < channels; ++c) peaks[bucket] = std::max(peaks[bucket], std::fabs(pcm[c][i]));
        }
    }
    ov_clear(&file);
    return true;
}

bool fileSeconds(const std::string& path, double& seconds, std::string& error) {
    std::vector<uint8_t> bytes;
    if (readRegularFile(path, SOUNDTRACK_LIMIT, bytes, error) != FileRead::Ok) return false;
    Memory memory{&bytes, 0};
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        error = path + " is not an Ogg Vorbis file";
        return false;
    }
    seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    // ov_time_total gives a negative value when the length cannot be found.
    if (seconds >= 0) return true;
    error = path + " is not an Ogg Vorbis file (its length cannot be read)";
    return false;
}

}  // namespace audio
