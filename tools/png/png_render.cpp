#include "png/png_render.h"

#include <png.h>

#include "shell/file_access.h"

namespace glyphcave::tools {

std::vector<uint8_t> encodePng(std::span<const uint32_t> pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() / static_cast<size_t>(width) != static_cast<size_t>(height) ||
        pixels.size() % static_cast<size_t>(width) != 0) {
        return {};
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (uint32_t pixel : pixels) {
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = png.size();
    const bool written =
        png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!written) {
        return {};
    }
    png.resize(size);
    return png;
}

bool writePng(const std::string& path, std::span<const uint32_t> pixels, int width, int height) {
    const std::vector<uint8_t> png = encodePng(pixels, width, height);
    return !png.empty() && writeFileAtomically(path, std::string(png.begin(), png.end()));
}

}  // namespace glyphcave::tools
