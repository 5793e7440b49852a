#pragma once

#include "framework/graphics/VaskVector2.h"

namespace Vask
{

// Plane geometry of the level checks, in field units.

// The distance from p to the segment a-b.
float SegmentDistance(VaskVector2 p, VaskVector2 a, VaskVector2 b);
// Whether the segments a-b and c-d cross at a point inside both (touching does not count).
bool SegmentsCross(VaskVector2 a, VaskVector2 b, VaskVector2 c, VaskVector2 d);

} // namespace Vask
