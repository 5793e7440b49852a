#pragma once

#include "framework/graphics/ArtDraw.h"
#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Font;

// Told of each line of text a Graphics draws on the screen untransformed and unscaled, with the
// font, the pen's start on the baseline and the clip it is drawn under, both in screen pixels; of
// the images and filled rectangles drawn on the screen, additively, turned or scaled too (not the
// glyphs of a text); and of the widget tree's layers as they draw. Installed process-wide with
// SetTextDrawObserver; called on the drawing thread.
class TextDrawObserver
{
  public:
    virtual ~TextDrawObserver() = default;
    virtual void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                           const TRect<int>& clip) = 0;
    // A view whose content scrolls along the axes named was drawn over view (screen pixels): its
    // edges cut the content's lines on purpose along those axes.
    virtual void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) = 0;
    // An image or a filled rectangle was drawn (before it reaches the screen).
    virtual void ArtDrawn(const ArtDraw& /*art*/) {}
    // What is drawn from now on belongs to the widget tree's layer: its top-level widget's place
    // from the back, counted from 1 (a widget's deferred overlay belongs to the layer of the
    // top-level widget holding it); 0: drawn outside the widget tree.
    virtual void LayerDrawn(int /*layer*/) {}
    // A picture that reads as words (SetArtLabel) was drawn over area, after its ArtDrawn.
    virtual void LabelDrawn(const std::wstring& /*label*/, const TRect<int>& /*area*/) {}
    // The lines told between the two make one block of text set on its own (a floating text):
    // blocks set apart stand apart.
    virtual void TextBlockBegun() {}
    virtual void TextBlockEnded() {}
};

// Tells the observer installed of a block of text: its lines are those drawn while one lives.
class TextBlock
{
  public:
    TextBlock();
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

  private:
    TextDrawObserver* mObserver;
};

class Image;

// The words a picture shows (a bin's value painted in), so that the observer hears of it as a
// label each time it is drawn; an empty label forgets the picture. The caller forgets its
// pictures (ClearArtLabels) before they are freed.
void SetArtLabel(const Image* image, const std::wstring& label);
void ClearArtLabels();
// The label of a picture; null for a picture that has none.
const std::wstring* ArtLabelOf(const Image* image);

// The observer told of every line of text drawn (none: null). The caller keeps it alive while it
// is installed.
void SetTextDrawObserver(TextDrawObserver* observer);
TextDrawObserver* GetTextDrawObserver();

// Art drawn while one lives is not told to the observer: something passing over whatever it meets
// (a ball in flight, a score flying into its pod).
class PassingArt
{
  public:
    PassingArt() : mObserver(GetTextDrawObserver()) { SetTextDrawObserver(nullptr); }
    ~PassingArt() { SetTextDrawObserver(mObserver); }
    PassingArt(const PassingArt&) = delete;
    PassingArt& operator=(const PassingArt&) = delete;

  private:
    TextDrawObserver* mObserver;
};

} // namespace Vask
