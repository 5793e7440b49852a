#include "game/Field/OutlineDrawing.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <cmath>

namespace Vask
{

void DrawEllipse(Graphics* g, int cx, int cy, int rx, int ry, int thickness, int segments)
{
    if (segments <= 0)
        return;
    for (int o = -(thickness / 2); o <= thickness - thickness / 2 - 1; ++o)
    {
        int prevX = 0, prevY = 0;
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
