#include "framework/app/TextFitRecorder.h"

#include "framework/app/TextReportFields.h"

#include <algorithm>

namespace Vask
{

namespace
{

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

} // namespace

void TextFitRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                const TRect<int>& clip)
{
    if (IsBlankText(text))
        return;
    const TRect<int> area = LineBox(font, text, x, baseline);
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
    return std::to_string(overflow.frame) + "\t" + ReportRect(overflow.area) + "\t" +
           ReportRect(overflow.clip) + "\t" + ReportText(overflow.text);
}

} // namespace Vask
