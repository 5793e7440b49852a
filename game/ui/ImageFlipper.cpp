/*
 * Animates one image turning over into another while it travels between two rectangles. StartFlip
 * records the turn and must come first, as Update and Draw do nothing while the step total is 0.
 * Update advances the step and the centre's offset; Draw derives the angle, size and visible image
 * from that step and projects a grid of triangles. Both images must outlive the turn.
 */
#include "game/ui/ImageFlipper.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <cmath>

namespace Vask
{

namespace
{

VaskVector2 Centre(const TRect<int>& r)
{
    return VaskVector2(float(r.mX + r.mWidth / 2), float(r.mY + r.mHeight / 2));
}

// The turn's angle in degrees at this step.
float Angle(int step, int total)
{
    return float(180.0 * step / total);
}

// Odd multiples of 180 after the shift by 90 mean the back is showing: 89 degrees gives 0, while
// 90 and 180 give 1.
bool SecondHalf(float angle)
{
    return ((int(angle) + 90) / 180) % 2 != 0;
}

} // namespace

// Depth z equal to d leaves the point unchanged, and half of d doubles it. z must not be 0.
TriVertex Project2D(float x, float y, float z, float d, float u, float v)
{
    return TriVertex(x * d / z, y * d / z, u, v, 0);
}

void ImageFlipper::StartFlip(Image* from, const TRect<int>& fromRect, Image* to, const TRect<int>& toRect,
                             FlipDirection direction, int steps)
{
    mFromImage = from;
    mFromRect = fromRect;
    mToImage = to;
    mToRect = toRect;
    mDirection = direction;
    mTotalSteps = steps;
    mCurStep = 0;
    const VaskVector2 a = Centre(fromRect);
    const VaskVector2 b = Centre(toRect);
    mDelta = VaskVector2(b.x - a.x, b.y - a.y);
    mOffset = mDelta;
}

void ImageFlipper::Update()
{
    if (mTotalSteps <= 0)
        return;
    if (mCurStep < mTotalSteps)
        ++mCurStep;
    const float length = mDelta.Magnitude();
    // With equal centres there is no direction to normalize, so the page turns in place.
    if (length == 0.0f)
    {
        mOffset = VaskVector2(0.0f, 0.0f);
        return;
    }
    // For a delta of (30, 40), whose length is 50, step 5 of 20 lies 12.5 along it, at (7.5, 10).
    mOffset = mDelta.Normalize() * (length * float(mCurStep) / float(mTotalSteps));
}

float ImageFlipper::GetPercentComplete() const
{
    if (mTotalSteps <= 0)
        return 100.0f;
    return float(mCurStep) * 100.0f / float(mTotalSteps);
}

Image* ImageFlipper::CurrentImage() const
{
    if (mTotalSteps <= 0)
        return nullptr;
    return SecondHalf(Angle(mCurStep, mTotalSteps)) ? mToImage : mFromImage;
}

void ImageFlipper::Draw(Graphics* g)
{
    if (mFromImage == nullptr || mToImage == nullptr || mTotalSteps <= 0)
        return;
    float angle = Angle(mCurStep, mTotalSteps);
    const bool second = SecondHalf(angle);
    Image* image = second ? mToImage : mFromImage;
    // Backward runs the angle from 180 down to 0. The choice of image is made before this, so it
    // does not depend on the direction.
    if (mDirection == 1)
        angle = 180.0f - angle;
    const float radians = angle * 3.1415927f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // Guards the divisions by w and h below and returns before the Graphics is translated.
    if (w <= 0 || h <= 0)
        return;
    int xs[kGrid + 1];
    int ys[kGrid + 1];
    for (int i = 0; i < kGrid; ++i)
    {
        xs[i] = i * w / kGrid;
        ys[i] = i * h / kGrid;
    }
    xs[kGrid] = w;
    ys[kGrid] = h;

    const float t = float(mCurStep) / float(mTotalSteps);
    const float width = t * float(mToRect.mWidth) + (1.0f - t) * float(mFromRect.mWidth);
    const float height = t * float(mToRect.mHeight) + (1.0f - t) * float(mFromRect.mHeight);
    const float sx = width / float(w);
    const float sy = height / float(h);
    const int cx = int(mOffset.x + float(mFromRect.mX) + float(mFromRect.mWidth / 2));
    const int cy = int(mOffset.y + float(mFromRect.mY) + float(mFromRect.mHeight / 2));
    // True where the cosine turns negative and would show the picture reversed; flipping u makes
    // it read the right way round.
    const bool mirrored = (second && mDirection == 0) || (!second && mDirection == 1);

    auto vertex = [&](int col, int row)
    {
        const float x = float(xs[col] - w / 2) * sx;
        const float y = float(ys[row] - h / 2) * sy;
        float u = float(xs[col]) / float(w);
        if (mirrored)
            u = 1.0f - u;
        const float v = float(ys[row]) / float(h);
        // The side turned towards the eye gets a smaller z and so grows: x = 100 at 90 degrees has
        // depth 700. x * s must stay below kEyeDistance, or the depth reaches 0.
        return Project2D(x * c, y, kEyeDistance - x * s, kEyeDistance, u, v);
    };
    g->Translate(cx, cy);
    // The vertices carry no depth, so texture is stretched evenly within each triangle; small
    // cells keep the perspective error small.
    for (int row = 0; row < kGrid; ++row)
    {
        for (int col = 0; col < kGrid; ++col)
        {
            const TriVertex tl = vertex(col, row);
            const TriVertex tr = vertex(col + 1, row);
            const TriVertex bl = vertex(col, row + 1);
            const TriVertex br = vertex(col + 1, row + 1);
            g->DrawTriangleTex(image, tl, tr, bl);
            g->DrawTriangleTex(image, bl, tr, br);
        }
    }
    g->Translate(-cx, -cy);
}

} // namespace Vask
