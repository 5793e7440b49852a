/*
 * Draws a string twice through one graphics context, the offset shadow first so that the text
 * proper covers it where the two overlap.
 */
#include "framework/graphics/ShadowText.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"

namespace Vask
{

void DrawStringWithShadow(Graphics* g, const std::wstring& text, int x, int y, int shadowColor,
                          int shadowOffset, int)
{
    const Color color = g->GetColor();
    g->SetColor(Color(shadowColor));
    g->DrawString(text, x + shadowOffset, y + shadowOffset);
    g->SetColor(color);
    g->DrawString(text, x, y);
}

} // namespace Vask
