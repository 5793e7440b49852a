#pragma once

#include "framework/graphics/TriVertex.h"

namespace Vask
{

class CurvedVal;
class Graphics;
class Image;

// Drawing helpers of the screens' effects.
class MiscEffectUtil
{
  public:
    // Triangles drawn per call; an image of more strips is drawn in several calls.
    static constexpr int kMaxTriangles = 2048;

    // The image with its top-left corner at (x, y) as a stack of strips stripHeight high, each
    // stretched by amp on both sides and shifted by a sine of waves turns over the height (the
    // wavy dream look); amp and phase are the curves at t times their scales. The last
    // height mod stripHeight rows are not drawn; nothing for a strip height below 1.
    static void DrawDreamImage(Graphics* g, Image* image, double phaseScale, double ampScale, double t, int x,
                               int y, CurvedVal& ampCurve, CurvedVal& phaseCurve, int stripHeight,
                               float waves);

    // The two triangles of each strip first .. first + count - 1 of a dream image width x height
    // with n strips, into out; answers the number of triangles written (2 x count).
    static int DreamStripTriangles(TriVertex (*out)[3], int first, int count, int n, int width, int height,
                                   int x, int y, int stripHeight, double amp, double phase, float waves);
};

} // namespace Vask
