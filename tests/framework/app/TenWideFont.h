#pragma once

#include "framework/graphics/Font.h"

#include <string>

namespace VaskTest
{

// Every character 10 wide; ascent 12 with 2 of padding, height 16: a line's box runs from 10
// above the baseline to 4 below it. Draws nothing.
struct TenWideFont : Vask::Font
{
    TenWideFont()
    {
        mAscent = 12;
        mAscentPadding = 2;
        mHeight = 16;
    }
    int StringWidth(const std::wstring& text) override { return 10 * int(text.size()); }
};

} // namespace VaskTest
