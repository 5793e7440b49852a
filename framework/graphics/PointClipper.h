#pragma once

#include "framework/graphics/VertexList.h"

namespace Vask
{

// Coordinate 0 is x, 1 is y; any other is 0.
float GetCoord(const VERTEX& v, int coord);
// a + t * (b - a) for position and texture coordinates; colours channel by channel when they differ.
VERTEX Interpolate(const VERTEX& a, const VERTEX& b, float t);

// Clips a polygon against one edge. Outside is Compare(coordinate, edge): std::less for the left
// and top edges, std::greater_equal for the right and bottom ones.
template <typename Compare> class PointClipper
{
  public:
    // The closing edge (last to first vertex) comes first, then the edges in order.
    void ClipPoints(int coord, float edge, VertexList& in, VertexList& out)
    {
        const int n = in.size();
        if (n < 2)
            return;
        ClipPoint(coord, edge, in[n - 1], in[0], out);
        for (int i = 0; i < n - 1; ++i)
            ClipPoint(coord, edge, in[i], in[i + 1], out);
    }

    void ClipPoint(int coord, float edge, const VERTEX& from, const VERTEX& to, VertexList& out)
    {
        Compare outside;
        const float c1 = GetCoord(from, coord);
        const float c2 = GetCoord(to, coord);
        const bool fromOut = outside(c1, edge);
        const bool toOut = outside(c2, edge);
        if (!fromOut && !toOut)
        {
            out.push_back(to);
        }
        else if (!fromOut && toOut)
        {
            out.push_back(Interpolate(from, to, (edge - c1) / (c2 - c1)));
        }
        else if (fromOut && !toOut)
        {
            out.push_back(Interpolate(from, to, (edge - c1) / (c2 - c1)));
            out.push_back(to);
        }
    }
};

} // namespace Vask
