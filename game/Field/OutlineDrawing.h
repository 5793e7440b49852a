#pragma once

namespace Vask
{

class Graphics;

// Outlines of line segments, one ring per unit of thickness.
void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments);
void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments);

} // namespace Vask
