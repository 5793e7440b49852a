#pragma once

#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class Font;

// What the text checks measure of a line, and the fields of their report's lines (separated by
// tabs).

// A line's box: the pen's advance wide, from the top of the font's tallest glyph to the bottom of
// its lowest.
TRect<int> LineBox(Font& font, const std::wstring& text, int x, int baseline);

// Whether the text is empty or white space only: nothing of it shows.
bool IsBlankText(const std::wstring& text);
// "x y w h".
std::string ReportRect(const TRect<int>& r);
// The text in UTF-8 with tabs and line breaks as spaces, so it stays one field.
std::string ReportText(const std::wstring& text);

} // namespace Vask
