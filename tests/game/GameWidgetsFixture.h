#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"

#include <string>
#include <utility>
#include <vector>

namespace VaskTest
{

// A font that measures 10 pixels a character and draws nothing.
struct TenPixelFont : Vask::Font
{
    TenPixelFont()
    {
        mAscent = 12;
        mHeight = 16;
    }
    Font* Duplicate() override { return new TenPixelFont(*this); }
    int StringWidth(const std::wstring& text) override { return 10 * int(text.size()); }
};

// An image of a size, with no texture: enough for the widgets' geometry.
struct SizedImage : Vask::Image
{
    SizedImage(int width, int height, int cols = 1, int rows = 1)
    {
        mWidth = width;
        mHeight = height;
        mNumCols = cols;
        mNumRows = rows;
    }
};

// Points catalogue globals at test objects and puts the old values back at the end.
class GlobalSwap
{
  public:
    ~GlobalSwap()
    {
        for (auto& [slot, old] : mImages)
            *slot = old;
        for (auto& [slot, old] : mFonts)
            *slot = old;
    }
    void Set(Vask::Image** slot, Vask::Image* value)
    {
        mImages.emplace_back(slot, *slot);
        *slot = value;
    }
    void Set(Vask::Font** slot, Vask::Font* value)
    {
        mFonts.emplace_back(slot, *slot);
        *slot = value;
    }

  private:
    std::vector<std::pair<Vask::Image**, Vask::Image*>> mImages;
    std::vector<std::pair<Vask::Font**, Vask::Font*>> mFonts;
};

} // namespace VaskTest
