#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VaskVector2.h"

namespace ImageLib
{
class Image;
}

namespace Vask
{

class Image;

// One animation frame of a master's figure. Copies share the images; destroying a frame frees
// nothing (the masters catalogue owns every image).
struct CharacterImage
{
    Image* mImage = nullptr;             // the whole picture strip, shared by its frames
    Image* mCutImage = nullptr;          // the eye cover: the composite of the strip's cut-outs
    ImageLib::Image* mEyeMask = nullptr; // the eye-region piece of the second mask, or none
    TRect<int> mRect;                    // this frame in the strip
    TRect<int> mCutRect;                 // the eye cover's rectangle inside the composite
    TRect<int> mEyeMaskRect;             // (0, 0, width, height) of the eye-region piece
    TRect<int> mBorderRect;              // the mask border in strip coordinates
    TPoint<int> mCutOffset;              // the eye cover's place inside the frame
    TPoint<int> mEyeMaskOffset;          // the eye-region piece's place inside the frame
    VaskVector2 mEye1;                   // eye centres in frame pixels; x below 0: no eye
    VaskVector2 mEye2;
    int mCharOffX = 0; // drawing offset, display pixels
    int mCharOffY = 0;
};

} // namespace Vask
