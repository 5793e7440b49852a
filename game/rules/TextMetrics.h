#pragma once

#include <string>

namespace Vask
{

// What the floating texts need of the fonts and the language they are shown in, supplied by
// whoever draws them. Fonts are numbers 0..25; widths and heights are screen pixels.
class TextMetrics
{
  public:
    virtual ~TextMetrics() = default;

    // The displayed form of one line as set; rewritten is set when a pattern rewrote it.
    virtual std::wstring LocalizeLine(const std::string& line, bool& rewritten) const = 0;
    // The displayed form of a text of several lines known as a whole; false when none is.
    virtual bool LocalizeWhole(const std::string& text, std::wstring& display) const = 0;
    // Whether the font number has a font.
    virtual bool HasFont(int fontId) const = 0;
    // The width of a line in the font; "^" colour codes take no room when colorCodes is set.
    // 0 without the font.
    virtual int LineWidth(int fontId, const std::wstring& line, bool colorCodes) const = 0;
    // The height of one line of the font; 0 without the font.
    virtual int FontHeight(int fontId) const = 0;
};

} // namespace Vask
