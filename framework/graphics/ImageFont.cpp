/*
 * Selects the layers of a shared FontData that suit the font's point size, scale and tags, and
 * measures text with them. Setters merely mark the layer list stale; Prepare rebuilds it through
 * GenerateActiveFontLayers, and the character queries call Prepare first. Characters pass through
 * the description's character map before any layer is asked for them. Active layers point into the
 * FontData's own list, so the font holds a reference to it for its whole life.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/CopyImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Image.h"

#include <algorithm>
#include <cstdio>

namespace Vask
{

int FontRound(double v)
{
    return v >= 0 ? int(v + 0.501) : int(v - 0.501);
}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage), mOwnsImage(other.mOwnsImage)
{
    // The initialiser copied the bare pointer; an owned image is replaced by a duplicate here, or
    // both destructors would delete the same one. A borrowed image stays shared.
    if (mOwnsImage && mScaledImage)
        mScaledImage = CopyImage(other.mScaledImage);
}

ActiveFontLayer& ActiveFontLayer::operator=(const ActiveFontLayer& other)
{
    // Without this test, self-assignment would delete the owned image and then copy from it.
    if (this == &other)
        return *this;
    if (mOwnsImage)
        delete mScaledImage;
    mBaseFontLayer = other.mBaseFontLayer;
    mOwnsImage = other.mOwnsImage;
    mScaledImage =
        other.mOwnsImage && other.mScaledImage ? CopyImage(other.mScaledImage) : other.mScaledImage;
    return *this;
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

// The rectangle is written in every case, so callers need not initialise it.
void ActiveFontLayer::GetRectForChar(wchar_t c, TRect<int>* rect) const
{
    const CharData* data =
        mBaseFontLayer ? static_cast<const FontLayer*>(mBaseFontLayer)->GetCharData(c) : nullptr;
    *rect = data ? data->mImageRect : TRect<int>(0, 0, 0, 0);
}

namespace
{

bool Contains(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

ImageFont::ImageFont(FontData* data) : mFontData(data)
{
    // Balanced by the DeRef in the destructor.
    mFontData->Ref();
    Init();
}

ImageFont::ImageFont(Image* image, const std::string& descPath)
{
    mFontData = new FontData();
    mFontData->Ref();
    // A null image is passed on with size 0 x 0.
    mFontData->LoadLegacy(FontImageRef(image, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0),
                          descPath);
    Init();
}

void ImageFont::Init()
{
    mPointSize = mFontData->mDefaultPointSize;
    // Called from the constructors, so this class's version runs even when a derived class
    // overrides it.
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale)
{
    mFontData->Ref();
    // A stale list is left empty; the copied flag is then false too, and the copy's first Prepare
    // builds it. Copied layers still point to valid entries because both fonts reference the same
    // FontData.
    if (mActiveListValid)
        mActiveLayerList = other.mActiveLayerList;
}

ImageFont::~ImageFont()
{
    mFontData->DeRef();
}

ImageFont* ImageFont::Duplicate()
{
    return new ImageFont(*this);
}

void ImageFont::GenerateActiveFontLayers()
{
    // A description that has not loaded leaves the list and metrics as they were.
    if (!mFontData->mInitialized)
        return;

    mActiveLayerList.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    mMaxCharOffsetY = 0;
    mMaxCharHeight = -1;
    bool first = true;

    for (FontLayer& layer : mFontData->mFontLayerList)
    {
        // Both limits are inclusive and a maximum of -1 means none: limits 10 and 14 admit sizes
        // 10 to 14, while 10 and -1 admit any size from 10 up.
        if (layer.mMinPointSize > mPointSize ||
            (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        bool active = true;
        // A layer needs all its required tags set and none of its excluded ones. The comparison is
        // exact, and AddTag stores upper case, so layer tags have to be upper case to match.
        for (const std::string& tag : layer.mRequiredTags)
            active = active && Contains(mTagVector, tag);
        for (const std::string& tag : mTagVector)
            active = active && !Contains(layer.mExcludedTags, tag);
        if (!active)
            continue;

        ActiveFontLayer& activeLayer = mActiveLayerList.emplace_back();
        activeLayer.mBaseFontLayer = &layer;
        // The sheet is borrowed as it is when no scaling is needed; a layer point size of 0 fits
        // any size.
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize))
        {
            activeLayer.mScaledImage = layer.mImage.GetImage();
            activeLayer.mOwnsImage = false;
        }
        else
        {
            // Scaled glyph sheets are not made: the layer is measured but draws nothing.
            std::printf("**** UNSUPPORTED ****\n");
            std::fflush(stdout);
        }

        mAscent = std::max(mAscent, FontRound(layer.mAscent * mScale));
        const int height = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        mHeight = std::max(mHeight, FontRound(height * mScale));
        const int padding = FontRound(layer.mAscentPadding * mScale);
        // The smallest padding wins. The first layer has to replace the initial 0: paddings 3 and
        // 2 give 2, but without that test the result would stay 0.
        if (first || padding < mAscentPadding)
            mAscentPadding = padding;
        const int lineSpacingOffset = FontRound(layer.mLineSpacingOffset * mScale);
        if (first || lineSpacingOffset > mLineSpacingOffset)
            mLineSpacingOffset = lineSpacingOffset;
        const int maxCharHeight = FontRound(layer.mMaxCharHeight * mScale);
        // The offset goes with the tallest layer's height and is not a maximum of its own; on
        // equal heights the earlier layer's offset stays.
        if (first || maxCharHeight > mMaxCharHeight)
        {
            mMaxCharHeight = maxCharHeight;
            mMaxCharOffsetY = FontRound(layer.mMaxCharOffsetY * mScale);
        }
        first = false;
    }
}

void ImageFont::SetPointSize(int size)
{
    mPointSize = size;
    // The rebuild waits for the next Prepare, so several changes in a row cost one rebuild.
    mActiveListValid = false;
}

int ImageFont::GetPointSize()
{
    return mPointSize;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mFontData->mDefaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    mTagVector.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (it == mTagVector.end())
        return false;
    mTagVector.erase(it);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return Contains(mTagVector, tag);
}

std::wstring ImageFont::GetDefine(const std::wstring& name)
{
    return mFontData->GetDefine(name);
}

void ImageFont::Prepare()
{
    if (!mActiveListValid)
    {
        GenerateActiveFontLayers();
        // Set here because GenerateActiveFontLayers leaves the flag alone.
        mActiveListValid = true;
    }
}

bool ImageFont::WriteToCache(const std::string&, const std::string&)
{
    return false;
}

wchar_t ImageFont::GetMappedChar(wchar_t c) const
{
    const std::vector<CharMapping>& map = mFontData->mCharMap;
    if (map.empty())
        return c;
    CharMapping key;
    key.mFrom = uint16_t(c);
    // The binary search relies on mCharMap being sorted in the order of CompareCharMap. The
    // character found is not mapped again.
    auto it = std::lower_bound(map.begin(), map.end(), key, CompareCharMap);
    if (it != map.end() && it->mFrom == key.mFrom)
        return wchar_t(it->mTo);
    return c;
}

int ImageFont::StringWidth(const std::wstring& text)
{
    int width = 0;
    wchar_t previous = 0;
    for (wchar_t c : text)
    {
        // The unmapped previous character is passed, as CharWidthKern maps both. The first has
        // none and so gets no spacing: widths 10 and 12 with spacing 1 give 10 + 13 = 23.
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return width;
}

int ImageFont::CharWidth(wchar_t c)
{
    return CharWidthKern(c, 0);
}

bool ImageFont::HasChar(wchar_t c)
{
    Prepare();
    c = GetMappedChar(c);
    for (const ActiveFontLayer& active : mActiveLayerList)
        if (active.mBaseFontLayer->GetCharData(c) != nullptr)
            return true;
    return false;
}

// Each active layer that has the character yields a width plus the spacing before it, and the
// largest sum counts, since layers are drawn over each other.
int ImageFont::CharWidthKern(wchar_t c, wchar_t prevChar)
{
    Prepare();
    c = GetMappedChar(c);
    if (prevChar != 0)
        prevChar = GetMappedChar(prevChar);

    const double p = mPointSize * mScale;
    int widest = 0;
    for (const ActiveFontLayer& active : mActiveLayerList)
    {
        const FontLayer& layer = *active.mBaseFontLayer;
        const CharData* data = layer.GetCharData(c);
        if (!data)
            continue;
        const KernPair* kern = prevChar != 0 ? layer.LookupKerningInfo(c, prevChar) : nullptr;
        int width = 0;
        int spacing = 0;
        if (layer.mPointSize != 0)
        {
            // The layer's design size is taken in single precision.
            const float divisor = float(layer.mPointSize);
            // A glyph 10 wide in a layer designed for size 12, at point size 12 and scale 2, gives
            // 10 * 24 / 12 = 20.
            width = FontRound(data->mWidth * p / divisor);
            // The sum is cut toward zero, not rounded: spacing 1 and kerning -3 at half size give
            // 1 - 1.5 = -0.5, so 0. Spacing itself is not scaled.
            if (prevChar != 0)
                spacing = kern ? int(layer.mSpacing + kern->mOffset * p / divisor) : layer.mSpacing;
        }
        else
        {
            // With no design size to divide by, the scale alone applies.
            width = FontRound(data->mWidth * mScale);
            if (prevChar != 0)
                spacing = kern ? int(layer.mSpacing + kern->mOffset * mScale) : layer.mSpacing;
        }
        // Starting from 0, a character missing from every layer, or one with a negative sum,
        // measures 0.
        widest = std::max(widest, width + spacing);
    }
    return widest;
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const TRect<int>& clipRect)
{
    DrawStringEx(g, x, y, text, color, &clipRect, nullptr, nullptr);
}

} // namespace Vask
