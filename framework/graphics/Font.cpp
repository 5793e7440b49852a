/*
 * Answers the line metrics straight from the public fields, with fallback measuring and drawing
 * for a concrete font to override; CharWidth and CharWidthKern end in StringWidth, so overriding
 * that one changes them too.
 */
#include "framework/graphics/Font.h"

namespace Vask
{

Font::~Font() = default;

int Font::GetAscent()
{
    return mAscent;
}

int Font::GetAscentPadding()
{
    return mAscentPadding;
}

int Font::GetDescent()
{
    return mHeight - mAscent;
}

int Font::GetHeight()
{
    return mHeight;
}

int Font::GetLineSpacingOffset()
{
    return mLineSpacingOffset;
}

int Font::GetLineSpacing()
{
    return mHeight + mLineSpacingOffset;
}

int Font::GetCenteredHeight()
{
    int above = mAscent - mMaxCharOffsetY;
    return above > 0 ? above / 2 : mMaxCharHeight / 2;
}

int Font::GetMaxCharHeight()
{
    return mMaxCharHeight;
}

int Font::GetDecorationOffset()
{
    // Adding 0.5 rounds a half up: with mMaxCharHeight 15, mAscent 12 and mMaxCharOffsetY 2, half
    // is 8 and the centred height 5, so the offset is 3.
    int half = int(float(mMaxCharHeight) / 2.0f + 0.5f);
    return half - GetCenteredHeight();
}

int Font::StringWidth(const std::wstring&)
{
    return 0;
}

int Font::CharWidth(wchar_t c)
{
    return StringWidth(std::wstring(1, c));
}

int Font::CharWidthKern(wchar_t c, wchar_t)
{
    return CharWidth(c);
}

void Font::DrawString(Graphics*, int, int, const std::wstring&, const Color&, const TRect<int>&) {}

} // namespace Vask
