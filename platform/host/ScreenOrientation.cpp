/*
 * Converts sizes, points and pixels between the portrait frame and the seen screen, keeping no
 * state. SeenToPortrait and PortraitToSeen hold an inverse pair of formulas for each orientation,
 * so a changed case in one needs the matching change in the other. SeenPixelToPortrait goes
 * through SeenToPortrait with shortened spans.
 */
#include "platform/host/ScreenOrientation.h"

namespace Vask
{

bool ScreenOrientation::SeenSize(int orientation, int shortSide, int longSide, int& width, int& height)
{
    if (!IsValid(orientation))
        return false;
    width = IsLandscape(orientation) ? longSide : shortSide;
    height = IsLandscape(orientation) ? shortSide : longSide;
    return true;
}

bool ScreenOrientation::SeenToPortrait(int orientation, float x, float y, float shortSide, float longSide,
                                       float& px, float& py)
{
    switch (orientation)
    {
    case 1:
        px = x;
        py = y;
        return true;
    case 2:
        px = shortSide - x;
        py = longSide - y;
        return true;
    // With S = 320 and L = 480, seen (100, 50) becomes (270, 100); PortraitToSeen gives back x =
    // 100, y = 320 - 270 = 50.
    case 3:
        px = shortSide - y;
        py = x;
        return true;
    case 4:
        px = y;
        py = longSide - x;
        return true;
    default:
        return false;
    }
}

bool ScreenOrientation::PortraitToSeen(int orientation, float px, float py, float shortSide, float longSide,
                                       float& x, float& y)
{
    switch (orientation)
    {
    case 1:
        x = px;
        y = py;
        return true;
    case 2:
        x = shortSide - px;
        y = longSide - py;
        return true;
    case 3:
        x = py;
        y = shortSide - px;
        return true;
    case 4:
        x = longSide - py;
        y = px;
        return true;
    default:
        return false;
    }
}

bool ScreenOrientation::SeenPixelToPortrait(int orientation, int x, int y, int shortSide, int longSide,
                                            int& px, int& py)
{
    // Pixel indices run 0..S-1 and 0..L-1: the point mapping over those spans maps them exactly.
    float fx = 0.0f;
    float fy = 0.0f;
    // For S = 320 in orientation 3, y = 0 must land on px = 319; a span of S would give 320, one
    // past the row.
    if (!SeenToPortrait(orientation, static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(shortSide - 1), static_cast<float>(longSide - 1), fx, fy))
        return false;
    px = static_cast<int>(fx);
    py = static_cast<int>(fy);
    return true;
}

} // namespace Vask
