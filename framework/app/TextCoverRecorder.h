#pragma once

#include "framework/graphics/TextDrawObserver.h"

#include <string>
#include <vector>

namespace Vask
{

// Records each line of text that art drawn after it in the same frame hides in part: an image or
// a filled rectangle at least three quarters opaque over the line's box inset by a margin (a
// sixteenth of the box's height, at least 1 pixel), on as many pixels as a strip the margin wide
// down the whole inset box. Art that meets the inset box in a band along the line no taller than
// the margin (a rule, a link's underline) leaves it readable. The line's box is the pen's advance
// wide, from the top of the font's tallest glyph to the bottom of its lowest, cut by the clip.
// Art over the whole screen (a fade, a curtain) and art of a layer of the widget tree in front of
// the line's layer (a dialog over the screen) are no fault. A line is recorded once, with the
// first art found hiding it.
// A line of text drawn over another's inset box (both boxes meeting by more than their margins)
// hides it the same way, unless it is the same text drawn again a few pixels off (a shadow, an
// outline). A picture that reads as words (LabelDrawn: a bin's value) is a line like a text's,
// which art drawn turned or scaled hides too, and additive art where the light it adds is at
// least three quarters of full (a burst washing the words out).
// A block of text set on its own (TextBlockBegun .. TextBlockEnded: a floating text) keeps a gap
// of an eighth of its line's height (at least 1 pixel) from the blocks drawn before it in the
// frame; one that meets another or stands closer is recorded as covering it.
class TextCoverRecorder : public TextDrawObserver
{
  public:
    struct Cover
    {
        int frame = 0;
        std::wstring text;
        TRect<int> area; // the line's box within its clip
        TRect<int> art;  // where the art touches the screen
        std::string artName;
    };

    void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                   const TRect<int>& clip) override;
    // Art over one end of a line of a scrolling view's content along the view's axis (a frame the
    // content slides under, as a screen slides past the screen's edge) hides no line.
    void ScrollingViewDrawn(const TRect<int>& view, bool horizontal, bool vertical) override;
    void ArtDrawn(const ArtDraw& art) override;
    void LayerDrawn(int layer) override { mLayer = layer; }
    void LabelDrawn(const std::wstring& label, const TRect<int>& area) override;
    void TextBlockBegun() override;
    void TextBlockEnded() override;

    // The frame drawn from now on; the lines of the frame before are forgotten.
    void SetFrame(int frame)
    {
        mFrame = frame;
        mLayer = 0;
        mLines.clear();
        mScrollingViews.clear();
        mBlocks.clear();
        mBlockStart = -1;
    }
    const std::vector<Cover>& Covers() const { return mCovers; }
    // One line a cover: "frame<TAB>x y w h<TAB>x y w h<TAB>text<TAB>covered by NAME" (the line's
    // box, then the art's; text in UTF-8, tabs and line breaks as spaces).
    static std::string FormatLine(const Cover& cover);

  private:
    struct Line
    {
        std::wstring text;
        TRect<int> area;
        int layer = 0;
        bool covered = false;
        bool isText = true; // false: a picture's label
    };

    // Records each line of this frame that text drawn over area hides.
    void CheckTextOver(const std::wstring& text, const TRect<int>& area);

    // The pixels of the art at least three quarters opaque within r (screen pixels in art.area).
    static int OpaquePixels(const ArtDraw& art, const TRect<int>& r, const std::vector<uint8_t>& alpha);

    struct ScrollingView
    {
        TRect<int> view;
        bool horizontal = false;
        bool vertical = false;
    };
    // Whether area meets a scrolling view and art lies over one of its ends along the view's axis.
    bool AtScrollingEdge(const TRect<int>& area, const TRect<int>& art) const;

    struct Block
    {
        std::wstring text;
        TRect<int> area;
        int lineHeight = 0;
        int layer = 0;
        bool covered = false;
    };

    int mFrame = 0;
    int mLayer = 0;
    std::vector<Line> mLines;
    std::vector<Block> mBlocks;
    int mBlockStart = -1; // the first of mLines in the block being drawn; -1: none
    std::vector<ScrollingView> mScrollingViews;
    std::vector<Cover> mCovers;
};

} // namespace Vask
