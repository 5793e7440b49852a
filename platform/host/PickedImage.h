#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

// A picked photo as the platform hands it over: 8-bit RGBA pixels, rows top-down, as stored, and
// the orientation that turns them upright (0 up, 1 down, 2 left, 3 right, 4 to 7 the same
// mirrored; the EXIF orientations 1, 3, 8, 6, 2, 4, 5, 7).
struct PickedImage
{
    int width = 0;
    int height = 0;
    int orientation = 0;
    std::vector<uint8_t> rgba;

    // The JPEG form of rgba pixels (alpha dropped) at quality 0..100, or false with error set.
    static bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::vector<uint8_t>& out,
                           std::string* error = nullptr);
};

} // namespace Vask
