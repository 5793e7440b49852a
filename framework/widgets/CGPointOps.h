/*
 * Float arithmetic on points; CGPointTranslate changes its argument in place, while the others
 * leave theirs alone and return a result.
 */
#pragma once

#include "platform/CGPoint.h"

namespace Vask
{

inline CGPoint CGPointMake(float x, float y)
{
    return CGPoint{x, y};
}

inline CGPoint CGPointSubtract(const CGPoint& a, const CGPoint& b)
{
    return CGPoint{a.x - b.x, a.y - b.y};
}

inline void CGPointTranslate(CGPoint& p, float dx, float dy)
{
    p.x += dx;
    p.y += dy;
}

inline CGPoint CGPointAddScaled(const CGPoint& a, const CGPoint& b, float s)
{
    return CGPoint{a.x + b.x * s, a.y + b.y * s};
}

// Works per axis, not as a dot product: (2, 3) and (4, 5) give (8, 15).
inline CGPoint CGPointMultiply(const CGPoint& a, const CGPoint& b)
{
    return CGPoint{a.x * b.x, a.y * b.y};
}

// The squared length.
inline float CGVectorNorm(const CGPoint& p)
{
    return p.x * p.x + p.y * p.y;
}

} // namespace Vask
