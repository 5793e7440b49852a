/*
 * Decodes a PNG file into one packed RGB buffer, from which a test can look up single pixels by
 * column and row.
 */
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace VaskTest
{

struct PngPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> At(int x, int y) const
    {
        // Three bytes a pixel, row after row: with width 4, At(1, 2) starts at (2 * 4 + 1) * 3 =
        // 27. x and y must lie inside the image.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Reads a PNG back as 8-bit RGB with libpng's simplified interface.
inline bool ReadPng(const std::string& path, PngPixels& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size depends on image.format, so the format is set first.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace VaskTest
