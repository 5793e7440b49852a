/*
 * Notes drawn lines whose font lacks one of their characters and turns each note into a
 * tab-separated report line.
 */
#include "framework/app/TextGlyphRecorder.h"

#include "framework/app/TextReportFields.h"
#include "framework/graphics/Font.h"

#include <cstdio>

namespace Vask
{

void TextGlyphRecorder::TextDrawn(Font& font, const std::wstring& text, int x, int baseline,
                                  const TRect<int>&)
{
    if (IsBlankText(text))
        return;
    std::wstring lacking;
    for (wchar_t c : text)
        if (c >= 32 && lacking.find(c) == std::wstring::npos && !font.HasChar(c))
            lacking += c;
    if (lacking.empty())
        return;
    // Only frame and text are compared, so the same text drawn again elsewhere in the frame is
    // left out.
    for (const Missing& seen : mLines)
        if (seen.frame == mFrame && seen.text == text)
            return;
    mLines.push_back({mFrame, text, LineBox(font, text, x, baseline), lacking});
}

std::string TextGlyphRecorder::FormatLine(const Missing& missing)
{
    std::string codes;
    for (wchar_t c : missing.lacking)
    {
        char code[16];
        // At least four hex digits: 0xE9 gives " U+00E9". Even eight digits fit in the 16 bytes.
        std::snprintf(code, sizeof code, " U+%04X", unsigned(c));
        codes += code;
    }
    return std::to_string(missing.frame) + "\t" + ReportRect(missing.area) + "\t" + ReportRect(missing.area) +
           "\t" + ReportText(missing.text) + "\tlacks" + codes;
}

} // namespace Vask
