#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskVector2.h"

namespace Vask
{

class Graphics;
class Image;

// 0 forward, 1 backward.
using FlipDirection = int;

// The textured vertex at (x * d / z, y * d / z): a point at depth z seen from eye distance d.
TriVertex Project2D(float x, float y, float z, float d, float u, float v);

// A card turn: a page rotating 180 degrees about its vertical centre line in perspective, drawn
// as a 16 x 16 textured grid, while its centre and size move linearly from a start rectangle to
// an end rectangle; the first half shows the start image, the second the end image.
class ImageFlipper
{
  public:
    static constexpr int kGrid = 16;
    static constexpr float kEyeDistance = 800.0f;

    void StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                   FlipDirection direction, int steps);
    void Update();
    // 100 when no turn was started.
    float GetPercentComplete() const;
    // The image of the current step: the end image from the middle of the turn on.
    Image* CurrentImage() const;
    void Draw(Graphics* g);

    Image* mFromImage = nullptr; // not owned
    Image* mToImage = nullptr;
    TRect<int> mFromRect;
    TRect<int> mToRect;
    int mTotalSteps = 0;
    int mCurStep = 0;
    FlipDirection mDirection = 0;
    VaskVector2 mDelta;  // centre of mToRect minus centre of mFromRect
    VaskVector2 mOffset; // current centre minus the centre of mFromRect
};

} // namespace Vask
