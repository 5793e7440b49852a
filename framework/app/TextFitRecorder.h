#pragma once

#include "framework/graphics/TextDrawObserver.h"

#include <string>
#include <vector>

namespace Vask
{

// Records each line of text drawn partly outside the clip it was drawn under: a label wider than
// its button, a line reaching past its dialog, a text cut by the screen's edge. The line's box is
// the pen's advance wide and runs from the top of the font's tallest glyph to the bottom of its
// lowest. A line wholly outside its clip (or under an empty clip) cannot be seen and is not
// recorded; neither is blank text. Within a scrolling view drawn in the same frame, a line cut by
// the clip along the view's scrolling axis is content scrolled past the edge and not recorded.
// Once the screen is set, a clip reaching past the screen only counts as far as the screen, so
// a line cut by the screen's edge is recorded however large its clip (reported as the clip's
// part on the screen).
class TextFitRecorder : public TextDrawObserver
{
  public:
    // The screen in its own pixels; an empty rectangle: clips are taken as they are.
    void SetScreen(const TRect<int>& screen) { mScreen = screen; }

    struct Overflow
    {
        int frame = 0;
        std::wstring text;
        TRect<int> area;
        TRect<int> clip;
    };

    void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                   const TRect<int>& clip) override;
    void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) override;
    // A picture that reads as words was drawn over whole (before any clip): recorded when the
    // screen's edge cuts it, as a line of text would be, unless it meets a scrolling view drawn in
    // the frame and runs past the screen only along the view's axes.
    void LabelCut(const std::wstring& label, const TRect<int>& whole);

    // The frame the texts drawn from now on belong to; the scrolling views noted are forgotten.
    void SetFrame(int frame)
    {
        mFrame = frame;
        mScrollingViews.clear();
    }
    const std::vector<Overflow>& Overflows() const { return mOverflows; }
    // One line an overflow: "frame<TAB>x y w h<TAB>x y w h<TAB>text" (area, then clip; text in
    // UTF-8, tabs and line breaks as spaces).
    static std::string FormatLine(const Overflow& overflow);

  private:
    struct ScrollingView
    {
        TRect<int> view;
        bool horizontal, vertical;
    };
    // Whether area lies within clip across the view's scrolling axes (along them it may not).
    static bool FitsAcross(const TRect<int>& area, const TRect<int>& clip, const ScrollingView& scrolling);

    int mFrame = 0;
    TRect<int> mScreen{0, 0, 0, 0};
    std::vector<ScrollingView> mScrollingViews;
    std::vector<Overflow> mOverflows;
};

} // namespace Vask
