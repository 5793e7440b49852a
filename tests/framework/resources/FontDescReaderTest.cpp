/*
 * Runs font descriptions, written as text commands, through FontDescReader and checks the FontData
 * they fill or the error log they leave. The fixture writes each text into a temporary folder and
 * loads it into mData, while a fake image loader answers for the glyph sheets and records what was
 * asked for. GeneratedFontText builds one large two-layer font that is checked in detail and then
 * saved and reloaded in binary form; the other tests use a few commands each. Commands run in the
 * order written, so defines, images and copied layers must come before whatever depends on them.
 */
#include "framework/resources/FontDescReader.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/FontBinaryWriter.h"
#include "framework/graphics/FontData.h"
#include "framework/resources/DataElement.h"

#include "TempFiles.h"
#include "support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::FakeFontImageLoader;

namespace
{

// The glyph sheet of the generated font: rows of 16 characters, each 16 pixels high with
// rows 20 pixels apart; character c is 6 + c % 5 pixels wide.
int GlyphWidth(int c)
{
    // Widths run from 6 to 10 and neighbouring characters always differ, so a table shifted by one
    // character is noticed. 'S' (83) gives 6 + 3 = 9.
    return 6 + c % 5;
}

std::string Quoted(int c)
{
    // Inside single quotes the quote and the backslash need a backslash of their own: 39 becomes
    // '\'' and 92 becomes '\\'.
    if (c == '\'' || c == '\\')
        return std::string("'\\") + char(c) + "'";
    return std::string("'") + char(c) + "'";
}

// A two-layer description of ASCII 32 to 126: a shadow drawn at order -1 below a fill at 0.
std::string GeneratedFontText()
{
    // HalfAlpha and Descenders are defined before the commands that use them, since a name in a
    // list that has no define yet cannot be resolved.
    std::string text = "# Generated test font\n"
                       "SetDefaultPointSize 16;\n"
                       "Define HalfAlpha 0.5;\n"
                       "Define Descenders ('g', 'j', 'p', 'q', 'y');\n"
                       "SetCharMap ('`') ('\\'');\n"
                       "CreateLayer Shadow;\n"
                       "LayerSetImage Shadow 'glyphs.png';\n"
                       "LayerExcludeTags Shadow ('NoShadow');\n";

    std::string chars;
    std::string widths;
    // Both lists grow in the same loop, so they have the same 95 entries in the same order;
    // characters and widths are matched by position.
    for (int c = 32; c <= 126; ++c)
    {
        chars += (c > 32 ? ", " : "") + Quoted(c);
        widths += (c > 32 ? ", " : "") + std::to_string(GlyphWidth(c));
    }
    // The line break inside the command is deliberate input: a command runs on until its
    // semicolon.
    text += "LayerSetCharWidths Shadow (" + chars + ")\n    (" + widths + ");\n";
    // Five offsets for the five characters in Descenders. They come before the image maps so that
    // the default height counts them.
    text += "LayerSetCharOffsets Shadow Descenders ((0, 3), (0, 3), (0, 3), (0, 3), (0, 3));\n";
    // Rows 0 to 5: row 5 starts at 5 * 16 + 32 = 112, and row 6 would start at 128, past the last
    // character. Row 5 ends at 126, so it has 15 characters instead of 16.
    for (int row = 0; row * 16 + 32 <= 126; ++row)
    {
        std::string rowChars;
        std::string rowWidths;
        for (int c = 32 + row * 16; c < 48 + row * 16 && c <= 126; ++c)
        {
            rowChars += (rowChars.empty() ? "" : ", ") + Quoted(c);
            rowWidths += (rowWidths.empty() ? "" : ", ") + std::to_string(GlyphWidth(c));
        }
        std::string name = "Row" + std::to_string(row);
        // The widths become rectangles laid side by side from x 0 at the row's own y. The lowest
        // row covers y 100 to 116 and so fits the 128-pixel height of the fake sheet; a rectangle
        // outside the sheet would stop the load.
        text += "CreateHorzSpanRectList " + name + " (0, " + std::to_string(row * 20) + ", 0, 16) (" +
                rowWidths + ");\n";
        // The map needs an image already set on the layer, which is why LayerSetImage stands near
        // the top of the text.
        text += "LayerSetImageMap Shadow (" + rowChars + ") " + name + ";\n";
    }
    // CreateLayerFrom comes after the Shadow commands because Fill takes over Shadow's tables as
    // they stand at that point; the lines after it replace only what differs. The last command has
    // no semicolon, so the end of the file has to finish it.
    text += "LayerSetKerningPairs Shadow ('To', 'AV', 'LT', 'Ty') (-1, -2, -3, -1);\n"
            "LayerSetCharOrders Shadow ('W', 'M') (1, 2);\n"
            "LayerSetColorMult Shadow (0, 0, 0, HalfAlpha);\n"
            "LayerSetOffset Shadow (1, 1);\n"
            "LayerSetAscent Shadow 13;\n"
            "LayerSetSpacing Shadow 1;\n"
            "LayerSetBaseOrder Shadow -1;\n"
            "CreateLayerFrom Fill Shadow;\n"
            "LayerSetImage Fill 'fill.png';\n"
            "LayerSetColorMult Fill 0xFFFFFF;\n"
            "LayerSetColorAdd Fill (0.25, 0, 0, 0);\n"
            "LayerSetOffset Fill (0, 0);\n"
            "LayerSetBaseOrder Fill 0;\n"
            "LayerSetDrawMode Fill 0;\n"
            "LayerPointRange Fill 8 -1;\n"
            "LayerSetExInfo Fill ('Source') ('generated')\n";
    return text;
}

class FontDescReaderTest : public ::testing::Test
{
  protected:
    // Writes the text as the named description and loads it into mData.
    bool LoadText(const std::string& text, const std::string& name = "font.txt")
    {
        // The path is kept because the error texts and the image names are built from it.
        mPath = mDir.Write(name, text);
        FontDescReader::Load(mData, mPath);
        // Load's own return value is not enough: it is also true when the file cannot be opened or
        // a command fails. Only mInitialized tells that the description was read to its end.
        return mData.mInitialized;
    }

    std::wstring Header() const { return L"Font Descriptor Error in " + StringToWString(mPath) + L"\r\n"; }

    // Throws when the layer is absent, so a test stops with the layer's name instead of using a
    // null pointer. Callers give the name in upper case: a layer created as Shadow is asked for as
    // "SHADOW".
    FontLayer& Layer(const char* name)
    {
        FontLayer* layer = mData.GetLayer(name);
        if (!layer)
            throw std::runtime_error(std::string("no layer ") + name);
        return *layer;
    }

    TempDir mDir;
    // Sheets are 256 pixels wide and 128 high, the bounds that image rectangles are checked
    // against. The loader is not passed to the reader, so it has to exist as long as descriptions
    // are being loaded.
    FakeFontImageLoader mLoader{256, 128};
    FontData mData;
    std::string mPath;
};

} // namespace

TEST_F(FontDescReaderTest, GeneratedFontLoadsAndItsBinaryFormLoadsTheSame)
{
    // The log is read only when it has an entry, as indexing an empty one would be undefined.
    ASSERT_TRUE(LoadText(GeneratedFontText()))
        << (mData.mErrorLog.empty() ? "" : ToString(mData.mErrorLog[0]));
    EXPECT_EQ(mData.mDefaultPointSize, 16);
    ASSERT_EQ(mData.mFontLayerList.size(), 2u);
    FontLayer& shadow = Layer("SHADOW");
    FontLayer& fill = Layer("FILL");
    // Layers are listed in the order they were created, and tags are stored in upper case.
    EXPECT_EQ(&mData.mFontLayerList.front(), &shadow);
    EXPECT_EQ(shadow.mBaseOrder, -1);
    EXPECT_EQ(fill.mBaseOrder, 0);
    EXPECT_EQ(shadow.mExcludedTags, std::vector<std::string>{"NOSHADOW"});
    // 126 - 32 + 1 = 95. The space is in the list itself, so no extra entry for it is added.
    ASSERT_EQ(shadow.mCharData.size(), 95u);
    // Each sheet is asked for once: copying Shadow does not load glyphs.png a second time.
    EXPECT_EQ(mLoader.mRequests,
              (std::vector<std::string>{mDir.Path() + "/glyphs.png", mDir.Path() + "/fill.png"}));
    EXPECT_EQ(fill.mImageFileName, mDir.Path() + "/fill.png");

    // Row 3 holds 80 to 95; 'S' (83) starts after 80, 81 and 82.
    const CharData* s = fill.GetCharData(L'S');
    ASSERT_NE(s, nullptr);
    // The widths before 'S' are 6, 7 and 8, so its rectangle starts at x 21; row 3 lies at y 3 *
    // 20 = 60.
    EXPECT_EQ(s->mImageRect.mX, GlyphWidth(80) + GlyphWidth(81) + GlyphWidth(82));
    EXPECT_EQ(s->mImageRect.mY, 60);
    EXPECT_EQ(s->mImageRect.mWidth, GlyphWidth('S'));
    EXPECT_EQ(s->mImageRect.mHeight, 16);
    EXPECT_EQ(s->mWidth, GlyphWidth('S'));
    EXPECT_EQ(fill.GetCharData(L'\'')->mWidth, GlyphWidth('\''));
    EXPECT_EQ(fill.GetCharData(L'q')->mOffset.mY, 3);
    EXPECT_EQ(fill.GetCharData(L'M')->mOrder, 2);
    // The glyphs are 16 high and the descenders sit 3 lower, which gives 19. All glyphs are
    // equally high, and a tie does not replace the tallest found so far, so the index stays 0.
    EXPECT_EQ(shadow.mDefaultHeight, 19);
    EXPECT_EQ(shadow.mMaxCharHeight, 16);
    EXPECT_EQ(shadow.mMaxCharIndex, 0);

    // The pairs were given as To, AV, LT, Ty, so finding AV first proves that they were sorted.
    ASSERT_EQ(fill.mKerningData.size(), 4u);
    EXPECT_TRUE(std::is_sorted(fill.mKerningData.begin(), fill.mKerningData.end(), CompareKerningPairs));
    EXPECT_EQ(fill.mKerningData[0].mKey, KernPair::MakeKey(L'A', L'V'));
    // The lookup takes the second character of the pair first: 'T' and then 'L' finds the pair LT.
    ASSERT_NE(fill.LookupKerningInfo(L'T', L'L'), nullptr);
    EXPECT_EQ(fill.LookupKerningInfo(L'T', L'L')->mOffset, -3);

    // Colour parts are scaled by 255 and cut, not rounded: 0.5 gives 127 and 0.25 gives 63. A
    // number without a top byte, such as 0xFFFFFF, gets alpha 255.
    EXPECT_EQ(shadow.mColorMult, Color(0, 0, 0, 127));
    EXPECT_EQ(fill.mColorMult, Color(255, 255, 255, 255));
    EXPECT_EQ(fill.mColorAdd, Color(63, 0, 0, 0));
    EXPECT_EQ(fill.mOffset.mX, 0);
    EXPECT_EQ(shadow.mOffset.mX, 1);
    EXPECT_EQ(fill.mDrawMode, 0);
    EXPECT_EQ(fill.mMinPointSize, 8);
    EXPECT_EQ(fill.mExtendedInfo.at(L"Source"), L"generated");
    ASSERT_EQ(mData.mCharMap.size(), 1u);
    EXPECT_EQ(mData.mCharMap[0].mFrom, L'`');
    EXPECT_EQ(mData.mCharMap[0].mTo, L'\'');
    // A define is found whatever the case of the name and keeps its value as text, here "0.5" and
    // not the scaled 127.
    EXPECT_EQ(mData.GetDefine(L"halfalpha"), L"0.5");
    // Row 5 starts with 'p' (112), 8 pixels wide.
    EXPECT_EQ(mData.GetDefine(L"Row5"),
              L"((0, 100, 8, 16), (8, 100, 9, 16), (17, 100, 10, 16), (27, 100, 6, 16), "
              L"(33, 100, 7, 16), (40, 100, 8, 16), (48, 100, 9, 16), (57, 100, 10, 16), "
              L"(67, 100, 6, 16), (73, 100, 7, 16), (80, 100, 8, 16), (88, 100, 9, 16), "
              L"(97, 100, 10, 16), (107, 100, 6, 16), (113, 100, 7, 16))");

    mLoader.mResourceDir = mDir.Path() + "/";
    std::string error;
    // The empty write only provides a path inside the temporary folder, which the save then fills.
    // The save and the loader are given the same folder, trailing slash included.
    ASSERT_TRUE(SaveFontBinary(mData, mDir.Write("font.dat", ""), mLoader.mResourceDir, &error)) << error;
    FontData binary;
    ASSERT_TRUE(binary.LoadBinary(mDir.Path() + "/font.dat"));
    VaskTest::ExpectSameFont(mData, binary);
}

TEST_F(FontDescReaderTest, BadCommandsReportTheirMessageLineAndText)
{
    struct Case
    {
        const char* mText;       // follows "CreateLayer Main;" on line 1
        int mLine;               // line the failing command starts on
        // The semicolon is not part of it, and the indentation after a line break is dropped while
        // the break itself stays, as the LayerRequireTags case shows.
        const wchar_t* mCommand; // the failing command as read
        // One failure can log several messages, the inner cause first: an unknown layer gives
        // "Undefined Layer" and then the type error for the parameter.
        std::vector<std::wstring> mMessages;
    };
    const std::wstring kType = L"Invalid Paramater Type";
    // Marks this path as one the fake loader must fail on; it has to be set before the cases run.
    mLoader.mMissing.insert(mDir.Path() + "/missing.png");
    // Some limits the cases rest on: a rectangle at x 249 with width 8 ends at 257, one past the
    // 256-pixel sheet. Once the first LayerSetCharWidths has set up 'a' and 'b', a later one that
    // names 'c' is refused. A define is not looked up for a plain number, so LayerSetHeight Main H
    // fails although H is 20, whereas names inside a list are replaced by their values.
    const Case cases[] = {
        {"LayerSetHeight Main 20 30;", 2, L"LayerSetHeight Main 20 30", {L"Invalid Number of Parameters"}},
        {"LayerSetHeight Main '20';", 2, L"LayerSetHeight Main '20'", {kType}},
        {"Define H 20;\n\nLayerSetHeight Main H;", 4, L"LayerSetHeight Main H", {kType}},
        {"LayerSetHeight Other 20;", 2, L"LayerSetHeight Other 20", {L"Undefined Layer", kType}},
        {"CreateLayerFrom Copy Other;", 2, L"CreateLayerFrom Copy Other", {L"Undefined Layer", kType}},
        {"LayerSetDrawMode Main 2;", 2, L"LayerSetDrawMode Main 2", {kType}},
        {"Define 5X 3;", 2, L"Define 5X 3", {kType}},
        {"Bogus 1;", 2, L"Bogus 1", {L"Unknown Command"}},
        {"(a b);", 2, L"(a b)", {L"Missing Command"}},
        {"LayerSetHeight Main (20;", 2, L"LayerSetHeight Main (20", {L"Unterminated List"}},
        {"SetCharMap ('a') ('b', 'c');", 2, L"SetCharMap ('a') ('b', 'c')", {L"List Size Mismatch"}},
        {"SetCharMap ('ab') ('c');", 2, L"SetCharMap ('ab') ('c')", {kType}},
        {"createlayer MAIN;", 2, L"createlayer MAIN", {L"Layer Already Exists"}},
        {"LayerSetImageMap Main ('A') ((0, 0, 1, 1));",
         2,
         L"LayerSetImageMap Main ('A') ((0, 0, 1, 1))",
         {L"Layer image not set"}},
        {"LayerSetImage Main 'missing.png';",
         2,
         L"LayerSetImage Main 'missing.png'",
         {L"Failed to Load Image"}},
        {"LayerSetImage Main 'g.png';\nLayerSetImageMap Main ('A') ((249, 0, 8, 10));",
         3,
         L"LayerSetImageMap Main ('A') ((249, 0, 8, 10))",
         {L"Image rectangle out of bounds"}},
        {"LayerSetImage Main 'g.png';\nLayerSetImageMap Main ('A') ((0, 0, 8));",
         3,
         L"LayerSetImageMap Main ('A') ((0, 0, 8))",
         {kType}},
        {"CreateHorzSpanRectList Row (10, 20, 0, 16) (5, 7, 6);\nLayerSetImage Main 'g.png';\n"
         "LayerSetImageMap Main ('A', 'B') Row;",
         4,
         L"LayerSetImageMap Main ('A', 'B') Row",
         {L"List Size Mismatch"}},
        {"CreateHorzSpanRectList Row (10, 20, 16) (5);",
         2,
         L"CreateHorzSpanRectList Row (10, 20, 16) (5)",
         {kType}},
        {"LayerSetCharWidths Main ('a', 'b') (5, 6);\nLayerSetCharWidths Main ('c') (7);",
         3,
         L"LayerSetCharWidths Main ('c') (7)",
         {kType}},
        {"LayerSetCharOrders Main ('ab') (1);", 2, L"LayerSetCharOrders Main ('ab') (1)", {kType}},
        {"LayerSetCharWidths Main (Nothing) (5);",
         2,
         L"LayerSetCharWidths Main (Nothing) (5)",
         {L"Unable to Dereference \"Nothing\"", kType}},
        {"LayerSetCharOffsets Main ('a') ((1, 2, 3));",
         2,
         L"LayerSetCharOffsets Main ('a') ((1, 2, 3))",
         {kType}},
        {"LayerSetKerningPairs Main ('AVX') (1);", 2, L"LayerSetKerningPairs Main ('AVX') (1)", {kType}},
        {"LayerSetKerningPairs Main ('AV') (1, 2);",
         2,
         L"LayerSetKerningPairs Main ('AV') (1, 2)",
         {L"List Size Mismatch"}},
        {"LayerSetExInfo Main ('a', 'b') ('c');",
         2,
         L"LayerSetExInfo Main ('a', 'b') ('c')",
         {L"List Size Mismatch"}},
        {"LayerSetColorMult Main (1, 0.5, 0);", 2, L"LayerSetColorMult Main (1, 0.5, 0)", {kType}},
        {"LayerSetColorAdd Main red;", 2, L"LayerSetColorAdd Main red", {kType}},
        {"LayerSetOffset Main (1, 2, 3);", 2, L"LayerSetOffset Main (1, 2, 3)", {kType}},
        {"LayerSetAlphaCorrection Main yes;", 2, L"LayerSetAlphaCorrection Main yes", {kType}},
        {"Define L (1, Nope);", 2, L"Define L (1, Nope)", {L"Unable to Dereference \"Nope\""}},
        {"LayerRequireTags Main\n  (Big, 'Small');",
         2,
         L"LayerRequireTags Main\n(Big, 'Small')",
         {L"Unable to Dereference \"Big\"", kType}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Each case gets its own data, because a loaded description refuses a second load and an
        // old log would mix with the new one.
        FontData data;
        // The last line creates a layer that must not appear, which proves that the failure ended
        // the reading.
        std::string path =
            mDir.Write("bad.txt", std::string("CreateLayer Main;\n") + c.mText + "\nCreateLayer After;\n");
        // A bad command still makes Load return true; the failure shows in mInitialized and in the
        // log.
        ASSERT_TRUE(FontDescReader::Load(data, path));
        EXPECT_FALSE(data.mInitialized);
        EXPECT_EQ(data.GetLayer("AFTER"), nullptr); // reading stopped at the failure
        std::wstring header = L"Font Descriptor Error in " + StringToWString(path) + L"\r\n";
        // Each entry is the header, one message and this shared ending, so two messages for one
        // command differ only in the middle.
        std::wstring where = L" on Line " + std::to_wstring(c.mLine) + L":\r\n\r\n" + c.mCommand;
        std::vector<std::wstring> expected;
        for (const std::wstring& message : c.mMessages)
            expected.push_back(header + message + where);
        EXPECT_EQ(data.mErrorLog, expected);
    }
}

TEST_F(FontDescReaderTest, FileLevelOutcomes)
{
    // Only comments: loads with no layers.
    EXPECT_TRUE(LoadText("# nothing\n   # still nothing\n"));
    EXPECT_TRUE(mData.mFontLayerList.empty());
    // A second Load on a loaded description changes nothing.
    EXPECT_FALSE(FontDescReader::Load(mData, mDir.Write("other.txt", "CreateLayer X;")));
    EXPECT_TRUE(mData.mFontLayerList.empty());

    FontData open;
    std::string missing = mDir.Path() + "/none.txt";
    // A file that cannot be opened counts as a completed load too, with a log entry that has no
    // line number and no command.
    EXPECT_TRUE(FontDescReader::Load(open, missing));
    EXPECT_FALSE(open.mInitialized);
    EXPECT_EQ(open.mErrorLog,
              (std::vector<std::wstring>{L"Font Descriptor Error in " + StringToWString(missing) +
                                         L"\r\nUnable to open file: " + StringToWString(missing)}));
}

TEST_F(FontDescReaderTest, NamesValuesAndTypes)
{
    // Commands and layer names are matched without regard to case. The second Define of W replaces
    // the first, and Copy stores 14, the value W has by then, not the name.
    // LayerSetAlphaCorrection accepts a quoted '0' as false.
    ASSERT_TRUE(LoadText("CREATELAYER Main; LayerSetHeight main 20;\n"
                         "Define W 12; Define W 14; Define Copy W; Define Str 'x y';\n"
                         "LayerSetAlphaCorrection Main '0';\n"
                         "LayerSetDrawMode Main 1;\n"
                         "LayerSetCharWidths Main ('a', 'b') (5, 6);\n"
                         "LayerSetCharWidths Main ('b') (W)\n"));
    FontLayer& main = Layer("MAIN");
    EXPECT_EQ(main.mHeight, 20);
    EXPECT_FALSE(main.mUseAlphaCorrection);
    EXPECT_EQ(main.mDrawMode, 1);
    EXPECT_EQ(main.mBaseOrder, 0);
    // The characters are 'a' and 'b'; the third entry is a space of width 0, put in front when the
    // list does not contain one.
    ASSERT_EQ(main.mCharData.size(), 3u);
    EXPECT_EQ(main.mCharData[0].mChar, L' ');
    EXPECT_EQ(main.mCharData[0].mWidth, 0);
    EXPECT_EQ(main.GetCharData(L'a')->mWidth, 5);
    // The second LayerSetCharWidths changes only the character it names: 'b' goes from 6 to 14 and
    // 'a' keeps 5.
    EXPECT_EQ(main.GetCharData(L'b')->mWidth, 14);
    EXPECT_EQ(mData.GetDefine(L"w"), L"14");
    EXPECT_EQ(mData.GetDefine(L"COPY"), L"14");
    // A quoted text keeps its quotes in the stored value. A name that was never defined gives an
    // empty string.
    EXPECT_EQ(mData.GetDefine(L"Str"), L"'x y'");
    EXPECT_EQ(mData.GetDefine(L"none"), L"");
}

// Characters given by the name of a quoted define, directly in a list or through a list define,
// are the characters themselves, without their quotes.
TEST_F(FontDescReaderTest, CharacterListsTakeQuotedCharactersByName)
{
    // Bee is used inside another define and Pair is used as a whole list, so both ways to a quoted
    // character are covered.
    ASSERT_TRUE(LoadText("Define Apos '\\''; Define Bee 'b'; Define Pair ('a', Bee);\n"
                         "CreateLayer Main;\n"
                         "LayerSetCharWidths Main ('a', Apos, Bee) (5, 6, 7);\n"
                         "LayerSetCharOrders Main Pair (1, 2);\n"))
        << (mData.mErrorLog.empty() ? "" : ToString(mData.mErrorLog[0]));
    FontLayer& main = Layer("MAIN");
    // The three named characters and the added space.
    ASSERT_EQ(main.mCharData.size(), 4u);
    ASSERT_NE(main.GetCharData(L'\''), nullptr);
    EXPECT_EQ(main.GetCharData(L'\'')->mWidth, 6);
    ASSERT_NE(main.GetCharData(L'b'), nullptr);
    EXPECT_EQ(main.GetCharData(L'b')->mWidth, 7);
    EXPECT_EQ(main.GetCharData(L'a')->mOrder, 1);
    EXPECT_EQ(main.GetCharData(L'b')->mOrder, 2);
    // Names in a list are replaced when the define is made, so the stored text holds b and not
    // Bee.
    EXPECT_EQ(mData.GetDefine(L"PAIR"), L"(a, b)");
}

TEST_F(FontDescReaderTest, HorizontalSpanRectangles)
{
    // Each rectangle starts where the one before it ends: 10, then 10 + 5 = 15, then 15 + 7 = 22.
    // An empty width list gives an empty list, and the name may start with a digit, which Define
    // refuses.
    ASSERT_TRUE(LoadText("CreateHorzSpanRectList Row (10, 20, 0, 16) (5, 7, 6);\n"
                         "CreateHorzSpanRectList 2nd (0, 0, 0, 1) ();"));
    EXPECT_EQ(mData.GetDefine(L"ROW"), L"((10, 20, 5, 16), (15, 20, 7, 16), (22, 20, 6, 16))");
    EXPECT_EQ(mData.GetDefine(L"2ND"), L"()");
}

TEST_F(FontDescReaderTest, DefaultHeightCountsOffsetsGivenBeforeTheImageMap)
{
    // With the offsets known, 'a' reaches 10 + 4 = 14 and 'b' only 12 - 2 = 10, so the height is
    // 14 although 'b' is the taller glyph with 12.
    const char* before = "CreateLayer M; LayerSetImage M 'g.png';\n"
                         "LayerSetCharOffsets M ('a', 'b') ((0, 4), (0, -2));\n"
                         "LayerSetImageMap M ('a', 'b') ((0, 0, 5, 10), (5, 0, 5, 12));";
    ASSERT_TRUE(LoadText(before));
    EXPECT_EQ(Layer("M").mDefaultHeight, 14);
    EXPECT_EQ(Layer("M").mMaxCharHeight, 12);
    EXPECT_EQ(Layer("M").mMaxCharIndex, 1);
    // Offsets given later only move the tallest character's offset (entry 1 of the image map).
    FontData later;
    // Here the map is read while the offsets are still zero, so the height is fixed at 12 and is
    // not worked out again.
    ASSERT_TRUE(FontDescReader::Load(
        later, mDir.Write("later.txt", "CreateLayer M; LayerSetImage M 'g.png';\n"
                                       "LayerSetImageMap M ('a', 'b') ((0, 0, 5, 10), (5, 0, 5, 12));\n"
                                       "LayerSetCharOffsets M ('a', 'b') ((0, 4), (0, -2));")));
    ASSERT_TRUE(later.mInitialized);
    EXPECT_EQ(later.GetLayer("M")->mDefaultHeight, 12);
    EXPECT_EQ(later.GetLayer("M")->mMaxCharOffsetY, -2);
}

TEST_F(FontDescReaderTest, KerningPairsSortByFirstThenSecondCharacter)
{
    ASSERT_TRUE(LoadText("CreateLayer M; LayerSetKerningPairs M ('To', 'AV', 'Ta') (-1, -2, 70000);"));
    const std::vector<KernPair>& pairs = Layer("M").mKerningData;
    ASSERT_EQ(pairs.size(), 3u);
    // The key holds the first character in the upper 16 bits and the second in the lower, so
    // sorting by key sorts by first and then second character.
    EXPECT_EQ(pairs[0].mKey, (uint32_t('A') << 16) | 'V');
    EXPECT_EQ(pairs[0].mOffset, -2);
    EXPECT_EQ(pairs[1].mKey, (uint32_t('T') << 16) | 'a');
    // 70000 - 65536 = 4464.
    EXPECT_EQ(pairs[1].mOffset, int16_t(70000 - 65536)); // cut to 16 bits
    EXPECT_EQ(pairs[2].mKey, (uint32_t('T') << 16) | 'o');
    // The same pair is found only with its second character given first; the reversed call must
    // find nothing.
    EXPECT_NE(Layer("M").LookupKerningInfo(L'V', L'A'), nullptr);
    EXPECT_EQ(Layer("M").LookupKerningInfo(L'A', L'V'), nullptr);
}

TEST_F(FontDescReaderTest, CopiedLayerSharesTheImageButNotTheTables)
{
    // The width of 'x' is changed in B after the copy, so A keeping 3 shows that the tables are
    // separate.
    ASSERT_TRUE(LoadText("CreateLayer A; LayerSetImage A 'g.png'; LayerSetCharWidths A ('x') (3);\n"
                         "LayerRequireTags A ('big');\n"
                         "CreateLayerFrom B a; LayerSetCharWidths B ('x') (9);"));
    FontLayer& a = Layer("A");
    FontLayer& b = Layer("B");
    EXPECT_TRUE(a.mImage.SameAs(b.mImage));
    EXPECT_EQ(a.GetCharData(L'x')->mWidth, 3);
    EXPECT_EQ(b.GetCharData(L'x')->mWidth, 9);
    EXPECT_EQ(b.mRequiredTags, std::vector<std::string>{"BIG"});
    // The copy does not take over A's order; as the second layer it gets 1.
    EXPECT_EQ(b.mBaseOrder, 1);
    EXPECT_EQ(b.mLayerName, "B");
}

TEST_F(FontDescReaderTest, ImagePathIsRelativeToTheDescription)
{
    std::filesystem::create_directory(mDir.Path() + "/fonts");
    // The image name has no folder, and it is looked for beside the description in fonts, not in
    // the parent folder.
    ASSERT_TRUE(LoadText("CreateLayer M; LayerSetImage M 'glyphs.png';", "fonts/big.txt"));
    EXPECT_EQ(mLoader.mRequests, std::vector<std::string>{mDir.Path() + "/fonts/glyphs.png"});
    EXPECT_EQ(Layer("M").mImageFileName, mDir.Path() + "/fonts/glyphs.png");
}

// The quick scan names the sheets the reading loads, where a quoted name gives them.
TEST_F(FontDescReaderTest, ImageFilesNameTheSheetsTheReadingLoads)
{
    std::filesystem::create_directory(mDir.Path() + "/fonts");
    ASSERT_TRUE(LoadText(GeneratedFontText(), "fonts/gen.txt"));
    // The scan must give the same files, in the same order, as the loader was asked for during the
    // full load.
    EXPECT_EQ(FontDescReader::ImageFiles(mPath), mLoader.mRequests);
    EXPECT_EQ(mLoader.mRequests.size(), 2u);

    // Covers a lower-case command straight after a semicolon, double quotes, and a name with a
    // space. Left out are the sheet given through a define, LayerSetImageMap, which only begins
    // like the command, and the last name, whose quote is never closed.
    const std::string text =
        "CreateLayer A;layersetimage A \"a b.png\";\n"
        "Define Sheet 'd.png';\nCreateLayer B;\tLayerSetImage B Sheet;\n"
        "LayerSetImageMap A ('x') ('y');\nCreateLayer C;\n  LayerSetImage C 'sub/c.png';\n"
        "LayerSetImage C 'open";
    const std::string path = mDir.Write("fonts/scan.txt", text);
    const std::string dir = mDir.Path() + "/fonts/";
    EXPECT_EQ(FontDescReader::ImageFiles(path),
              (std::vector<std::string>{dir + "a b.png", dir + "sub/c.png"}));
    // The same text under a .dat name gives nothing, so the file's extension decides whether it is
    // scanned.
    EXPECT_TRUE(FontDescReader::ImageFiles(mDir.Write("fonts/scan.dat", text)).empty());
    EXPECT_TRUE(FontDescReader::ImageFiles(dir + "missing.txt").empty());
}

TEST_F(FontDescReaderTest, Colours)
{
    struct Case
    {
        const char* mValue;
        bool mOk;
        Color mColor;
    };
    // 16711680 is 0xFF0000 in decimal. In 0x80112233 the top byte is the alpha, 0x80. A list needs
    // at least four numbers and ignores a fifth; a number too large to read and a quoted number
    // are refused.
    const Case cases[] = {
        {"0xFF0000", true, Color(255, 0, 0, 255)},
        {"16711680", true, Color(255, 0, 0, 255)},
        {"0x80112233", true, Color(0x11, 0x22, 0x33, 0x80)},
        {"(1, 0.5, 0, 1)", true, Color(255, 127, 0, 255)},
        {"(1, 0, 0, 1, 7)", true, Color(255, 0, 0, 255)},
        {"(1, 0.5, 0)", false, Color()},
        {"(1, 0.5, 0, x)", false, Color()},
        {"(99999999999, 0, 0, 1)", false, Color()},
        {"'0xFF'", false, Color()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        FontData data;
        FontDescReader reader(data);
        ListDataElement parsed;
        // ParseToList wraps whatever it reads in an outer list, so the value under test is element
        // 0, even when it is itself a list.
        ASSERT_TRUE(reader.ParseToList(StringToWString(c.mValue), &parsed, false, nullptr));
        // A start value that no case expects, to show that a refused value leaves the target
        // untouched.
        Color color(1, 2, 3, 4);
        EXPECT_EQ(reader.GetColorFromDataElement(parsed.mElements[0], color), c.mOk);
        EXPECT_EQ(color, c.mOk ? c.mColor : Color(1, 2, 3, 4));
    }
}

TEST_F(FontDescReaderTest, LayerLookupIgnoresCaseAndRefusesLists)
{
    ASSERT_TRUE(LoadText("CreateLayer Outline;"));
    FontDescReader reader(mData);
    ListDataElement parsed;
    // Element 0 is a bare name in mixed case; element 1 is a list that holds the same name.
    ASSERT_TRUE(reader.ParseToList(L"oUtLiNe (Outline)", &parsed, false, nullptr));
    FontLayer* layer = nullptr;
    EXPECT_TRUE(reader.DataToLayer(parsed.mElements[0], &layer));
    EXPECT_EQ(layer, &Layer("OUTLINE"));
    // Refusing a list sets the layer pointer to null but logs nothing, so the log size is taken
    // just before the call.
    size_t printed = mData.mErrorLog.size();
    EXPECT_FALSE(reader.DataToLayer(parsed.mElements[1], &layer));
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(mData.mErrorLog.size(), printed);
}
