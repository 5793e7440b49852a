#pragma once

#include "framework/graphics/TPoint.h"

#include <algorithm>

namespace Vask
{

// A rectangle covering mX <= x < mX + mWidth and mY <= y < mY + mHeight. Used with int and
// double; nothing keeps the size non-negative.
template <typename T> class TRect
{
  public:
    TRect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    bool Contains(T x, T y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }
    bool Contains(const TPoint<T>& p) const { return Contains(p.mX, p.mY); }

    // Rectangles that only share an edge do not intersect.
    bool Intersects(const TRect& r) const
    {
        return r.mX + r.mWidth > mX && r.mY + r.mHeight > mY && r.mX < mX + mWidth && r.mY < mY + mHeight;
    }

    // The common part; an edge-sharing pair gives a zero-width (or zero-height) rectangle on the
    // edge, a disjoint pair (0, 0, 0, 0).
    TRect Intersection(const TRect& r) const
    {
        T left = std::max(mX, r.mX);
        T right = std::min(mX + mWidth, r.mX + r.mWidth);
        T top = std::max(mY, r.mY);
        T bottom = std::min(mY + mHeight, r.mY + r.mHeight);
        if (right - left >= 0 && bottom - top >= 0)
            return TRect(left, top, right - left, bottom - top);
        return TRect();
    }

    // Grows the rectangle itself by dx and dy on every side; answers a copy of the result.
    TRect Inflate(T dx, T dy)
    {
        mX -= dx;
        mWidth += 2 * dx;
        mY -= dy;
        mHeight += 2 * dy;
        return *this;
    }

    void Offset(T dx, T dy)
    {
        mX += dx;
        mY += dy;
    }

    T mX;
    T mY;
    T mWidth;
    T mHeight;
};

} // namespace Vask
