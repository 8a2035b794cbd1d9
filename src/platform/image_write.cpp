#include "platform/image_write.h"

// The implementation comes from Debian's libstb.
#include <stb_image_write.h>

bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}
