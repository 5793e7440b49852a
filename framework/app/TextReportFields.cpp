/*
 * Measures a text line's box and formats boxes and texts as report fields that hold no tabs.
 */
#include "framework/app/TextReportFields.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"

#include <algorithm>
#include <cwctype>

namespace Vask
{

TRect<int> LineBox(Font& font, const std::wstring& text, int x, int baseline)
{
    // With ascent 20, padding 3, descent 5 and baseline 100, the top is 83 and the height 105 - 83
    // = 22.
    const int top = baseline - (font.GetAscent() - font.GetAscentPadding());
    return TRect<int>(x, top, font.StringWidth(text), baseline + font.GetDescent() - top);
}

bool IsBlankText(const std::wstring& text)
{
    // True for an empty text as well, since no character fails the test.
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(wint_t(c)) != 0; });
}

std::string ReportRect(const TRect<int>& r)
{
    return std::to_string(r.mX) + " " + std::to_string(r.mY) + " " + std::to_string(r.mWidth) + " " +
           std::to_string(r.mHeight);
}

std::string ReportText(const std::wstring& text)
{
    std::string utf8 = WStringToString(text);
    std::replace_if(
        utf8.begin(), utf8.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return utf8;
}

} // namespace Vask
