#pragma once

#include "game/rules/TextMetrics.h"

#include <map>
#include <string>

namespace VaskTest
{

// Text metrics of a made-up font and language: every character 10 pixels wide (mCharWidth
// sets another width for a font), lines 20 high, fonts 0..25; "^...^" colour codes take no
// room when they count. Lines are localised from mLines (a plain lookup) or mPatterns (counts
// as rewritten), whole texts from mWholes; anything else is shown as set.
class FakeTextMetrics : public Vask::TextMetrics
{
  public:
    std::wstring LocalizeLine(const std::string& line, bool& rewritten) const override
    {
        if (auto it = mLines.find(line); it != mLines.end())
            return it->second;
        if (auto it = mPatterns.find(line); it != mPatterns.end())
        {
            rewritten = true;
            return it->second;
        }
        return std::wstring(line.begin(), line.end());
    }
    bool LocalizeWhole(const std::string& text, std::wstring& display) const override
    {
        auto it = mWholes.find(text);
        if (it == mWholes.end())
            return false;
        display = it->second;
        return true;
    }
    bool HasFont(int fontId) const override { return fontId >= 0 && fontId < 26; }
    int LineWidth(int fontId, const std::wstring& line, bool colorCodes) const override
    {
        if (!HasFont(fontId))
            return 0;
        int chars = 0;
        bool inCode = false;
        for (wchar_t c : line)
        {
            if (colorCodes && c == L'^')
                inCode = !inCode;
            else if (!inCode)
                ++chars;
        }
        auto width = mCharWidth.find(fontId);
        return chars * (width != mCharWidth.end() ? width->second : 10);
    }
    int FontHeight(int fontId) const override { return HasFont(fontId) ? 20 : 0; }

    std::map<std::string, std::wstring> mLines;
    std::map<std::string, std::wstring> mPatterns;
    std::map<std::string, std::wstring> mWholes;
    std::map<int, int> mCharWidth;
};

} // namespace VaskTest
