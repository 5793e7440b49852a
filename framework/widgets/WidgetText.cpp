// The text helpers of Widget.

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

// Sets the context's coloured-text flag to the widgets' setting for the length of a scope.
class ColoredTextScope
{
  public:
    // The old flag is read in the initialiser list, before the body overwrites it, so the
    // destructor can put it back on every way out of the scope, an exception included.
    explicit ColoredTextScope(Graphics* g) : mGraphics(g), mSaved(g->mWriteColoredString)
    {
        g->mWriteColoredString = Widget::mWriteColoredString;
    }
    ~ColoredTextScope() { mGraphics->mWriteColoredString = mSaved; }
    // A copy would write the saved flag back a second time, at the end of its own life.
    ColoredTextScope(const ColoredTextScope&) = delete;
    ColoredTextScope& operator=(const ColoredTextScope&) = delete;

  private:
    Graphics* mGraphics;
    bool mSaved;
};

} // namespace

// Here y is the baseline: the returned box starts one ascent above it. A 60 pixel text in a 200
// pixel widget starts at 70; a 140 pixel text in a 100 pixel one starts at -20 and sticks out
// equally on both sides. Without a font nothing is drawn and a default rectangle comes back.
TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return TRect<int>();
    const int width = font->StringWidth(text);
    const int x = (mWidth - width) / 2;
    g->DrawString(text, x, y);
    return TRect<int>(x, y - font->GetAscent(), width, font->GetHeight());
}

// The shadow goes first so that the text covers it, and the context is left set to the text's
// colour. The returned box spans both: with offset (-2, 3) it starts 2 pixels further left, keeps
// its top, and grows by 2 in width and 3 in height.
TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& text, const Color& color,
                                     const Color& shadowColor, const TPoint<int>& shadowOffset)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return TRect<int>();
    const int width = font->StringWidth(text);
    const int x = (mWidth - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(color);
    g->DrawString(text, x, y);
    return TRect<int>(x + std::min(0, shadowOffset.mX), y - font->GetAscent() + std::min(0, shadowOffset.mY),
                      width + std::abs(shadowOffset.mX), font->GetHeight() + std::abs(shadowOffset.mY));
}

int Widget::WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                        bool drawIt, int offset, int length)
{
    ColoredTextScope scope(g);
    return g->WriteString(text, x, y, width, justification, drawIt, offset, length, -1);
}

int Widget::WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing,
                             int justification)
{
    ColoredTextScope scope(g);
    return g->WriteWordWrapped(rect, text, lineSpacing, justification, nullptr, -1, nullptr, nullptr);
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing, nullptr, -1);
}

int Widget::GetNumDigits(int number)
{
    int digits = 1;
    // The power is a long long because for numbers from 1000000000 up it must reach 10000000000,
    // past an int. For 250 it passes 10 and 100 and stops at 1000, giving 3; zero and negative
    // numbers give 1.
    for (long long power = 10; power <= number; power *= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    if (strip == nullptr)
        return;
    // The strip is ten cells of equal width, 0 to 9 from the left.
    const int digitWidth = strip->GetWidth() / 10;
    const std::wstring digits = std::to_wstring(number < 0 ? 0 : number);
    for (size_t i = 0; i < digits.size(); ++i)
    {
        const int digit = digits[i] - L'0';
        const int left = x + int(i) * (digitWidth + spacing);
        // Each digit clips its own copy of the context, so one cell's clip neither narrows the
        // next nor stays on the caller's context.
        Graphics copy(*g);
        copy.ClipRect(left, y, digitWidth, strip->GetHeight());
        // The whole strip is shifted until the wanted cell lies under the clip: with 12 pixel
        // cells, digit 3 draws the strip 36 pixels left of its place.
        copy.DrawImage(strip, left - digit * digitWidth, y);
    }
}

} // namespace Vask
