#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/VertexList.h"

namespace Vask
{

// Clips a convex polygon to clip (left and top edges inclusive, right and bottom exclusive) and
// adds what is left to the batch as a fan of triangles from its first vertex, premultiplying the
// colours. The caller holds GraphicsCritSect and has set the target and SetupDraw. Fans larger
// than the batch are sent in several primitives.
void DrawPolyClipped(const TRect<int>* clip, const VertexList& polygon);

} // namespace Vask
