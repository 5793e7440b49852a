/*
 * Checks how ImageFont picks its layers, measures text and advances the pen when drawing. A test
 * fills in a TestFontDesc, Load writes it to a temporary folder and parses it back, and widths and
 * heights are compared with sums worked out by hand. Several checks read the font's own fields,
 * because the list of active layers is built late: a change of tag, size or scale leaves it stale
 * until the font is prepared or measures a character.
 */
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Graphics.h"

#include "TestFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Vask;
using namespace VaskTest;

namespace
{

class ImageFontTest : public ::testing::Test
{
  protected:
    // Writes the description, reads it back and wraps the result in a font. A description that
    // fails to load marks the test failed with its first logged error, but the font is still
    // returned. The log is tested for being empty before its first entry is read.
    std::unique_ptr<ImageFont> Load(const TestFontDesc& desc)
    {
        auto font = std::make_unique<ImageFont>(ReadFontData(WriteFont(mDir, desc)));
        EXPECT_TRUE(font->mFontData->mInitialized)
            << (font->mFontData->mErrorLog.empty() ? "" : ToString(font->mFontData->mErrorLog[0]));
        return font;
    }

    TempDir mDir;
    SizeOnlyImageLoader mLoader;
};

// A, V and a few more, one pixel of spacing, -3 for A followed by V.
TestFontDesc KerningSpec()
{
    TestFontDesc desc;
    desc.widths = {{L'A', 9}, {L'V', 8}, {L'T', 7}, {L'o', 6}, {L' ', 4}};
    // Pairs and amounts match by position: -3 belongs to 'AV' and -2 to 'To'.
    desc.common = "LayerSetSpacing {L} 1;\nLayerSetKerningPairs {L} ('AV', 'To') (-3, -2);\n"
                  "LayerSetAscent {L} 12;\nLayerSetHeight {L} 16;\n";
    return desc;
}

} // namespace

TEST(FontRoundTest, RoundsAwayFromZeroPastTheMargin)
{
    // The margin lies between 0.4989, which still gives 0, and 0.499, which already gives 1.
    // Negative values mirror the positive ones.
    const struct
    {
        double v;
        int expected;
    } cases[] = {{0.0, 0},  {0.4989, 0},  {0.499, 1},   {2.5, 3},
                 {7.49, 7}, {-0.4989, 0}, {-0.499, -1}, {-2.5, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(FontRound(c.v), c.expected) << c.v;
}

TEST_F(ImageFontTest, KerningCountsWithTheSecondCharacter)
{
    auto font = Load(KerningSpec());
    EXPECT_EQ(font->CharWidth(L'A'), 9);
    // Spacing and kerning are both charged to the second character: 8 + 1 - 3 = 6. The first
    // character of a string has neither.
    EXPECT_EQ(font->CharWidthKern(L'V', L'A'), 8 + 1 - 3);
    EXPECT_EQ(font->StringWidth(L"AV"), 9 + 8 + 1 - 3);
    EXPECT_EQ(font->StringWidth(L"VA"), 8 + 9 + 1);
    // 7 + 5 + 5 + 10 + 6 = 33; the space is spaced like a letter. In the A?V case below, the
    // character between also breaks the pair, so the -3 is not applied and the sum is 18.
    EXPECT_EQ(font->StringWidth(L"To AV"), 7 + (6 + 1 - 2) + (4 + 1) + (9 + 1) + (8 + 1 - 3));
    // A character the font lacks takes no room, and no spacing after it either.
    EXPECT_EQ(font->StringWidth(L"A?V"), 9 + 0 + 8 + 1);

    // Drawing advances the pen by the measured width.
    Graphics g;
    for (const std::wstring text : {L"AV", L"VA", L"To AV", L"", L"A?V"})
    {
        // Starts at -1 so that a call which leaves it unset fails, even for the empty string,
        // whose width is 0.
        int width = -1;
        std::list<TRect<int>> areas;
        font->DrawStringEx(&g, 5, 20, text, Color::White, nullptr, &areas, &width);
        EXPECT_EQ(width, font->StringWidth(text)) << ToString(text);
    }
}

TEST_F(ImageFontTest, LayersFollowPointSizeAndTagsLazily)
{
    TestFontDesc desc;
    desc.widths = {{L'a', 10}, {L'b', 4}};
    // Small covers sizes 8 to 20 and Big everything from 21, its -1 meaning no upper limit. Glow
    // and Plain have no range and depend on tags alone.
    TestLayer small{"Small", "LayerPointRange {L} 8 20;\nLayerSetAscent {L} 12;\nLayerSetHeight {L} 16;\n"
                             "LayerSetAscentPadding {L} 3;\nLayerSetLineSpacingOffset {L} 2;\n"};
    TestLayer big{"Big", "LayerPointRange {L} 21 -1;\nLayerSetAscent {L} 20;\nLayerSetHeight {L} 26;\n"
                         "LayerSetAscentPadding {L} 1;\nLayerSetLineSpacingOffset {L} -1;\n"};
    TestLayer glow{"Glow",
                   "LayerRequireTags {L} ('Glow');\nLayerSetCharWidths {L} ('a') (13);\n"
                   "LayerSetAscent {L} 5;\nLayerSetAscentPadding {L} 7;\nLayerSetLineSpacingOffset {L} 4;\n"};
    TestLayer plain{"Plain", "LayerExcludeTags {L} ('Plainless');\nLayerSetCharWidths {L} ('b') (6);\n"};
    desc.layers = {small, big, glow, plain};
    auto font = Load(desc);

    ASSERT_EQ(font->GetPointSize(), 16);
    EXPECT_EQ(font->mActiveLayerList.size(), 2u); // Small and Plain
    EXPECT_EQ(font->GetHeight(), 16);
    EXPECT_EQ(font->GetAscentPadding(), 0); // Plain's 0 is smaller
    EXPECT_EQ(font->CharWidth(L'a'), 10);
    EXPECT_EQ(font->CharWidth(L'b'), 6); // the widest layer decides

    // Tags: required by Glow, excluding Plain. Stored upper case; HasTag compares as given.
    EXPECT_TRUE(font->AddTag("glow"));
    // The second "glow" is accepted because it is compared as given with the stored "GLOW", and so
    // it is stored twice. Only the upper case spelling is recognised as a duplicate.
    EXPECT_TRUE(font->AddTag("glow"));
    EXPECT_FALSE(font->AddTag("GLOW"));
    EXPECT_EQ(font->mTagVector, (std::vector<std::string>{"GLOW", "GLOW"}));
    EXPECT_TRUE(font->RemoveTag("glow"));
    EXPECT_EQ(font->mTagVector.size(), 1u);
    EXPECT_FALSE(font->RemoveTag("shine"));
    // One "GLOW" is left after the removal, so Glow is active and its 13 beats the 10 of Small.
    EXPECT_EQ(font->CharWidth(L'a'), 13);
    // The largest offset of the active layers counts: 2, 4 and 0 give 4.
    EXPECT_EQ(font->mLineSpacingOffset, 4);
    EXPECT_TRUE(font->AddTag("PlainLess"));
    EXPECT_EQ(font->CharWidth(L'b'), 4);
    EXPECT_EQ(font->mActiveLayerList.size(), 2u); // Small and Glow

    // A copy made while the list is stale builds its own; later tags on the source stay there.
    font->RemoveTag("GLOW");
    ASSERT_FALSE(font->mActiveListValid);
    std::unique_ptr<ImageFont> copy(font->Duplicate());
    EXPECT_TRUE(copy->mActiveLayerList.empty());
    // The copy shares the parsed data, counted by reference, and has its own tags and layer list.
    EXPECT_EQ(font->mFontData->mRefCount.load(), 2);
    // Plain returns to the source, where b is 6 again, while the copy keeps its PLAINLESS tag and
    // stays at 4.
    font->RemoveTag("PLAINLESS");
    EXPECT_EQ(copy->CharWidth(L'a'), 10);
    EXPECT_EQ(copy->CharWidth(L'b'), 4);
    EXPECT_EQ(font->CharWidth(L'b'), 6);

    // A size that activates Big: metrics are stale until Prepare.
    font->SetPointSize(24);
    // Still Small's height: the getter does not rebuild the list, unlike CharWidth above.
    EXPECT_EQ(font->GetHeight(), 16);
    font->Prepare();
    EXPECT_EQ(font->GetHeight(), 26);
    EXPECT_EQ(font->GetAscent(), 20);
    EXPECT_EQ(font->GetLineSpacingOffset(), 0); // Plain's 0 beats Big's -1

    // Outside every layer's range, apart from the unlimited ones.
    desc.layers = {small};
    auto narrow = Load(desc);
    narrow->SetPointSize(40);
    // With no active layer the widths and the height are 0, but the largest character height is
    // -1.
    EXPECT_EQ(narrow->StringWidth(L"ab"), 0);
    EXPECT_EQ(narrow->GetHeight(), 0);
    EXPECT_EQ(narrow->GetMaxCharHeight(), -1);
}

TEST_F(ImageFontTest, DesignSizesAndScaleMeasureButDoNotDraw)
{
    TestFontDesc desc;
    desc.widths = {{L'A', 5}, {L'V', 7}};
    desc.common = "LayerSetSpacing {L} 1;\nLayerSetKerningPairs {L} ('AV') (-3);\nLayerSetAscent {L} 5;\n"
                  "LayerSetHeight {L} 7;\n";
    desc.layers = {TestLayer{"Main", "LayerSetPointSize {L} 12;\n"}};
    desc.pointSize = 18;
    auto font = Load(desc);
    // 18 / 12: A 7.5 -> 8, V 10.5 -> 11, kerning int(1 + -3 * 1.5) = -3.
    EXPECT_EQ(font->CharWidth(L'A'), 8);
    EXPECT_EQ(font->StringWidth(L"AV"), 8 + 11 - 3);
    // The layer is active and measures, yet it has no scaled image to draw from.
    ASSERT_EQ(font->mActiveLayerList.size(), 1u);
    EXPECT_EQ(font->mActiveLayerList.front().mScaledImage, nullptr);

    // At its design size with scale 2 every width and metric doubles, rounded.
    desc.layers = {TestLayer()};
    desc.pointSize = 16;
    auto scaled = Load(desc);
    scaled->SetScale(2.0);
    // Preparing a scaled layer prints a message, which is captured so that the test can check that
    // it appears exactly once.
    testing::internal::CaptureStdout();
    // Kerning is scaled but spacing is not: int(1 - 6) = -5, so the width is 10 + 14 - 5 = 19.
    EXPECT_EQ(scaled->StringWidth(L"AV"), 10 + 14 + int(1 + -3 * 2.0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "**** UNSUPPORTED ****\n");
    EXPECT_EQ(scaled->GetAscent(), 10);
    EXPECT_EQ(scaled->GetHeight(), 14);
    scaled->SetScale(1.25);
    testing::internal::CaptureStdout();
    // The getters below do not rebuild, so the new scale needs this call first. Ascent 5 * 1.25 =
    // 6.25 gives 6 and height 7 * 1.25 = 8.75 gives 9.
    scaled->Prepare();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scaled->GetAscent(), 6); // 6.25
    EXPECT_EQ(scaled->GetHeight(), 9); // 8.75
    EXPECT_EQ(scaled->CharWidth(L'A'), 6);
}

TEST_F(ImageFontTest, CharacterMapAndDefines)
{
    TestFontDesc desc = KerningSpec();
    desc.header = "SetCharMap ('a', 'v') ('A', 'V');\nDefine Colours (1, 2);\n";
    auto font = Load(desc);
    // A character outside the map stands for itself. Kerning works on mapped characters, so "av"
    // gets the -3 of 'AV'.
    EXPECT_EQ(font->GetMappedChar(L'a'), L'A');
    EXPECT_EQ(font->GetMappedChar(L'b'), L'b');
    EXPECT_EQ(font->StringWidth(L"av"), font->StringWidth(L"AV"));
    // The define is found by its lower case name and comes back as text, brackets included; an
    // unknown name gives an empty string.
    EXPECT_EQ(font->GetDefine(L"colours"), L"(1, 2)");
    EXPECT_EQ(font->GetDefine(L"none"), L"");
}

TEST_F(ImageFontTest, DescriptionsThatDoNotLoadGiveAnEmptyFont)
{
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. The other three names are never written.
    std::ofstream(mDir / "broken.txt") << "CreateLayer;\n";
    for (const std::string name : {"broken.txt", "missing.dat", "font.png", "nodot"})
    {
        std::unique_ptr<ImageFont> font(FontDescReader::CreateImageFont(mDir / name));
        EXPECT_FALSE(font->mFontData->mInitialized) << name;
        EXPECT_EQ(font->StringWidth(L"abc"), 0);
        Graphics g;
        int width = -1;
        font->DrawStringEx(&g, 0, 0, L"abc", Color::White, nullptr, nullptr, &width);
        EXPECT_EQ(width, 0);
    }
    // The extension is matched in any case.
    const std::string path = WriteFont(mDir, KerningSpec(), "upper.TXT");
    std::unique_ptr<ImageFont> upper(FontDescReader::CreateImageFont(path));
    EXPECT_TRUE(upper->mFontData->mInitialized);
    EXPECT_EQ(upper->StringWidth(L"AV"), 15);
}

TEST_F(ImageFontTest, LongStringsLayOutEveryGlyph)
{
    TestFontDesc desc;
    desc.widths = {{L'i', 2}};
    desc.layers = {TestLayer{"Shadow", "LayerSetBaseOrder {L} -1;\n"}, TestLayer{"Fill"}};
    desc.common = "LayerSetSpacing {L} 1;\n";
    auto font = Load(desc);
    const std::wstring text(5000, L'i');
    Graphics g;
    std::list<TRect<int>> areas;
    int width = 0;
    font->DrawStringEx(&g, 0, 20, text, Color::White, nullptr, &areas, &width);
    // 5000 glyphs in each of two layers.
    EXPECT_EQ(areas.size(), 10000u);
    // The first glyph takes 2 and the other 4999 take 3 each with their spacing: 14999.
    EXPECT_EQ(width, 5000 * 3 - 1);
    EXPECT_EQ(areas.back().mX, 4999 * 3);
    // The pool is reused from the start by the next call.
    font->DrawStringEx(&g, 0, 20, L"ii", Color::White, nullptr, &areas, &width);
    // The list is filled anew, not appended to: two glyphs in two layers. The width is 2 + 1 + 2.
    EXPECT_EQ(areas.size(), 4u);
    EXPECT_EQ(width, 5);
}
