// The binary and legacy strip readers of FontData.

#include "framework/core/VaskString.h"
#include "framework/graphics/FontBinaryFormat.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Image.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

namespace Vask
{

namespace
{

// Reads a whole file of at most maxSize bytes.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::string* bytes, bool* tooLarge)
{
    *tooLarge = false;
    bytes->clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char block[16384];
    bool ok = true;
    for (;;)
    {
        size_t got = std::fread(block, 1, sizeof(block), file);
        if (bytes->size() + got > maxSize)
        {
            *tooLarge = true;
            ok = false;
            break;
        }
        bytes->append(block, got);
        // A short block means the end of the file or a read error, and ferror tells them apart; an
        // empty file succeeds with no bytes.
        if (got < sizeof(block))
        {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

// Little-endian reads over a block of bytes; each fails, reading nothing, when too few are left.
class ByteCursor
{
  public:
    ByteCursor(const unsigned char* data, size_t size) : mData(data), mLeft(size) {}

    size_t Left() const { return mLeft; }

    bool U8(uint8_t* value)
    {
        if (mLeft < 1)
            return false;
        *value = mData[0];
        Advance(1);
        return true;
    }
    bool U16(uint16_t* value)
    {
        if (mLeft < 2)
            return false;
        *value = uint16_t(mData[0] | mData[1] << 8);
        Advance(2);
        return true;
    }
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more
    // shifted by 24 would not fit an int.
    bool U32(uint32_t* value)
    {
        if (mLeft < 4)
            return false;
        *value = uint32_t(mData[0]) | uint32_t(mData[1]) << 8 | uint32_t(mData[2]) << 16 |
                 uint32_t(mData[3]) << 24;
        Advance(4);
        return true;
    }
    // Read as unsigned, then converted to signed: the bytes FE FF give 0xFFFE, which becomes -2.
    bool I16(int16_t* value)
    {
        uint16_t raw = 0;
        if (!U16(&raw))
            return false;
        *value = int16_t(raw);
        return true;
    }
    bool I32(int32_t* value)
    {
        uint32_t raw = 0;
        if (!U32(&raw))
            return false;
        *value = int32_t(raw);
        return true;
    }
    bool Skip(size_t count)
    {
        if (mLeft < count)
            return false;
        Advance(count);
        return true;
    }
    // A u16 length and that many bytes; an embedded zero byte ends the text.
    bool String(std::string* text)
    {
        uint16_t length = 0;
        if (!U16(&length) || mLeft < length)
            return false;
        const char* start = reinterpret_cast<const char*>(mData);
        *text = std::string(start, strnlen(start, length));
        // Goes past the stated length even when a zero byte cut the text short, so the next field
        // starts in the right place: a length of 5 over "ab", a zero and "cd" gives "ab" and
        // consumes all five bytes.
        Advance(length);
        return true;
    }
    // A u16 count and that many strings, appended.
    bool StringVector(std::vector<std::string>* texts)
    {
        uint16_t count = 0;
        // Each string takes at least its 2 length bytes, so a count of 100 with 150 bytes left is
        // refused before a string is read.
        if (!U16(&count) || size_t(count) * 2 > mLeft)
            return false;
        for (uint16_t i = 0; i < count; ++i)
        {
            std::string text;
            if (!String(&text))
                return false;
            texts->push_back(std::move(text));
        }
        return true;
    }
    bool Color4(Color* color)
    {
        int32_t rgba[4];
        for (int32_t& component : rgba)
            if (!I32(&component))
                return false;
        *color = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        return true;
    }

  private:
    void Advance(size_t count)
    {
        mData += count;
        mLeft -= count;
    }

    const unsigned char* mData;
    size_t mLeft;
};

bool ReadCharData(ByteCursor& in, CharData* record)
{
    int32_t v[8];
    if (!in.U16(&record->mChar) || !in.Skip(2))
        return false;
    for (int32_t& value : v)
        if (!in.I32(&value))
            return false;
    record->mImageRect = TRect<int>(v[0], v[1], v[2], v[3]);
    record->mOffset = TPoint<int>(v[4], v[5]);
    record->mWidth = v[6];
    record->mOrder = v[7];
    return true;
}

// Fields 11 to 25 of a layer record: draw mode to the tallest character's offset.
bool ReadLayerMetrics(ByteCursor& in, FontLayer* layer)
{
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    uint8_t alphaCorrection = 0;
    // The chain runs left to right and stops at the first failure, so its order is the file's
    // order and must match the end of EncodeFontBinary's layer loop. The offset and the flag are
    // set even on failure; the caller then drops the layer.
    bool ok = in.I32(&layer->mDrawMode) && in.I32(&offsetX) && in.I32(&offsetY) && in.I32(&layer->mSpacing) &&
              in.I32(&layer->mMinPointSize) && in.I32(&layer->mMaxPointSize) && in.I32(&layer->mPointSize) &&
              in.I32(&layer->mAscent) && in.I32(&layer->mAscentPadding) && in.I32(&layer->mHeight) &&
              in.I32(&layer->mDefaultHeight) && in.I32(&layer->mLineSpacingOffset) &&
              in.I32(&layer->mBaseOrder) && in.U8(&alphaCorrection) && in.I32(&layer->mMaxCharHeight) &&
              in.I32(&layer->mMaxCharOffsetY);
    layer->mOffset = TPoint<int>(offsetX, offsetY);
    layer->mUseAlphaCorrection = alphaCorrection != 0;
    return ok;
}

// Skips blanks, tabs and line ends; false at the end of the text.
bool SkipSpace(const std::string& text, size_t* pos)
{
    while (*pos < text.size() && std::isspace(static_cast<unsigned char>(text[*pos])))
        ++*pos;
    return *pos < text.size();
}

// A decimal integer with an optional sign at *pos (after white space); on failure nothing is
// consumed.
bool ReadInt(const std::string& text, size_t* pos, int* value)
{
    // Works on a copy of the position that is written back only on success, so "+-5" fails and
    // leaves *pos where it was.
    size_t at = *pos;
    if (!SkipSpace(text, &at))
        return false;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+')
        negative = text[at++] == '-';
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    long long result = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
    {
        result = result * 10 + (text[at++] - '0');
        // One more than INT_MAX is let through so that -2147483648 can be read; a positive
        // 2147483648 is refused once the sign is applied. Testing at each digit also keeps a long
        // run of digits from overflowing result.
        if (result > INT_MAX + 1LL)
            return false;
    }
    result = negative ? -result : result;
    if (result > INT_MAX)
        return false;
    *value = int(result);
    *pos = at;
    return true;
}

} // namespace

bool FontData::LoadBinary(const std::string& path)
{
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWholeFile(path, FontBinaryFormat::kMaxFileSize, &bytes, &tooLarge))
    {
        if (tooLarge)
            PrintError(L"Font File Error in " + StringToWString(path) + L"\r\nFile too large");
        mInitialized = false;
        return false;
    }
    return LoadBinary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path);
}

// Parses front to back straight into this object, so a failure leaves the character map and the
// layers read until then in place. mInitialized becomes true only after the closing signature
// matches, and tells whether the contents are complete.
bool FontData::LoadBinary(const unsigned char* data, size_t size, const std::string& name)
{
    if (mInitialized)
        return false;
    std::wstring header = L"Font File Error in " + StringToWString(name) + L"\r\n";
    auto fail = [&](const wchar_t* reason)
    {
        mInitialized = false;
        return PrintError(header + reason);
    };

    ByteCursor in(data, size);
    uint32_t signature = 0;
    if (!in.U32(&signature) || signature != FontBinaryFormat::kSignature)
        return fail(L"Bad Signature");

    uint32_t mapCount = 0;
    if (!in.I32(&mDefaultPointSize) || !in.U32(&mapCount))
        return fail(L"File Ends Early");
    // Tested before the table is allocated, and by division so that a huge count cannot overflow a
    // product: with 100 bytes left, at most 25 mappings pass.
    if (mapCount > in.Left() / FontBinaryFormat::kCharMappingSize)
        return fail(L"Character Map Larger Than File");
    mCharMap.assign(mapCount, CharMapping());
    for (CharMapping& entry : mCharMap)
        if (!in.U16(&entry.mFrom) || !in.U16(&entry.mTo))
            return fail(L"File Ends Early");

    // A negative count runs no loop, and the closing signature must then follow at once.
    int16_t layerCount = 0;
    if (!in.I16(&layerCount))
        return fail(L"File Ends Early");
    FontImageLoader* loader = GetFontImageLoader();
    for (int i = 0; i < layerCount; ++i)
    {
        FontLayer layer(this);
        std::string layerName;
        if (!in.String(&layerName) || !in.StringVector(&layer.mRequiredTags) ||
            !in.StringVector(&layer.mExcludedTags))
            return fail(L"File Ends Early");

        uint16_t charCount = 0;
        if (!in.U16(&charCount))
            return fail(L"File Ends Early");
        if (charCount > in.Left() / FontBinaryFormat::kCharDataSize)
            return fail(L"Character Table Larger Than File");
        layer.mCharData.assign(charCount, CharData());
        for (CharData& record : layer.mCharData)
            if (!ReadCharData(in, &record))
                return fail(L"File Ends Early");

        uint16_t kernCount = 0;
        if (!in.U16(&kernCount))
            return fail(L"File Ends Early");
        if (kernCount > in.Left() / FontBinaryFormat::kKernPairSize)
            return fail(L"Kerning Table Larger Than File");
        layer.mKerningData.assign(kernCount, KernPair());
        for (KernPair& pair : layer.mKerningData)
            if (!in.U32(&pair.mKey) || !in.I16(&pair.mOffset) || !in.Skip(2))
                return fail(L"File Ends Early");

        std::string imageName;
        if (!in.Color4(&layer.mColorMult) || !in.Color4(&layer.mColorAdd) || !in.String(&imageName) ||
            !ReadLayerMetrics(in, &layer))
            return fail(L"File Ends Early");

        // A missing image leaves the layer without glyphs to draw; it does not fail the font.
        // A layer without an image (as a legacy font's) names none.
        if (!imageName.empty())
        {
            // The folder brings its own trailing slash, so the parts join directly: "res/" and
            // "a.png" give "res/a.png". EncodeFontBinary takes the same folder off again. Without
            // a loader the name stays as stored and the layer has no image.
            layer.mImageFileName = (loader ? loader->GetResourceDir() : std::string()) + imageName;
            if (loader)
                layer.mImage = loader->GetSharedImage(layer.mImageFileName);
        }
        // AddLayer stores a copy, so it comes last, when the fields are complete; a layer cut
        // short is not added.
        AddLayer(layer, layerName);
    }

    if (!in.U32(&signature) || signature != FontBinaryFormat::kSignature)
        return fail(L"Bad Closing Signature");
    mInitialized = true;
    return true;
}

// A null image becomes an empty reference of height 0, and that height then goes into the layer's
// default height and each glyph rectangle.
bool FontData::LoadLegacy(Image* image, const std::string& descPath)
{
    return LoadLegacy(image != nullptr ? FontImageRef(image, image->mWidth, image->mHeight) : FontImageRef(),
                      descPath);
}

// The text holds the space width and the ascent, then each character with its width in strip
// order. With "4 10 A 7 B 6" the space is 4 wide, the ascent is 10, A covers x 0 to 6 and B starts
// at x 7.
bool FontData::LoadLegacy(const FontImageRef& image, const std::string& descPath)
{
    if (mInitialized)
        return false;
    FontLayer* layer = AddLayer(FontLayer(this), "MAIN");
    layer->mImage = image;
    layer->mDefaultHeight = image.GetHeight();
    layer->mAscent = image.GetHeight();

    std::string text;
    bool tooLarge = false;
    if (!ReadWholeFile(descPath, FontBinaryFormat::kMaxFileSize, &text, &tooLarge))
        return false;
    mSourceFile = descPath;
    std::wstring header = L"Font File Error in " + StringToWString(descPath) + L"\r\n";

    size_t pos = 0;
    int spaceWidth = 0;
    int ascent = 0;
    if (!ReadInt(text, &pos, &spaceWidth) || !ReadInt(text, &pos, &ascent))
        return PrintError(header + L"Missing Space Width or Ascent");
    layer->mAscent = ascent;

    std::vector<CharData> table;
    CharData space;
    // White space is skipped between records, so the space cannot be listed like other characters;
    // its width is the first number in the text.
    space.mChar = ' ';
    space.mWidth = spaceWidth;
    table.push_back(space);

    long long penX = 0;
    while (SkipSpace(text, &pos))
    {
        CharData record;
        // One byte is the character whatever it is, so a digit here is a glyph and not a width: "5
        // 8" is the character 5 with width 8.
        record.mChar = static_cast<unsigned char>(text[pos++]);
        int width = 0;
        // Without a number nothing is consumed and the width stays 0: in "A B 9" A gets 0 and B
        // gets 9.
        ReadInt(text, &pos, &width);
        // penX is wider than int so that the sum can pass the int range and be caught here, before
        // the cast below. The table, space included, stops at 65535 records, the most that the
        // binary format's 16-bit count can hold.
        if (penX > INT_MAX || penX < INT_MIN || table.size() >= 0xFFFF)
            return PrintError(header + L"Strip Too Wide");
        record.mImageRect = TRect<int>(int(penX), 0, width, image.GetHeight());
        record.mWidth = width;
        table.push_back(record);
        penX += width;
    }
    std::stable_sort(table.begin(), table.end(), CompareCharData);
    layer->mCharData = std::move(table);

    std::vector<CharMapping> map;
    // Lets a strip with one case serve both: when it has 'a' (97) but no 'A' (65), 65 is mapped to
    // 97, and the second loop does the reverse. A letter present in both cases, or in neither,
    // gets no mapping.
    for (wchar_t upper = L'A'; upper <= L'Z'; ++upper)
        if (!layer->GetCharData(upper) && layer->GetCharData(upper + 32))
            map.push_back(CharMapping{uint16_t(upper), uint16_t(upper + 32)});
    for (wchar_t lower = L'a'; lower <= L'z'; ++lower)
        if (!layer->GetCharData(lower) && layer->GetCharData(lower - 32))
            map.push_back(CharMapping{uint16_t(lower), uint16_t(lower - 32)});
    std::sort(map.begin(), map.end(), CompareCharMap);
    mCharMap = std::move(map);

    mInitialized = true;
    return true;
}

} // namespace Vask
