#pragma once

namespace Vask
{

// A textured vertex of triangle drawing. A color of 0 takes the colour of the drawing call;
// any other value (0xAARRGGBB) is the vertex's own.
class TriVertex
{
  public:
    TriVertex() : color(0) {}
    TriVertex(float x, float y, float u, float v, unsigned int color = 0)
        : x(x), y(y), u(u), v(v), color(color)
    {
    }

    float x;
    float y;
    float u;
    float v;
    unsigned int color;
};

} // namespace Vask
