/*
 * Tests the font description model and its two file forms: the binary format, read and written,
 * and the older text description of an image strip. The binary tests either build a FontData by
 * hand, encode it and load it back, or put together raw little-endian bytes to reach input the
 * writer would not produce. A FontData accepts one successful load and refuses a second, so the
 * tests use a new object for each attempt. Images come from a fake loader or from plain objects,
 * so no real picture is decoded.
 */
#include "framework/graphics/FontData.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontBinaryWriter.h"
#include "framework/graphics/Image.h"

#include "support/FontTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::FakeFontImageLoader;
using VaskTest::TempDir;

namespace
{

// Keeps the order of the table, so comparing the result checks sorting as well as content.
std::vector<wchar_t> Codes(const FontLayer& layer)
{
    std::vector<wchar_t> codes;
    for (const CharData& record : layer.mCharData)
        codes.push_back(record.mChar);
    return codes;
}

// Binary mode keeps newline bytes as given. The stream closes when the function returns, so the
// data is on disk before a test loads it.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Little-endian bytes of a hand-made binary font file.
struct Bytes
{
    std::string mData;
    // Keeps the low 8 bits and returns the object itself, which lets fields be chained in file
    // order.
    Bytes& U8(unsigned value)
    {
        mData.push_back(char(value & 0xFF));
        return *this;
    }
    // The low byte goes first, and U32 does the same with its halves: 0xFF0000BB becomes BB 00 00
    // FF.
    Bytes& U16(unsigned value) { return U8(value).U8(value >> 8); }
    Bytes& U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    // Strings carry a 16-bit byte count and no terminator. The count would wrap for text over
    // 65535 bytes, so tests must stay below that.
    Bytes& Str(const std::string& text)
    {
        U16(unsigned(text.size()));
        mData += text;
        return *this;
    }
};

// The start of a file: opening signature, point size, an empty character map and the layer count,
// 14 bytes in all. Layers and the closing signature are added by the caller. The chain ends in a
// reference to a temporary, which is copied into the return value before it dies.
Bytes Header(int pointSize, unsigned layerCount)
{
    return Bytes().U32(0xFF0000BB).U32(uint32_t(pointSize)).U32(0).U16(layerCount);
}

// One layer record with the given name and image name, no tags and no tables.
Bytes& EmptyLayer(Bytes& bytes, const std::string& name, const std::string& image)
{
    // The four zero counts are the required tags, excluded tags, characters and kerning pairs.
    bytes.Str(name).U16(0).U16(0).U16(0).U16(0);
    for (int i = 0; i < 8; ++i)
        bytes.U32(255);
    bytes.Str(image);
    // Distinct values from 0 to 12 rather than a constant, so neighbouring fields are not all
    // alike.
    for (int i = 0; i < 13; ++i)
        bytes.U32(uint32_t(i));
    // The flag byte and the -1 come back as mUseAlphaCorrection and mMaxCharHeight in
    // StringsAndLayerCounts. As a uint32_t the -1 is FF FF FF FF, which reads back as -1 when
    // signed.
    bytes.U8(1).U32(uint32_t(-1)).U32(0);
    return bytes;
}

// A font built by hand with every field set away from its default.
void FillSample(FontData& data, const FakeFontImageLoader& loader)
{
    // Values differ from the defaults so that a field skipped by the writer or the reader shows up
    // in the comparison. A value left at its default would match even if it were never stored.
    data.mDefaultPointSize = 18;
    data.mCharMap = {{'a', 'A'}, {0x2019, '\''}};
    FontLayer layer(&data);
    layer.mRequiredTags = {"BIG"};
    layer.mExcludedTags = {"NOFILL", "PLAIN"};
    // The character table has to exist before the lines below, because GetCharData finds records
    // and does not create them; on an empty layer it returns null.
    layer.SetLayerCharacterMap({L"A", L"V", L"\x2019"});
    layer.GetCharData(L'A')->mImageRect = TRect<int>(1, 2, 10, 12);
    layer.GetCharData(L'A')->mOffset = TPoint<int>(-1, 3);
    layer.GetCharData(L'A')->mWidth = 9;
    layer.GetCharData(L'V')->mOrder = -2;
    // Pairs are listed in ascending key order, which the kerning lookup relies on. The 0xFFFF pair
    // has the larger key and so comes last.
    layer.mKerningData = {{KernPair::MakeKey('A', 'V'), -3}, {KernPair::MakeKey(0xFFFF, 'A'), 7}};
    layer.mColorMult = Color(10, 20, 30, 40);
    layer.mColorAdd = Color(1, 2, 3, 4);
    // The path starts with the resource folder, so the writer can store the rest as a relative
    // name.
    layer.mImageFileName = loader.mResourceDir + "fonts/sheet.png";
    layer.mDrawMode = 1;
    layer.mOffset = TPoint<int>(2, -2);
    layer.mSpacing = 1;
    layer.mMinPointSize = 10;
    layer.mMaxPointSize = 30;
    layer.mPointSize = 18;
    layer.mAscent = 14;
    layer.mAscentPadding = 2;
    layer.mHeight = 20;
    layer.mDefaultHeight = 17;
    layer.mLineSpacingOffset = -1;
    layer.mBaseOrder = -1;
    layer.mUseAlphaCorrection = false;
    layer.mMaxCharHeight = 12;
    layer.mMaxCharOffsetY = 3;
    data.AddLayer(layer, "SHADOW");
    // The second layer stays at its defaults and covers the other extreme, with empty tags and
    // tables.
    data.AddLayer(FontLayer(&data), "FILL");
    // No load has run on this object, so the flag that a successful load sets is set by hand.
    data.mInitialized = true;
}

} // namespace

TEST(FontLayerTest, CharacterMapAddsOneSpaceAndSortsOnce)
{
    FontLayer layer(nullptr);
    layer.SetLayerCharacterMap({L"a", L"b"});
    EXPECT_EQ(Codes(layer), (std::vector<wchar_t>{L' ', L'a', L'b'}));

    FontLayer withSpace(nullptr);
    // A space that is already in the list is not added a second time.
    withSpace.SetLayerCharacterMap({L"b", L" ", L"a"});
    EXPECT_EQ(Codes(withSpace), (std::vector<wchar_t>{L' ', L'a', L'b'}));

    // The table is built once: a second call on a filled layer changes nothing.
    withSpace.SetLayerCharacterMap({L"x", L"y"});
    EXPECT_EQ(Codes(withSpace), (std::vector<wchar_t>{L' ', L'a', L'b'}));
}

TEST(FontLayerTest, LookupsUseTheLow16BitsAndOrderedKeys)
{
    FontLayer layer(nullptr);
    EXPECT_EQ(layer.GetCharData(L'a'), nullptr);
    layer.SetLayerCharacterMap({L"a", L"\xFFFF"});
    // Only the low 16 bits count: 0x10061 & 0xFFFF is 0x61, the letter a.
    ASSERT_NE(layer.GetCharData(wchar_t(0x10061)), nullptr);
    EXPECT_EQ(layer.GetCharData(wchar_t(0x10061))->mChar, L'a');
    EXPECT_EQ(layer.GetCharData(L'b'), nullptr);

    // Keys from 0x80000000 up sort after smaller ones.
    layer.mKerningData = {{KernPair::MakeKey(L'A', L'V'), -2},
                          {KernPair::MakeKey(L'T', L'o'), -1},
                          {KernPair::MakeKey(0xFFFF, L'A'), 5}};
    // Starts in the order 2, 0, 1 and has to sort back to 0, 1, 2. A comparison on signed keys
    // would put the 0xFFFF pair first, since its top bit is set.
    std::vector<KernPair> shuffled = {layer.mKerningData[2], layer.mKerningData[0], layer.mKerningData[1]};
    std::sort(shuffled.begin(), shuffled.end(), CompareKerningPairs);
    for (size_t i = 0; i < shuffled.size(); ++i)
        EXPECT_EQ(shuffled[i].mKey, layer.mKerningData[i].mKey);

    // The lookup takes the current character first and the one before it second, the reverse of
    // MakeKey. The pair made from A then V is found by asking for V after A, and not the other way
    // round.
    ASSERT_NE(layer.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'V', L'A')->mOffset, -2);
    EXPECT_EQ(layer.LookupKerningInfo(L'A', L'V'), nullptr);
    ASSERT_NE(layer.LookupKerningInfo(L'A', wchar_t(0xFFFF)), nullptr);
    EXPECT_EQ(layer.LookupKerningInfo(L'A', wchar_t(0xFFFF))->mOffset, 5);
}

TEST(FontLayerTest, CopyOwnsItsTablesAndSharesTheImage)
{
    FakeFontImageLoader loader;
    // Held by pointer so that it can be destroyed while the copy lives on.
    auto source = std::make_unique<FontLayer>(nullptr);
    source->SetLayerCharacterMap({L"a"});
    source->mKerningData = {{KernPair::MakeKey('a', 'a'), 1}};
    source->mImage = loader.GetSharedImage("sheet.png");
    FontLayer copy(*source);
    // Changing the source after copying and then destroying it shows that the copy has tables of
    // its own: its width stays 0 and its records stay valid.
    source->GetCharData(L'a')->mWidth = 9;
    source.reset();

    ASSERT_NE(copy.GetCharData(L'a'), nullptr);
    EXPECT_EQ(copy.GetCharData(L'a')->mWidth, 0);
    EXPECT_EQ(copy.mKerningData.size(), 1u);
    EXPECT_TRUE(copy.mImage.HasImage());
    EXPECT_EQ(copy.mImage.UseCount(), 2); // the copy and the loader's table
}

TEST(FontDataTest, LastDeRefDeletesTheDescription)
{
    // Static, because a local struct cannot use ordinary local variables of the function around
    // it.
    static int destroyed = 0;
    struct Counted : FontData
    {
        ~Counted() override { ++destroyed; }
    };
    // Allocated with new and not freed here: the DeRef that brings the count to zero deletes the
    // object, so data must not be touched after the last call.
    auto* data = new Counted;
    data->Ref();
    data->Ref();
    data->DeRef();
    EXPECT_EQ(destroyed, 0);
    data->DeRef();
    EXPECT_EQ(destroyed, 1);
}

TEST(FontTest, BaseMetrics)
{
    Font font;
    EXPECT_EQ(font.GetDescent(), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    // -1 marks a maximum character height that was never set, while the other metrics start at 0.
    EXPECT_EQ(font.GetMaxCharHeight(), -1);
    EXPECT_EQ(font.GetCenteredHeight(), 0);
    EXPECT_EQ(font.GetDecorationOffset(), 0);
    EXPECT_EQ(font.StringWidth(L"abc"), 0);
    EXPECT_EQ(font.CharWidthKern(L'b', L'a'), 0);

    font.mAscent = 20;
    font.mHeight = 26;
    font.mLineSpacingOffset = 3;
    font.mMaxCharHeight = 21;
    font.mMaxCharOffsetY = 4;
    // The descent is height less ascent, 26 - 20 = 6, and the line spacing adds its offset to the
    // height, 26 + 3 = 29.
    EXPECT_EQ(font.GetDescent(), 6);
    EXPECT_EQ(font.GetLineSpacing(), 29);
    EXPECT_EQ(font.GetCenteredHeight(), 8);
    EXPECT_EQ(font.GetDecorationOffset(), 11 - 8);
    // An offset of 25, larger than the character height of 21, raises the centred height from 8 to
    // 10 instead of pushing it below zero.
    font.mMaxCharOffsetY = 25;
    EXPECT_EQ(font.GetCenteredHeight(), 10);

    // The width operations reach the most derived StringWidth.
    struct Fixed : Font
    {
        // Seven for each character. The base class measures text as 0, so a result of 7 can only
        // have come through this override.
        int StringWidth(const std::wstring& text) override { return int(text.size()) * 7; }
    } fixed;
    EXPECT_EQ(fixed.CharWidth(L'x'), 7);
    EXPECT_EQ(fixed.CharWidthKern(L'x', L'y'), 7);
}

class FontBinaryTest : public ::testing::Test
{
  protected:
    // The trailing slash is needed because file names are appended to this folder directly.
    void SetUp() override { mLoader.mResourceDir = mDir.Path() + "/"; }

    // Loads from memory under the name t.dat, which appears in the error texts that
    // BadFilesFailWithAReason compares.
    bool LoadBytes(FontData& data, const std::string& bytes)
    {
        return data.LoadBinary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "t.dat");
    }

    TempDir mDir;
    FakeFontImageLoader mLoader;
};

TEST_F(FontBinaryTest, WrittenFontLoadsToTheSameModel)
{
    FontData source;
    FillSample(source, mLoader);
    // Loading fetches the layer's image, so the source layer is given the same one before the two
    // fonts are compared.
    source.mFontLayerList.front().mImage = mLoader.GetSharedImage(mDir / "fonts/sheet.png");
    std::string path = mDir / "sample.dat";
    std::string error;
    ASSERT_TRUE(SaveFontBinary(source, path, mLoader.mResourceDir, &error)) << error;

    FontData loaded;
    ASSERT_TRUE(loaded.LoadBinary(path));
    VaskTest::ExpectSameFont(source, loaded);
    EXPECT_EQ(mLoader.mRequests.back(), mDir / "fonts/sheet.png");

    // The searches below pass explicit lengths because the patterns contain zero bytes: 2 + 15 for
    // the counted image name, and 2 + 4 + 4 for FILL with its two counts. The literals are split
    // after the count because f and F are hex digits and would be read as part of the escape.
    std::string bytes;
    ASSERT_TRUE(EncodeFontBinary(source, mLoader.mResourceDir, &bytes));
    // The image is named relative to the resource folder.
    EXPECT_NE(bytes.find("\x0f\x00"
                         "fonts/sheet.png",
                         0, 17),
              std::string::npos);
    // A layer with no tags writes two zero counts after its name.
    EXPECT_NE(bytes.find(std::string("\x04\x00"
                                     "FILL\x00\x00\x00\x00",
                                     10)),
              std::string::npos);
}

TEST_F(FontBinaryTest, EmptyFontAndEveryTruncation)
{
    // The smallest valid file: the 14 header bytes and the closing signature, 18 bytes.
    std::string minimal = Header(16, 0).U32(0xFF0000BB).mData;
    FontData empty;
    ASSERT_TRUE(LoadBytes(empty, minimal));
    EXPECT_TRUE(empty.mInitialized);
    EXPECT_EQ(empty.mDefaultPointSize, 16);
    EXPECT_TRUE(empty.mFontLayerList.empty());

    FontData sample;
    FillSample(sample, mLoader);
    std::string full;
    ASSERT_TRUE(EncodeFontBinary(sample, mLoader.mResourceDir, &full));
    // Every shorter prefix has to fail, down to the one missing only the last byte of the closing
    // signature. Each length gets a new FontData, so one attempt cannot influence the next.
    for (size_t length = 0; length < full.size(); ++length)
    {
        FontData data;
        EXPECT_FALSE(LoadBytes(data, full.substr(0, length))) << length;
        EXPECT_FALSE(data.mInitialized);
    }
    FontData whole;
    // Loading the full bytes shows that the failures above came from the cutting and not from the
    // sample.
    EXPECT_TRUE(LoadBytes(whole, full));
}

TEST_F(FontBinaryTest, BadFilesFailWithAReason)
{
    struct Case
    {
        const char* mName;
        std::string mBytes;
        const wchar_t* mReason;
    };
    // These inputs state a count and then stop, so the reader has to check counts against the
    // bytes that are left. Here 0x40000000 map entries are claimed and none follow.
    Bytes hugeMap = Bytes().U32(0xFF0000BB).U32(16).U32(0x40000000);
    Bytes hugeChars = Header(16, 1).Str("MAIN").U16(0).U16(0).U16(0xFFFF);
    Bytes hugeKerning = Header(16, 1).Str("MAIN").U16(0).U16(0).U16(0).U16(0xFFFF);
    // Claims 65535 tags but holds one, so the first is read and the next runs off the end.
    Bytes hugeTags = Header(16, 1).Str("MAIN").U16(0xFFFF).Str("A");
    Bytes longName = Header(16, 1).Str(std::string(300, 'N'));
    // The wrong opening signature has the right bytes in reverse order, and the wrong closing one
    // differs in a single bit. The last case drops one byte, leaving 299 of the 300 that the
    // name's count promises.
    const Case cases[] = {
        {"wrong signature", Bytes().U32(0xBB0000FF).U32(16).U32(0).U16(0).U32(0xFF0000BB).mData,
         L"Bad Signature"},
        {"wrong closing signature", Header(16, 0).U32(0xFF0000BA).mData, L"Bad Closing Signature"},
        {"map larger than file", hugeMap.mData, L"Character Map Larger Than File"},
        {"characters larger than file", hugeChars.mData, L"Character Table Larger Than File"},
        {"kerning larger than file", hugeKerning.mData, L"Kerning Table Larger Than File"},
        {"tag count larger than file", hugeTags.mData, L"File Ends Early"},
        {"name longer than file", longName.mData.substr(0, longName.mData.size() - 1), L"File Ends Early"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        FontData data;
        EXPECT_FALSE(LoadBytes(data, c.mBytes));
        EXPECT_FALSE(data.mInitialized);
        // One failure logs exactly one entry, which names the source and, on the next line, the
        // reason.
        ASSERT_EQ(data.mErrorLog.size(), 1u);
        EXPECT_EQ(data.mErrorLog[0], std::wstring(L"Font File Error in t.dat\r\n") + c.mReason);
    }

    FontData missing;
    EXPECT_FALSE(missing.LoadBinary(mDir / "none.dat"));
    EXPECT_FALSE(missing.mInitialized);
}

TEST_F(FontBinaryTest, StringsAndLayerCounts)
{
    // A name longer than 255 bytes is read whole; a zero byte ends it; a negative layer count
    // reads no layers.
    std::string longName(300, 'L');
    Bytes two = Header(12, 2);
    EmptyLayer(two, longName, "");
    // The length 5 keeps the zero byte inside the string. All 5 bytes must be consumed for the
    // following fields to line up, though the name ends up as AB.
    EmptyLayer(two, std::string("AB\0CD", 5), "img.png");
    two.U32(0xFF0000BB);
    FontData data;
    ASSERT_TRUE(LoadBytes(data, two.mData));
    ASSERT_EQ(data.mFontLayerList.size(), 2u);
    EXPECT_EQ(data.mFontLayerList.front().mLayerName, longName);
    EXPECT_EQ(data.mFontLayerList.back().mLayerName, "AB");
    EXPECT_NE(data.GetLayer("AB"), nullptr);
    // The file holds the relative name; loading puts the resource folder in front of it.
    EXPECT_EQ(data.mFontLayerList.back().mImageFileName, mLoader.mResourceDir + "img.png");
    EXPECT_TRUE(data.mFontLayerList.back().mImage.HasImage());
    // An empty image name loads nothing.
    EXPECT_FALSE(data.mFontLayerList.front().mImage.HasImage());
    EXPECT_EQ(data.mFontLayerList.front().mMaxCharHeight, -1);
    EXPECT_TRUE(data.mFontLayerList.front().mUseAlphaCorrection);

    FontData none;
    // 0x8000 as a signed 16-bit number is -32768, so the closing signature is expected straight
    // after the header.
    ASSERT_TRUE(LoadBytes(none, Header(12, 0x8000).U32(0xFF0000BB).mData));
    EXPECT_TRUE(none.mFontLayerList.empty());

    // An image that fails to load leaves the layer without one; the font still loads.
    mLoader.mMissing.insert(mLoader.mResourceDir + "img.png");
    Bytes one = Header(12, 1);
    EmptyLayer(one, "MAIN", "img.png").U32(0xFF0000BB);
    FontData noImage;
    ASSERT_TRUE(LoadBytes(noImage, one.mData));
    EXPECT_FALSE(noImage.mFontLayerList.front().mImage.HasImage());

    FontData twice;
    ASSERT_TRUE(LoadBytes(twice, one.mData));
    // A second load into the same object is refused, and the layer from the first one stays as it
    // was.
    EXPECT_FALSE(LoadBytes(twice, one.mData));
    EXPECT_EQ(twice.mFontLayerList.size(), 1u);
}

TEST_F(FontBinaryTest, WriterRefusesWhatTheFormatCannotHold)
{
    FontData data;
    FontLayer layer(&data);
    // One pair more than the largest 16-bit count, 65535; written anyway, the count would wrap to
    // 0.
    layer.mKerningData.resize(65536);
    data.AddLayer(layer, "MAIN");
    std::string bytes;
    std::string error;
    EXPECT_FALSE(EncodeFontBinary(data, "", &bytes, &error));
    EXPECT_NE(error.find("65535"), std::string::npos);
    EXPECT_FALSE(SaveFontBinary(data, mDir / "big.dat", "", &error));
    // The refusal comes before the output is opened, so no empty or half-written font is left on
    // disk.
    EXPECT_FALSE(std::ifstream(mDir / "big.dat").good());
}

class FontLegacyTest : public ::testing::Test
{
  protected:
    TempDir mDir;
    // Has a size of 15 by 24 but no image behind it. The 15 matches the glyph widths 7 and 8 used
    // in StripDescriptionBuildsOneLayer.
    FontImageRef mStrip{nullptr, 15, 24};
};

// A plain image is borrowed: the layer draws from it and takes its size.
TEST_F(FontLegacyTest, PlainImageIsBorrowed)
{
    std::string path = mDir / "strip.txt";
    // The text starts with the width of the space and the ascent, followed by pairs of a character
    // and its width.
    WriteFile(path, "5 20\na 7\n");
    Image sheet;
    // Declared before data, so it is destroyed after it. A borrowed image has to outlive the font
    // that points at it.
    Image strip(&sheet, 0, 0, 15, 24);
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(&strip, path));
    FontLayer& layer = *data.GetLayer("MAIN");
    EXPECT_EQ(layer.mImage.GetImage(), &strip);
    // A use count of 0 tells a borrowed image from a shared one: the layer does not keep it alive.
    EXPECT_EQ(layer.mImage.UseCount(), 0);
    EXPECT_EQ(layer.mDefaultHeight, 24);
    EXPECT_EQ(layer.GetCharData(L'a')->mWidth, 7);
}

TEST_F(FontLegacyTest, StripDescriptionBuildsOneLayer)
{
    std::string path = mDir / "strip.txt";
    // A tab separates a character from its width as well as a space does.
    WriteFile(path, "5 20\na 7\nb\t8\n");
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(mStrip, path));
    EXPECT_TRUE(data.mInitialized);
    EXPECT_EQ(data.mSourceFile, path);
    ASSERT_EQ(data.mFontLayerList.size(), 1u);
    FontLayer& layer = *data.GetLayer("MAIN");
    EXPECT_EQ(layer.mAscent, 20);
    EXPECT_EQ(layer.mDefaultHeight, 24);
    EXPECT_EQ(Codes(layer), (std::vector<wchar_t>{L' ', L'a', L'b'}));
    EXPECT_EQ(layer.GetCharData(L' ')->mWidth, 5);
    // The space advances by 5 but has no area in the strip, so the first glyph still starts at x =
    // 0.
    EXPECT_EQ(layer.GetCharData(L' ')->mImageRect.mWidth, 0);
    const CharData* b = layer.GetCharData(L'b');
    EXPECT_EQ(layer.GetCharData(L'a')->mImageRect.mX, 0);
    EXPECT_EQ(layer.GetCharData(L'a')->mWidth, 7);
    // Glyphs lie side by side: a covers x 0 to 6, so b starts at 7 and its 8 columns end at the
    // strip's width of 15.
    EXPECT_EQ(b->mImageRect.mX, 7);
    EXPECT_EQ(b->mImageRect.mWidth, 8);
    EXPECT_EQ(b->mImageRect.mHeight, 24);
    // Only lower-case letters are described, so A and B are mapped to them.
    ASSERT_EQ(data.mCharMap.size(), 2u);
    EXPECT_EQ(data.mCharMap[0].mFrom, L'A');
    EXPECT_EQ(data.mCharMap[0].mTo, L'a');
    EXPECT_EQ(data.mCharMap[1].mFrom, L'B');
    EXPECT_EQ(layer.mDrawMode, -1);
    EXPECT_EQ(layer.mMaxPointSize, -1);

    FontData again;
    ASSERT_TRUE(again.LoadLegacy(mStrip, path));
    EXPECT_FALSE(again.LoadLegacy(mStrip, path));
}

TEST_F(FontLegacyTest, BothCasesPresentAddNoMapEntry)
{
    std::string path = mDir / "cases.txt";
    // Line breaks are not required, and the last character may come without a width.
    WriteFile(path, "4 18 A 9 a 7 Q 3 z");
    FontData data;
    ASSERT_TRUE(data.LoadLegacy(mStrip, path));
    // z has no width: 0. Z is drawn as z and q as Q; A and a both exist and need no entry.
    EXPECT_EQ(data.GetLayer("MAIN")->GetCharData(L'z')->mWidth, 0);
    ASSERT_EQ(data.mCharMap.size(), 2u);
    // Entries are ordered by the character mapped from: Z is 0x5A and comes before q at 0x71.
    EXPECT_EQ(data.mCharMap[0].mFrom, L'Z');
    EXPECT_EQ(data.mCharMap[0].mTo, L'z');
    EXPECT_EQ(data.mCharMap[1].mFrom, L'q');
    EXPECT_EQ(data.mCharMap[1].mTo, L'Q');
}

TEST_F(FontLegacyTest, UnreadableDescriptions)
{
    FontData missing;
    EXPECT_FALSE(missing.LoadLegacy(mStrip, mDir / "none.txt"));
    EXPECT_FALSE(missing.mInitialized);
    // The MAIN layer is there even after a failed load, so its presence does not show success;
    // mInitialized does.
    EXPECT_NE(missing.GetLayer("MAIN"), nullptr);

    std::string path = mDir / "short.txt";
    // Holds the width of the space but no ascent, so the header is incomplete.
    WriteFile(path, "5");
    FontData noAscent;
    EXPECT_FALSE(noAscent.LoadLegacy(mStrip, path));
    EXPECT_FALSE(noAscent.mInitialized);
}

// The fuzz seed was assembled field by field from the format's tables, apart from the writer:
// reading it and writing the result back must give the same bytes.
TEST_F(FontBinaryTest, IndependentlyAssembledFileReadsAndWritesBackByteForByte)
{
    std::ifstream in(std::string(VASK_SOURCE_DIR) + "/fuzz/corpus/fontbinary/two_layers.dat",
                     std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. Stream-buffer
    // iterators copy the bytes raw, without skipping white space.
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops the test with a clear failure if the seed is not found, since a missing file reads as
    // empty.
    ASSERT_FALSE(file.empty());
    // Replaces the temporary folder set by the fixture. The same prefix is passed to
    // EncodeFontBinary below, which takes it off again; with another one the image name would not
    // return to its stored form.
    mLoader.mResourceDir = "res/";
    FontData data;
    ASSERT_TRUE(LoadBytes(data, file));
    EXPECT_EQ(data.mDefaultPointSize, 16);
    ASSERT_EQ(data.mCharMap.size(), 2u);
    EXPECT_EQ(data.mCharMap[1].mFrom, L'a');
    EXPECT_EQ(data.mCharMap[1].mTo, L'A');
    ASSERT_EQ(data.mFontLayerList.size(), 2u);
    FontLayer& shadow = *data.GetLayer("SHADOW");
    EXPECT_EQ(shadow.mExcludedTags, std::vector<std::string>{"NOSHADOW"});
    EXPECT_EQ(shadow.mBaseOrder, -1);
    EXPECT_EQ(data.GetLayer("FILL")->mBaseOrder, 0);
    EXPECT_EQ(shadow.mImageFileName, "res/glyphs.png");
    const CharData* a = shadow.GetCharData(L'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mImageRect.mX, 8);
    EXPECT_EQ(a->mImageRect.mHeight, 16);
    EXPECT_EQ(a->mWidth, 8);
    // These values are checked one by one because the byte comparison alone would miss two fields
    // swapped in both reader and writer.
    ASSERT_NE(shadow.LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(shadow.LookupKerningInfo(L'V', L'A')->mOffset, -2);
    EXPECT_EQ(shadow.mOffset.mX, 1);
    EXPECT_EQ(shadow.mSpacing, 1);
    EXPECT_EQ(shadow.mMaxPointSize, -1);
    EXPECT_EQ(shadow.mAscent, 13);
    EXPECT_EQ(shadow.mDefaultHeight, 16);
    EXPECT_EQ(shadow.mMaxCharHeight, 16);

    std::string written;
    ASSERT_TRUE(EncodeFontBinary(data, "res/", &written));
    EXPECT_EQ(written, file);
}
