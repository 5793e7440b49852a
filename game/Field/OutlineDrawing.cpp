/*
 * Draws field lines and ellipse outlines as straight segments, and stretches an image over an
 * ellipse's box. DrawCircle passes its one radius to the outline version of DrawEllipse for both
 * axes.
 */
#include "game/Field/OutlineDrawing.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <cmath>

namespace Vask
{

void DrawFieldLine(Graphics* g, int x1, int y1, int x2, int y2)
{
    const std::list<VaskMatrix3>& stack = Graphics::GetTransformStack();
    if (stack.empty())
    {
        g->DrawLine(x1, y1, x2, y2);
        return;
    }
    // Each end where the screen has it, through the top transform, back in g's own coordinates.
    const auto map = [&](int x, int y)
    {
        // The transform applies to screen coordinates, so the translation is added before it and
        // taken off after. With a zoom of 2 and mTransX 10, x = 5 becomes 15, then 30, then 20.
        const VaskVector3 p = stack.back() * VaskVector3(float(x) + g->mTransX, float(y) + g->mTransY, 1.0f);
        return TPoint<int>(int(std::lround(p.x - g->mTransX)), int(std::lround(p.y - g->mTransY)));
    };
    const TPoint<int> a = map(x1, y1), b = map(x2, y2);
    g->DrawLine(a.mX, a.mY, b.mX, b.mY);
}

void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments)
{
    if (segments <= 0)
        return;
    // Rings lie around the given radius: thickness 3 gives offsets -1, 0 and 1, thickness 4 gives
    // -2 to 1, and 0 draws nothing.
    for (int o = -(thickness / 2); o <= thickness - thickness / 2 - 1; ++o)
    {
        int prevX = 0, prevY = 0;
        // The extra round returns to the starting angle and closes the ring.
        for (int i = 0; i <= segments; ++i)
        {
            const float a = float(i) * 6.2831855f / float(segments);
            const int px = int(double(rx + o) * std::cos(double(a)));
            const int py = int(double(ry + o) * std::sin(double(a)));
            if (i != 0)
                g->DrawLine(cx + px, cy + py, cx + prevX, cy + prevY);
            prevX = px;
            prevY = py;
        }
    }
}

void DrawEllipse(Graphics* g, float cx, float cy, float rx, float ry, Image* image)
{
    if (image == nullptr)
        return;
    const bool colorize = g->GetColorizeImages();
    g->SetFastStretch(true);
    g->SetColorizeImages(true);
    g->DrawImage(image, int(cx - rx), int(cy - ry), int(2 * rx), int(2 * ry));
    g->SetColorizeImages(colorize);
}

void DrawCircle(Graphics* g, int cx, int cy, int radius, int thickness, int segments)
{
    DrawEllipse(g, cx, cy, radius, radius, thickness, segments);
}

} // namespace Vask
