/*
 * A pair of coordinates of one type, zero by default, added and subtracted component by component.
 */
#pragma once

namespace Vask
{

template <typename T> class TPoint
{
  public:
    TPoint() : mX(0), mY(0) {}
    TPoint(T x, T y) : mX(x), mY(y) {}

    TPoint operator+(const TPoint& p) const { return TPoint(mX + p.mX, mY + p.mY); }
    TPoint operator-(const TPoint& p) const { return TPoint(mX - p.mX, mY - p.mY); }

    T mX;
    T mY;
};

} // namespace Vask
