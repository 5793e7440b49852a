#include "framework/app/TextFitRecorder.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"

#include <algorithm>
#include <cwctype>
#include <fstream>

namespace Vask
{

namespace
{

bool Blank(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(wint_t(c)) != 0; });
}

bool Inside(const TRect<int>& area, const TRect<int>& clip)
{
    return area.mX >= clip.mX && area.mY >= clip.mY && area.mX + area.mWidth <= clip.mX + clip.mWidth &&
           area.mY + area.mHeight <= clip.mY + clip.mHeight;
}

bool Meets(const TRect<int>& area, const TRect<int>& clip)
{
    return clip.mWidth > 0 && clip.mHeight > 0 && area.mX < clip.mX + clip.mWidth &&
           clip.mX < area.mX + area.mWidth && area.mY < clip.mY + clip.mHeight &&
           clip.mY < area.mY + area.mHeight;
}

std::string RectText(const TRect<int>& r)
{
    return std::to_string(r.mX) + " " + std::to_string(r.mY) + " " + std::to_string(r.mWidth) + " " +
           std::to_string(r.mHeight);
}

} // namespace

void TextFitRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                const TRect<int>& clip)
{
    if (Blank(text))
        return;
    const int top = baseline - (font.GetAscent() - font.GetAscentPadding());
    const TRect<int> area(x, top, font.StringWidth(text), baseline + font.GetDescent() - top);
    if (Inside(area, clip) || !Meets(area, clip))
        return;
    for (const ScrollingView& scrolling : mScrollingViews)
    {
        if (!Inside(clip, scrolling.view))
            continue;
        // Along a scrolling axis the line may run past the clip; across it the line must fit.
        TRect<int> fitting = area;
        if (scrolling.horizontal)
        {
            fitting.mX = clip.mX;
            fitting.mWidth = clip.mWidth;
        }
        if (scrolling.vertical)
        {
            fitting.mY = clip.mY;
            fitting.mHeight = clip.mHeight;
        }
        if (Inside(fitting, clip))
            return;
    }
    mOverflows.push_back({mFrame, text, area, clip});
}

void TextFitRecorder::ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical)
{
    if (horizontal || vertical)
        mScrollingViews.push_back({view, horizontal, vertical});
}

std::string TextFitRecorder::FormatLine(const Overflow& overflow)
{
    std::string text = WStringToString(overflow.text);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return std::to_string(overflow.frame) + "\t" + RectText(overflow.area) + "\t" + RectText(overflow.clip) +
           "\t" + text;
}

bool TextFitRecorder::WriteReport(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Overflow& overflow : mOverflows)
        out << FormatLine(overflow) << '\n';
    out.flush();
    return bool(out);
}

} // namespace Vask
