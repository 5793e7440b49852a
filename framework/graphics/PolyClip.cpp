/*
 * Clips a polygon to a rectangle and sends what remains to the vertex batch as triangles. The
 * polygon passes the left, top, right and bottom edges in turn, each pass reading one list and
 * appending to the other. The result is then premultiplied and cut into a fan around its first
 * vertex.
 */
#include "framework/graphics/PolyClip.h"

#include "framework/graphics/PointClipper.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"

#include <functional>

namespace Vask
{

float GetCoord(const VERTEX& v, int coord)
{
    if (coord == 0)
        return v.x;
    if (coord == 1)
        return v.y;
    return 0.0f;
}

VERTEX Interpolate(const VERTEX& a, const VERTEX& b, float t)
{
    // Starting from a copy keeps the colour when both ends share it.
    VERTEX r = a;
    r.x = a.x + t * (b.x - a.x);
    r.y = a.y + t * (b.y - a.y);
    r.u = a.u + t * (b.u - a.u);
    r.v = a.v + t * (b.v - a.v);
    if (a.color != b.color)
    {
        uint32_t color = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int ca = int((a.color >> shift) & 255);
            const int cb = int((b.color >> shift) & 255);
            // Truncated to a whole number: halfway from 0 to 255 is 127.
            const int c = int(float(ca) + t * float(cb - ca));
            color |= (uint32_t(c) & 255) << shift;
        }
        r.color = color;
    }
    return r;
}

namespace
{

// Triangles per primitive request: 2698 triangles are 8094 vertices, which fit one batch.
constexpr int kMaxFanTriangles = kMaxBatchVertices / 3;

} // namespace

void DrawPolyClipped(const TRect<int>* clip, const VertexList& polygon)
{
    // Kept for the life of the process so that steady-state clipping allocates nothing.
    static VertexList listA;
    static VertexList listB;
    listA.clear();
    listB.clear();
    listA = polygon;
    const float left = float(clip->mX);
    const float top = float(clip->mY);
    const float right = float(clip->mX + clip->mWidth);
    const float bottom = float(clip->mY + clip->mHeight);

    PointClipper<std::less<float>> lowClipper;
    PointClipper<std::greater_equal<float>> highClipper;
    // ClipPoints appends, so each output list must be empty before its pass. A clip at x 10 and 20
    // wide keeps 10 <= x < 30, and cut points land on the edge.
    lowClipper.ClipPoints(0, left, listA, listB);
    listA.clear();
    lowClipper.ClipPoints(1, top, listB, listA);
    listB.clear();
    highClipper.ClipPoints(0, right, listA, listB);
    listA.clear();
    highClipper.ClipPoints(1, bottom, listB, listA);
    listB.clear();

    const int n = listA.size();
    if (n <= 2)
        return;
    // Done after clipping, so that new vertices blend unmultiplied colours.
    for (int i = 0; i < n; ++i)
        listA[i].color = PremultiplyColor(listA[i].color);
    // A fan of n vertices has n - 2 triangles: five give (0,1,2), (0,2,3) and (0,3,4). A later
    // request carries on at first, still around vertex 0.
    int first = 1;
    int remaining = n - 2;
    while (remaining > 0)
    {
        const int count = remaining < kMaxFanTriangles ? remaining : kMaxFanTriangles;
        BeginPrimitive(count * 3, GL_TRIANGLES);
        for (int i = first; i < first + count; ++i)
        {
            for (const VERTEX* v : {&listA[0], &listA[i], &listA[i + 1]})
                AddVertex(v->x, v->y, v->color, v->u, v->v);
        }
        first += count;
        remaining -= count;
    }
}

} // namespace Vask
