#pragma once

#include "framework/graphics/TRect.h"

namespace Vask
{

class Image;

// An image or a filled rectangle drawn on the screen, as a TextDrawObserver is told of it.
// Rectangles and corners are in screen pixels.
struct ArtDraw
{
    TRect<int> area;          // what the draw touches: dest cut by the clip
    TRect<int> dest;          // where the whole source lands, before the clip
    Image* image = nullptr;   // null: a rectangle filled with the colour
    TRect<int> source;        // the image's pixels stretched over dest
    bool mirror = false;      // the source's columns run right to left
    int alpha = 255;          // the colour's alpha, multiplying each pixel's
    bool wholeScreen = false; // area is the whole screen (a fade or a curtain)
    bool additive = false;    // added to what is under it: it brightens, it does not hide
    int light = 255;          // additive: the colour's brightest channel, multiplying each pixel's
    // Drawn turned or scaled: where the source's top-left, top-right, bottom-right and
    // bottom-left corners land (dest is their box).
    bool turned = false;
    float corners[4][2] = {};
};

} // namespace Vask
