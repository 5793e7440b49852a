#pragma once

#include "framework/graphics/TextDrawObserver.h"

#include <string>
#include <vector>

namespace Vask
{

// Records each line of text drawn with a character its font lacks, which the font skips: a
// letter of a name or a typographic quote that would vanish without a trace. Control characters
// and blank text are not recorded; a line is recorded once a frame.
class TextGlyphRecorder : public TextDrawObserver
{
  public:
    struct Missing
    {
        int frame = 0;
        std::wstring text;
        TRect<int> area;      // the line's box
        std::wstring lacking; // the characters the font lacks, each once, in order
    };

    void TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                   const TRect<int>& clip) override;
    void ScrollingViewDrawn(const TRect<int>& /*view*/, bool /*horizontal*/, bool /*vertical*/) override {}

    // The frame the texts drawn from now on belong to.
    void SetFrame(int frame) { mFrame = frame; }
    const std::vector<Missing>& Lines() const { return mLines; }
    // One line a text: "frame<TAB>x y w h<TAB>x y w h<TAB>text<TAB>lacks U+XXXX ..." (the box
    // twice, so the line has the fields of the other checks' lines).
    static std::string FormatLine(const Missing& missing);

  private:
    int mFrame = 0;
    std::vector<Missing> mLines;
};

} // namespace Vask
