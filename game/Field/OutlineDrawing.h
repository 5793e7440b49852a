#pragma once

namespace Vask
{

class Graphics;
class Image;

// Outlines of line segments, one ring per unit of thickness.
void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments);
void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments);
// The image stretched over the ellipse's box, tinted by the current colour; leaves fast stretching on.
void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image);

} // namespace Vask
