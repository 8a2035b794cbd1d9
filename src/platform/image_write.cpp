#include "platform/image_write.h"

#include "platform/file_write.h"

// The implementation comes from Debian's libstb.
#include <stb_image_write.h>

namespace {

// The encoder reports nothing about the file, so it encodes into memory and the write is checked.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool encodePngRgba(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png) {
    png.clear();
    return stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4) != 0;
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
