#pragma once

#include <string>

namespace VaskTest
{

// A screen, a full-screen picture drawn centred on it and where the 480 x 320 layout's area then
// falls: the layout's own size, a wider and a narrower screen, a taller screen with the layout's
// picture letterboxed, and a picture the taller screen's own size filling it.
struct CentredPictureCase
{
    int screenWidth, screenHeight, pictureWidth, pictureHeight;
    int offsetX, offsetY;

    std::string Name() const
    {
        return std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " picture " +
               std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
    }
};

inline constexpr CentredPictureCase kCentredPictureCases[] = {
    {480, 320, 480, 320, 0, 0},   {544, 320, 480, 320, 32, 0},  {400, 320, 480, 320, 0, 0},
    {544, 384, 480, 320, 32, 32}, {544, 384, 544, 384, 32, 32},
};

} // namespace VaskTest
