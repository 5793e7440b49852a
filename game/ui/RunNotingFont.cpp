/*
 * Passes drawing on to another font after calling the callback, which must not be empty and hears
 * of runs whatever the clip rectangle.
 */
#include "game/ui/RunNotingFont.h"

#include <utility>

namespace Vask
{

RunNotingFont::RunNotingFont(Font& font, Noted noted) : mFont(font), mNoted(std::move(noted)) {}

void RunNotingFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                               const TRect<int>& clipRect)
{
    mNoted(text, x, y);
    mFont.DrawString(g, x, y, text, color, clipRect);
}

} // namespace Vask
