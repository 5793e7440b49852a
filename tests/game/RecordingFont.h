#pragma once

#include "GameWidgetsFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

// Ten pixels a character, 16 high with an 18-pixel line spacing; remembers every string drawn
// with its baseline instead of drawing it. Copies share the record.
struct RecordingFont : TenPixelFont
{
    struct Line
    {
        int x, y;
        std::wstring text;
    };
    RecordingFont()
    {
        mAscent = 12;
        mHeight = 16;
        mLineSpacingOffset = 2;
    }
    Font* Duplicate() override { return new RecordingFont(*this); }
    void DrawString(Vask::Graphics*, int x, int y, const std::wstring& text, const Vask::Color&,
                    const Vask::TRect<int>&) override
    {
        mLines->push_back({x, y, text});
    }
    std::shared_ptr<std::vector<Line>> mLines = std::make_shared<std::vector<Line>>();
};

} // namespace VaskTest
