#pragma once

#include "framework/graphics/Font.h"

#include <functional>
#include <string>

namespace Vask
{

// A font that measures and draws with another and tells, for each run of text drawn, the run and
// where its pen starts on the baseline (in the drawing context's coordinates).
class RunNotingFont : public Font
{
  public:
    using Noted = std::function<void(const std::wstring& run, int x, int baseline)>;
    // The font is not owned and must outlive this one.
    RunNotingFont(Font& font, Noted noted);

    int GetAscent() override { return mFont.GetAscent(); }
    int GetAscentPadding() override { return mFont.GetAscentPadding(); }
    int GetDescent() override { return mFont.GetDescent(); }
    int GetHeight() override { return mFont.GetHeight(); }
    int GetLineSpacingOffset() override { return mFont.GetLineSpacingOffset(); }
    int GetLineSpacing() override { return mFont.GetLineSpacing(); }
    int StringWidth(const std::wstring& text) override { return mFont.StringWidth(text); }
    int CharWidth(wchar_t c) override { return mFont.CharWidth(c); }
    int CharWidthKern(wchar_t c, wchar_t prevChar) override { return mFont.CharWidthKern(c, prevChar); }
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clipRect) override;

  private:
    Font& mFont;
    Noted mNoted;
};

} // namespace Vask
