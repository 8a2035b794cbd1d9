#include "platform/image_write.h"

#include <zlib.h>

#include <cstring>

#include "platform/file_write.h"

namespace {

// Level 1 deflates a rendered frame several times faster than the higher levels for files a few
// per cent larger: capture keeps pace with drawing.
constexpr int DEFLATE_LEVEL = 1;
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t FILTER_UP = 2;

void appendBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk's length, type, data and the CRC of its type and data; the data is already in `png`
// after the 8 bytes of length and type reserved at `start`.
void closeChunk(std::vector<uint8_t>& png, size_t start) {
    const size_t dataSize = png.size() - start - 8;
    png[start] = static_cast<uint8_t>(dataSize >> 24);
    png[start + 1] = static_cast<uint8_t>(dataSize >> 16);
    png[start + 2] = static_cast<uint8_t>(dataSize >> 8);
    png[start + 3] = static_cast<uint8_t>(dataSize);
    appendBigEndian(png, static_cast<uint32_t>(crc32(0, png.data() + start + 4, static_cast<uInt>(dataSize + 4))));
}

size_t openChunk(std::vector<uint8_t>& png, const char* type) {
    const size_t start = png.size();
    appendBigEndian(png, 0);
    png.insert(png.end(), type, type + 4);
    return start;
}

// Each row goes through the Up filter (the byte above subtracted; the first row against zeros):
// one subtraction a byte, which the compiler vectorises, and the smooth shading of a frame then
// deflates well at the fastest level.
void filterRowUp(const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out) {
    out[0] = FILTER_UP;
    if (!above) {
        std::memcpy(out + 1, row, bytes);
        return;
    }
    for (size_t i = 0; i < bytes; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
}

// Deflates the filtered rows straight into `png`, which holds room for the worst case.
bool appendImageData(std::vector<uint8_t>& png, const uint8_t* pixels, size_t rowBytes, int height) {
    z_stream z{};
    if (deflateInit(&z, DEFLATE_LEVEL) != Z_OK) return false;
    const size_t start = openChunk(png, "IDAT");
    const size_t bound = deflateBound(&z, static_cast<uLong>((rowBytes + 1) * static_cast<size_t>(height)));
    png.resize(start + 8 + bound);
    z.next_out = png.data() + start + 8;
    z.avail_out = static_cast<uInt>(bound);
    std::vector<uint8_t> filtered(rowBytes + 1);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        filterRowUp(row, y > 0 ? row - rowBytes : nullptr, rowBytes, filtered.data());
        z.next_in = filtered.data();
        z.avail_in = static_cast<uInt>(filtered.size());
        ok = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) == (y + 1 == height ? Z_STREAM_END : Z_OK) &&
             z.avail_in == 0;
    }
    png.resize(start + 8 + z.total_out);
    deflateEnd(&z);
    if (ok) closeChunk(png, start);
    return ok;
}

}  // namespace

bool encodePng(const uint8_t* pixels, PngPixels layout, int width, int height, std::vector<uint8_t>& png) {
    png.clear();
    if (width <= 0 || height <= 0) return false;
    const int channels = static_cast<int>(layout);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    png.insert(png.end(), SIGNATURE, SIGNATURE + sizeof SIGNATURE);
    const size_t header = openChunk(png, "IHDR");
    appendBigEndian(png, static_cast<uint32_t>(width));
    appendBigEndian(png, static_cast<uint32_t>(height));
    // 8 bits a channel, colour type 2 (RGB) or 6 (RGBA), compression 0 (deflate), filter method 0 (a
    // filter type a row), no interlace.
    const uint8_t format[5] = {8, static_cast<uint8_t>(layout == PngPixels::Rgb ? 2 : 6), 0, 0, 0};
    png.insert(png.end(), format, format + 5);
    closeChunk(png, header);
    if (!appendImageData(png, pixels, rowBytes, height)) return false;
    closeChunk(png, openChunk(png, "IEND"));
    return true;
}

bool encodePngRgba(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png) {
    return encodePng(rgba, PngPixels::Rgba, width, height, png);
}

bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    std::vector<uint8_t> png;
    if (!encodePngRgba(rgba, width, height, png)) {
        error = "cannot encode " + path + " as PNG";
        return false;
    }
    return writeWholeFile(path, png.data(), png.size(), error);
}

bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::string error;
    return writePngRgba(path, rgba, width, height, error);
}
