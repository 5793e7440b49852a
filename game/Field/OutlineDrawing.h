#pragma once

namespace Vask
{

class Graphics;
class Image;

// A one-pixel line that follows the transform stack (the board's zoom), which Graphics::DrawLine
// leaves out: a field's lines stay on the field they bound.
void DrawFieldLine(Graphics* g, int x1, int y1, int x2, int y2);

// Outlines of line segments, one ring per unit of thickness.
void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments);
void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments);
// The image stretched over the ellipse's box, tinted by the current colour; leaves fast stretching on.
void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image);

} // namespace Vask
