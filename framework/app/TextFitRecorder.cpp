/*
 * Finds text and labelled pictures that are cut by their clip or by the screen's edge. Each box is
 * tested as it is drawn: one wholly inside or wholly outside passes, and a partly cut one is
 * recorded unless a scrolling view accounts for the cut. Views therefore have to be announced
 * before their content, and after SetFrame, which clears them.
 */
#include "framework/app/TextFitRecorder.h"

#include "framework/app/TextReportFields.h"

#include <algorithm>

namespace Vask
{

namespace
{

bool Inside(const TRect<int>& area, const TRect<int>& clip)
{
    // Shared edges count as inside, so a line exactly filling its clip fits.
    return area.mX >= clip.mX && area.mY >= clip.mY && area.mX + area.mWidth <= clip.mX + clip.mWidth &&
           area.mY + area.mHeight <= clip.mY + clip.mHeight;
}

bool Meets(const TRect<int>& area, const TRect<int>& clip)
{
    // The size test is needed because an empty clip lying within the area would pass the four
    // comparisons. Boxes that only touch do not meet.
    return clip.mWidth > 0 && clip.mHeight > 0 && area.mX < clip.mX + clip.mWidth &&
           clip.mX < area.mX + area.mWidth && area.mY < clip.mY + clip.mHeight &&
           clip.mY < area.mY + area.mHeight;
}

// The part of clip on the screen; clip itself when there is no screen.
TRect<int> OnScreen(const TRect<int>& clip, const TRect<int>& screen)
{
    if (screen.mWidth <= 0 || screen.mHeight <= 0)
        return clip;
    const int left = std::max(clip.mX, screen.mX), top = std::max(clip.mY, screen.mY);
    const int right = std::min(clip.mX + clip.mWidth, screen.mX + screen.mWidth);
    const int bottom = std::min(clip.mY + clip.mHeight, screen.mY + screen.mHeight);
    // A clip wholly off the screen gets a zero size instead of a negative one, which Meets then
    // rejects. On a screen 800 wide, a clip from 700 to 900 becomes 700 to 800, width 100.
    return TRect<int>(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void TextFitRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                const TRect<int>& drawClip)
{
    if (IsBlankText(text))
        return;
    const TRect<int> clip = OnScreen(drawClip, mScreen);
    const TRect<int> area = LineBox(font, text, x, baseline);
    if (Inside(area, clip) || !Meets(area, clip))
        return;
    for (const ScrollingView& scrolling : mScrollingViews)
    {
        // Along a scrolling axis the line may run past the clip; across it the line must fit.
        if (Inside(clip, scrolling.view) && FitsAcross(area, clip, scrolling))
            return;
    }
    mOverflows.push_back({mFrame, text, area, clip});
}

void TextFitRecorder::LabelCut(const std::wstring& label, const TRect<int>& whole)
{
    // Without a screen there is nothing to cut the picture, as no other clip is given here.
    if (mScreen.mWidth <= 0 || mScreen.mHeight <= 0 || IsBlankText(label))
        return;
    const TRect<int> shown = OnScreen(whole, mScreen);
    if (Inside(whole, shown) || !Meets(whole, shown))
        return;
    for (const ScrollingView& scrolling : mScrollingViews)
    {
        // A picture moving past the view's edge along its axis (a plate swinging in) may run past
        // the screen that way.
        if (Meets(whole, scrolling.view) && FitsAcross(whole, shown, scrolling))
            return;
    }
    mOverflows.push_back({mFrame, label, whole, shown});
}

bool TextFitRecorder::FitsAcross(const TRect<int>& area, const TRect<int>& clip,
                                 const ScrollingView& scrolling)
{
    // The box takes the clip's extent along each scrolling axis, so only the other axis can fail.
    // With a 100x40 clip at 0,0 and a horizontal view, a 50x20 line at 90,10 fits, but at 90,30 it
    // ends at 50, below 40, and does not. A view scrolling both ways accepts any box.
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
    return Inside(fitting, clip);
}

void TextFitRecorder::ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical)
{
    // A view scrolling neither way could excuse nothing: FitsAcross would repeat the Inside test
    // that had already failed.
    if (horizontal || vertical)
        mScrollingViews.push_back({view, horizontal, vertical});
}

std::string TextFitRecorder::FormatLine(const Overflow& overflow)
{
    return std::to_string(overflow.frame) + "\t" + ReportRect(overflow.area) + "\t" +
           ReportRect(overflow.clip) + "\t" + ReportText(overflow.text);
}

} // namespace Vask
