/*
 * Maps the corners through the top stack matrix before handing them to DrawTriangleTex, or passes
 * them on unchanged when the stack is empty.
 */
#include "game/Field/StackTriangles.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VaskMatrix3.h"

namespace Vask
{

void DrawTriangleOnStack(Graphics* g, Image* image, const TriVertex& a, const TriVertex& b,
                         const TriVertex& c)
{
    const auto& stack = Graphics::GetTransformStack();
    if (stack.empty())
    {
        g->DrawTriangleTex(image, a, b, c);
        return;
    }
    const VaskMatrix3& top = stack.back();
    const float tx = g->mTransX;
    const float ty = g->mTransY;
    TriVertex v[3] = {a, b, c};
    for (TriVertex& vertex : v)
    {
        const VaskVector2 p = top * VaskVector2(vertex.x + tx, vertex.y + ty);
        vertex.x = p.x;
        vertex.y = p.y;
    }
    // The translation is already part of the mapped corners, so leaving it set would add it twice.
    g->mTransX = g->mTransY = 0;
    g->DrawTriangleTex(image, v[0], v[1], v[2]);
    g->mTransX = tx;
    g->mTransY = ty;
}

} // namespace Vask
