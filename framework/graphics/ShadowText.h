#pragma once

#include <string>

namespace Vask
{

class Graphics;

// Draws text at (x + shadowOffset, y + shadowOffset) in shadowColor (packed 0xAARRGGBB, alpha
// byte 0 opaque), then at (x, y) in the context's colour, which it keeps. The last argument is
// ignored.
void DrawStringWithShadow(Graphics* g, const std::wstring& text, int x, int y, int shadowColor,
                          int shadowOffset, int unused = 0);

} // namespace Vask
