#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"

namespace Vask
{

class Font;
class MemoryImage;

// The copyable state of a drawing context.
class GraphicsState
{
  public:
    // Sets only the clip rectangle (0, 0, 0, 0) and the colour (opaque black); the owner fills the
    // rest.
    GraphicsState() : mClipRect(0, 0, 0, 0), mColor(0, 0, 0, 255) {}
    GraphicsState(const GraphicsState&) = default;
    GraphicsState& operator=(const GraphicsState&) = default;

    void CopyStateFrom(const GraphicsState* other) { *this = *other; }

    // Added to every position; also to clip rectangles when they are set.
    float mTransX;
    float mTransY;
    // Image drawing scale about (mScaleOrigX, mScaleOrigY), stored with the translation added.
    float mScaleX;
    float mScaleY;
    float mScaleOrigX;
    float mScaleOrigY;
    // In target pixels, translation included.
    TRect<int> mClipRect;
    Color mColor;
    Font* mFont;
    // 0 premultiplied-alpha blending, 1 additive.
    int mDrawMode;
    bool mColorizeImages;
    bool mFastStretch;
    bool mWriteColoredString;
    bool mLinearBlend;
    // Null for the screen.
    MemoryImage* mDestImage;
};

} // namespace Vask
