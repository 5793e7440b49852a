#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VaskTest
{

// A smooth test photo, RGBA rows top-down: red along x, green along y, blue fixed, opaque, so
// every spot has its own colour and JPEG keeps it close.
inline std::vector<uint8_t> GradientRgba(int width, int height, uint8_t blue = 100)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            p[2] = blue;
            p[3] = 255;
        }
    return rgba;
}

inline bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

} // namespace VaskTest
