#pragma once

#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Font;

// Told of each line of text a Graphics draws untransformed and unscaled, with the font, the pen's
// start on the baseline and the clip it is drawn under, both in screen pixels. Installed
// process-wide with SetTextDrawObserver; called on the drawing thread.
class TextDrawObserver
{
  public:
    virtual ~TextDrawObserver() = default;
    virtual void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                           const TRect<int>& clip) = 0;
    // A view whose content scrolls along the axes named was drawn over view (screen pixels): its
    // edges cut the content's lines on purpose along those axes.
    virtual void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) = 0;
};

// The observer told of every line of text drawn (none: null). The caller keeps it alive while it
// is installed.
void SetTextDrawObserver(TextDrawObserver* observer);
TextDrawObserver* GetTextDrawObserver();

} // namespace Vask
