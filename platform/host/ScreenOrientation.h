#pragma once

namespace Vask
{

// Geometry between the device's portrait frame (short side S across, long side L down, y down)
// and the screen as the player sees it in an interface orientation (the host's numbering:
// 1 portrait, 2 portrait upside down, 3 and 4 landscape with world rotation +90 and -90 degrees).
// Every function returns false, leaving its outputs alone, for an orientation outside 1..4.
class ScreenOrientation
{
  public:
    static bool IsValid(int orientation) { return orientation >= 1 && orientation <= 4; }
    static bool IsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

    // Width and height of the seen screen: S x L in portrait, L x S in landscape.
    static bool SeenSize(int orientation, int shortSide, int longSide, int& width, int& height);

    // A point of the seen screen (x right, y down) to the portrait frame and back, in any one unit
    // (points or pixels) for both. Orientation 3: (x, y) -> (S - y, x); 4: (x, y) -> (y, L - x).
    static bool SeenToPortrait(int orientation, float x, float y, float shortSide, float longSide, float& px,
                               float& py);
    static bool PortraitToSeen(int orientation, float px, float py, float shortSide, float longSide, float& x,
                               float& y);

    // The pixel of a portrait image (S x L pixels, row 0 at the top) that shows pixel (x, y) of the
    // seen screen.
    static bool SeenPixelToPortrait(int orientation, int x, int y, int shortSide, int longSide, int& px,
                                    int& py);
};

} // namespace Vask
