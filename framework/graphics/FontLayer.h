#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/CharData.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/KernPair.h"
#include "framework/graphics/TPoint.h"

#include <map>
#include <string>
#include <vector>

namespace Vask
{

class FontData;

// One layer of a bitmap font: a glyph image, the records that place characters in it, its
// kerning, colours, metrics, the point sizes it applies to and the tags that switch it.
// Copies share the image and own copies of every table.
class FontLayer
{
  public:
    explicit FontLayer(FontData* owner);
    FontLayer(const FontLayer&) = default;
    FontLayer& operator=(const FontLayer&) = default;

    // Builds the character table from the first character of each text (an empty text gives
    // 0), adding a space when none is listed, sorted by code. Does nothing once the layer has
    // a table.
    void SetLayerCharacterMap(const std::vector<std::wstring>& chars);
    // Binary searches by the low 16 bits of the character; null when absent.
    CharData* GetCharData(wchar_t c);
    const CharData* GetCharData(wchar_t c) const;
    // The pair for prev followed by c; null when absent.
    KernPair* LookupKerningInfo(wchar_t c, wchar_t prev);
    const KernPair* LookupKerningInfo(wchar_t c, wchar_t prev) const;

    FontData* mFontData;
    std::map<std::wstring, std::wstring> mExtendedInfo;
    std::string mLayerName;                 // upper case
    std::vector<std::string> mRequiredTags; // upper case; all must be set on the font
    std::vector<std::string> mExcludedTags; // upper case; any one set deactivates the layer
    std::vector<CharData> mCharData;        // sorted by mChar; at most 65,535 records
    std::vector<KernPair> mKerningData;     // sorted by mKey; at most 65,535 pairs
    Color mColorMult = Color::White;
    Color mColorAdd = Color(0, 0, 0, 0);
    FontImageRef mImage;
    std::string mImageFileName; // resolved path the image was requested with
    int32_t mDrawMode = -1;     // 0 normal, 1 additive, -1 keep the context's mode
    TPoint<int> mOffset;
    int32_t mSpacing = 0;
    int32_t mMinPointSize = -1;
    int32_t mMaxPointSize = -1; // -1: no upper limit
    int32_t mPointSize = 0;     // 0: drawn at any point size
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0; // 0: use mDefaultHeight
    int32_t mDefaultHeight = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mBaseOrder = 0;
    bool mUseAlphaCorrection = true;
    int32_t mMaxCharHeight = -1; // tallest glyph rectangle so far, -1 none
    int32_t mMaxCharOffsetY = 0;
    int32_t mMaxCharIndex = -1; // its position in the image-map command
    std::string mMaxCharLayerName;
};

} // namespace Vask
