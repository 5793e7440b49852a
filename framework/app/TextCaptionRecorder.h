#pragma once

#include "framework/graphics/TextDrawObserver.h"

#include <string>
#include <vector>

namespace Vask
{

// Records each caption drawn in a frame without its value: a line that is one of the captions
// ("#" in a caption stands for a number written with digits, commas and points), with no line
// holding a digit beside it on its row (to its right) or just under it (starting within one of
// its heights below its top's line and overlapping it across). Lines drawn under one clip smaller
// than the screen (a pod's marquee, which rolls its caption and figure as separate lines) are one
// text: any digit in any of them, shown or rolled past, is the caption's value. Pictures that read
// as words (labels: painted titles, texts drawn as pictures) are lines too; a turned one, told as
// a chain of boxes, is one line over the chain, and as a caption it is on its way in or out (a
// swing, as a slide): not checked. Also records a value left standing without its
// caption: a value seen beside or under its caption in the frame checked before, drawn again with
// its middle within a quarter of its height of where it stood while the caption is gone (a value
// leaving with its caption moves away);
// a marquee, whose box is less than two of its lines high, rolls its figure after its caption.
class TextCaptionRecorder : public TextDrawObserver
{
  public:
    struct Bare
    {
        int frame = 0;
        std::wstring text;
        TRect<int> area;
        std::wstring caption; // a value left standing: the caption it lost; empty: a bare caption
    };

    void SetCaptions(std::vector<std::wstring> captions) { mCaptions = std::move(captions); }
    // One caption a line of a UTF-8 file (blank lines and lines starting with "//" left out);
    // false when the file cannot be read.
    bool ReadCaptions(const std::string& path);
    void SetScreen(const TRect<int>& screen) { mScreen = screen; }

    void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                   const TRect<int>& clip) override;
    void ScrollingViewDrawn(const TRect<int>& /*view*/, bool /*horizontal*/, bool /*vertical*/) override {}
    void LabelDrawn(const std::wstring& label, const TRect<int>& area) override
    {
        LabelDrawn(label, area, area);
    }
    // A label seen over area, part of its picture's box (unclipped): a caption cut by its clip is on
    // its way in or out (a swing, a slide), not checked.
    void LabelDrawn(const std::wstring& label, const TRect<int>& area, const TRect<int>& picture);

    // The frame drawn from now on; the frame before is checked first.
    void SetFrame(int frame);
    // Checks the frame drawn last.
    void Finish();
    const std::vector<Bare>& Bares() const { return mBares; }
    // "frame<TAB>x y w h<TAB>x y w h<TAB>text<TAB>has no value" (the box twice, as the other
    // checks' lines have two); for a value left standing, "...<TAB>value<TAB>lost its caption
    // <caption>".
    static std::string FormatLine(const Bare& bare);
    // Whether the text is the caption, "#" matching a number.
    static bool Matches(const std::wstring& caption, const std::wstring& text);

  private:
    struct Line
    {
        std::wstring text;
        TRect<int> area; // the whole line's box
        TRect<int> clip;
        bool shown = false;
        bool label = false;
        int pieces = 1;    // boxes of a label's chain
        bool whole = true; // a label not cut by its clip
    };
    // A caption seen with its value beside or under it.
    struct Pair
    {
        std::wstring caption, value;
        TRect<int> valueArea;
    };

    std::vector<std::wstring> mCaptions;
    TRect<int> mScreen{0, 0, 0, 0};
    int mFrame = 0;
    std::vector<Line> mLines;
    std::vector<Bare> mBares;
    std::vector<Pair> mPairs; // of the frame checked last
};

} // namespace Vask
