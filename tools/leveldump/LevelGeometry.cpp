/*
 * Gives the distance from a point to a segment and tells whether two segments cross, using dot and
 * cross products.
 */
#include "tools/leveldump/LevelGeometry.h"

#include <algorithm>

namespace Vask
{

namespace
{

float Cross(VaskVector2 a, VaskVector2 b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

float SegmentDistance(VaskVector2 p, VaskVector2 a, VaskVector2 b)
{
    const VaskVector2 ab = b - a;
    const float len2 = ab.MagnitudeSquared();
    // A segment of zero length keeps t at 0, so the distance is measured to a.
    float t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).Magnitude();
}

bool SegmentsCross(VaskVector2 a, VaskVector2 b, VaskVector2 c, VaskVector2 d)
{
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // Each segment's ends must lie strictly on opposite sides of the other; a zero product means
    // an end on the other's line.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

} // namespace Vask
