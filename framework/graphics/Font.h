#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Graphics;

// Base of the text fonts: the line metrics text layout needs, and the width and drawing
// operations a concrete font overrides. The base measures every string as 0 and draws nothing.
class Font
{
  public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font();

    // A new copy owned by the caller.
    virtual Font* Duplicate() { return new Font(*this); }

    virtual int GetAscent();
    virtual int GetAscentPadding();
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    // Distance from one baseline to the next.
    virtual int GetLineSpacing();
    // Half the part of the tallest character above the baseline (half its height when none is).
    virtual int GetCenteredHeight();
    virtual int GetMaxCharHeight();
    virtual int GetDecorationOffset();
    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    // The advance of c after prevChar (0 for the first character).
    virtual int CharWidthKern(wchar_t c, wchar_t prevChar);
    // Whether the font draws c; a character it lacks is skipped when drawn.
    virtual bool HasChar(wchar_t /*c*/) { return true; }
    // Draws text with its baseline at y and left edge at x; clipRect is the context's clip.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                            const TRect<int>& clipRect);

    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    int mMaxCharHeight = -1;
    int mMaxCharOffsetY = 0;
};

} // namespace Vask
