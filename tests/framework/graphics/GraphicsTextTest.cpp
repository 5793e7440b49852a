#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VaskMatrix3.h"

#include "TestFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vask;
using namespace VaskTest;

namespace
{

// An image font that notes every string the context hands it.
class RecordingFont : public ImageFont
{
  public:
    using ImageFont::ImageFont;

    struct Call
    {
        int x;
        int y;
        std::wstring text;
        Color color;
    };

    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        mCalls.push_back({x, y, text, color});
        ImageFont::DrawString(g, x, y, text, color, clipRect);
    }

    // The texts drawn, empty ones left out.
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const Call& call : mCalls)
            if (!call.text.empty())
                texts.push_back(call.text);
        return texts;
    }

    std::vector<Call> mCalls;
};

// Letters 10 wide, a space 5, a caret 3, no spacing; ascent 12, padding 2, height 16 and line
// spacing offset 4: line spacing 20, descent 4.
class GraphicsTextTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TestFontDesc desc;
        for (wchar_t c = L'a'; c <= L'z'; ++c)
            desc.widths[c] = 10;
        for (wchar_t c = L'A'; c <= L'Z'; ++c)
            desc.widths[c] = 10;
        desc.widths[L' '] = 5;
        desc.widths[L'^'] = 3;
        desc.common = "LayerSetAscent {L} 12;\nLayerSetAscentPadding {L} 2;\nLayerSetHeight {L} 16;\n"
                      "LayerSetLineSpacingOffset {L} 4;\n";
        mFont = std::make_unique<RecordingFont>(ReadFontData(WriteFont(mDir, desc)));
        ASSERT_TRUE(mFont->mFontData->mInitialized);
        mG.SetFont(mFont.get());
        mG.mClipRect = TRect<int>(0, 0, 1000, 1000);
        mG.SetColor(Color(10, 20, 30, 200));
    }

    TempDir mDir;
    SizeOnlyImageLoader mLoader;
    std::unique_ptr<RecordingFont> mFont;
    Graphics mG;
};

} // namespace

TEST_F(GraphicsTextTest, ColourCodesSwitchTheColourBetweenRuns)
{
    const int oldColor = Color(1, 2, 3).ToInt();
    const struct
    {
        std::wstring text;
        bool colored;
        std::vector<std::wstring> runs;
        Color after;
        int width;
    } cases[] = {
        {L"Hi ^FF0000^there", true, {L"Hi ", L"there"}, Color(255, 0, 0, 200), 25 + 50},
        {L"^ff8800^a^FF8800^b", true, {L"a", L"b"}, Color(255, 136, 0, 200), 20},
        {L"a^GG0000^b", true, {L"a", L"b"}, Color(0, 0, 0, 200), 20},
        {L"a^FF0000xb", true, {L"a", L"b"}, Color(255, 0, 0, 200), 20},
        {L"a^ox0000^b", true, {L"a", L"b"}, Color(0, 0, 0, 200), 20},
        {L"a^00FF00^b^oldclr^c", true, {L"a", L"b", L"c"}, Color(1, 2, 3, 200), 30},
        {L"A^^B", true, {L"A^B"}, Color(10, 20, 30, 200), 23},
        {L"A^^B", false, {L"A^^B"}, Color(10, 20, 30, 200), 26},
        {L"ab^oldclr", true, {L"ab"}, Color(10, 20, 30, 200), 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToString(c.text));
        mFont->mCalls.clear();
        mG.SetColor(Color(10, 20, 30, 200));
        mG.mWriteColoredString = c.colored;
        EXPECT_EQ(mG.WriteString(c.text, 7, 30, -1, -1, true, 0, -1, oldColor), c.width);
        EXPECT_EQ(mFont->Texts(), c.runs);
        EXPECT_EQ(mG.GetColor(), c.after);
    }

    // Runs follow each other at their measured widths, each in the colour set before it.
    mG.mWriteColoredString = true;
    mG.SetColor(Color(10, 20, 30, 200));
    mFont->mCalls.clear();
    mG.DrawStringColor(L"Hi ^FF0000^there", 7, 30);
    ASSERT_EQ(mFont->mCalls.size(), 2u);
    EXPECT_EQ(mFont->mCalls[0].x, 7);
    EXPECT_EQ(mFont->mCalls[0].color, Color(10, 20, 30, 200));
    EXPECT_EQ(mFont->mCalls[1].x, 7 + 25);
    EXPECT_EQ(mFont->mCalls[1].color, Color(255, 0, 0, 200));

    // A program's colour map decides the colour each code draws; "^oldclr^" stays as given.
    Graphics::mColorCodeMap = [](int rgb) { return rgb == 0xFF0000 ? 0xFF7A6A : rgb; };
    mFont->mCalls.clear();
    mG.WriteString(L"a^FF0000^b^00FF00^c^oldclr^d", 7, 30, -1, -1, true, 0, -1, oldColor);
    Graphics::mColorCodeMap = nullptr;
    ASSERT_EQ(mFont->mCalls.size(), 4u);
    EXPECT_EQ(mFont->mCalls[1].color, Color(255, 122, 106, 200));
    EXPECT_EQ(mFont->mCalls[2].color, Color(0, 255, 0, 200));
    EXPECT_EQ(mFont->mCalls[3].color, Color(1, 2, 3, 200));
}

TEST_F(GraphicsTextTest, SpansAndJustification)
{
    mG.WriteString(L"abcdefg", 0, 30, 0, -1, true, 2, 3, -1);
    EXPECT_EQ(mFont->Texts(), std::vector<std::wstring>{L"cde"});
    mFont->mCalls.clear();
    mG.WriteString(L"abcdefg", 0, 30, 0, -1, true, 4, 99, -1);
    EXPECT_EQ(mFont->Texts(), std::vector<std::wstring>{L"efg"});

    // "abcb" is 40 wide: centred in 100 at x + 30, right-aligned at x + 60.
    const struct
    {
        int justification;
        int x;
    } cases[] = {{0, 30}, {1, 60}, {-1, 0}, {5, 0}};
    for (const auto& c : cases)
    {
        mFont->mCalls.clear();
        EXPECT_EQ(mG.WriteString(L"abcb", 0, 30, 100, c.justification), 40);
        ASSERT_EQ(mFont->mCalls.size(), 1u);
        EXPECT_EQ(mFont->mCalls[0].x, c.x) << c.justification;
    }
    // An odd remainder is dropped: (100 - 45) / 2.
    mFont->mCalls.clear();
    mG.WriteString(L"ab cd", 0, 30, 100, 0);
    EXPECT_EQ(mFont->mCalls[0].x, 27);

    // Measuring draws nothing.
    mFont->mCalls.clear();
    EXPECT_EQ(mG.WriteString(L"ab^FF0000^cd", 0, 30, 100, 0, false), 40);
    EXPECT_TRUE(mFont->mCalls.empty());
    EXPECT_EQ(mG.GetColor(), Color(10, 20, 30, 200));
}

TEST_F(GraphicsTextTest, LinesOutsideTheClipAreNotDrawn)
{
    mG.mClipRect = TRect<int>(0, 100, 200, 50);
    const struct
    {
        int y;
        bool drawn;
    } cases[] = {{99, false}, {100, true}, {161, true}, {162, false}};
    for (const auto& c : cases)
    {
        mFont->mCalls.clear();
        mG.DrawString(L"ab", 0, c.y);
        EXPECT_EQ(mFont->mCalls.size(), c.drawn ? 1u : 0u) << c.y;
    }
    mG.Translate(0, -10);
    mFont->mCalls.clear();
    mG.DrawString(L"ab", 0, 105);
    EXPECT_TRUE(mFont->mCalls.empty());

    Graphics noFont;
    noFont.DrawString(L"ab", 0, 0);
    EXPECT_EQ(noFont.StringWidth(L"ab"), 0);
    EXPECT_EQ(noFont.WriteString(L"ab", 0, 0), 0);
    EXPECT_EQ(noFont.WriteWordWrapped(TRect<int>(0, 0, 10, 10), L"ab"), 0);
}

TEST_F(GraphicsTextTest, TheObserverSeesEachDrawnLineInScreenPixelsWithItsClip)
{
    struct Seen : TextDrawObserver
    {
        void TextDrawn(Font&, const std::wstring& text, int x, int baseline, const TRect<int>& clip) override
        {
            lines.push_back(std::to_wstring(x) + L"," + std::to_wstring(baseline) + L" " + text + L" in " +
                            std::to_wstring(clip.mX) + L"," + std::to_wstring(clip.mY) + L"," +
                            std::to_wstring(clip.mWidth) + L"," + std::to_wstring(clip.mHeight));
        }
        void ScrollingViewDrawn(const TRect<int>&, bool, bool) override {}
        std::vector<std::wstring> lines;
    } seen;
    SetTextDrawObserver(&seen);
    mG.Translate(30, 40);
    mG.ClipRect(0, 0, 100, 50);
    // Each coloured run is its own line; a line the clip skips is not seen.
    mG.WriteString(L"ab^FF0000^cd", 5, 20);
    mG.DrawString(L"ef", 0, -200);
    // Scaled or transformed text lands elsewhere than its pen says: it is not seen.
    VaskMatrix3 identity;
    identity.LoadIdentity();
    Graphics::PushTransform(identity);
    mG.DrawString(L"gh", 0, 20);
    Graphics::PopTransform();
    mG.SetScale(2.0f, 2.0f, 0.0f, 0.0f);
    mG.DrawString(L"ij", 0, 20);
    SetTextDrawObserver(nullptr);
    mG.SetScale(1.0f, 1.0f, 0.0f, 0.0f);
    mG.DrawString(L"kl", 0, 20);
    EXPECT_EQ(seen.lines,
              (std::vector<std::wstring>{L"35,60 ab in 30,40,100,50", L"55,60 cd in 30,40,100,50"}));
    EXPECT_EQ(mFont->Texts(), (std::vector<std::wstring>{L"ab", L"cd", L"gh", L"ij", L"kl"}));
}

TEST_F(GraphicsTextTest, WordWrapLineAccounting)
{
    const struct
    {
        const wchar_t* text;
        int width;
        int maxChars;
        int lastWidthIn; // -1: none given
        std::vector<std::wstring> lines;
        int lineCount;
        int height;
        int maxWidth;
        int lastWidthOut;
    } cases[] = {
        // The second word wraps; the width reported for a line broken at a space runs up to the
        // character that overflowed.
        {L"abc def", 45, -1, 0, {L"abc", L"def"}, 2, 34, 55, 30},
        {L"abc   def", 45, -1, 0, {L"abc  ", L"def"}, 2, 34, 55, 30},
        {L"abc def", 100, -1, 0, {L"abc def"}, 1, 14, 65, 65},
        // A word wider than the rectangle is broken between characters.
        {L"abcdef", 25, -1, 0, {L"ab", L"cd", L"ef"}, 3, 54, 20, 20},
        // A character wider than the rectangle still gets a line; each break counts.
        {L"ab", 5, -1, 0, {L"a", L"b"}, 3, 34, 10, 10},
        {L"a\n\nb", 100, -1, 0, {L"a", L"b"}, 3, 54, 101, 10},
        {L"ab\n", 100, -1, 0, {L"ab"}, 1, 34, 101, 0},
        // Only the first maxChars characters are drawn; the breaks are those of the whole text.
        {L"abcdef", 100, 3, 0, {L"abc"}, 1, 14, 30, 30},
        {L"abcdef", 25, 3, 0, {L"ab", L"c"}, 2, 34, 20, 10},
        {L"", 100, -1, 7, {}, 1, -6, 0, 7},
        // The first line starts 30 pixels in and wraps 30 pixels earlier.
        {L"a bc", 45, -1, 30, {L"a", L"bc"}, 2, 34, 85, 20},
        // Colour codes take no room; a caret pair is measured once.
        {L"^FF0000^abc^^d", 100, -1, 0, {L"abc^d"}, 1, 14, 43, 43},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToString(c.text) + " in " + std::to_string(c.width));
        mFont->mCalls.clear();
        int maxWidth = 0;
        int lastWidth = c.lastWidthIn;
        int lineCount = 0;
        const int height = mG.WriteWordWrapped(TRect<int>(3, 50, c.width, 0), c.text, -1, -1, &maxWidth,
                                               c.maxChars, &lastWidth, &lineCount);
        EXPECT_EQ(mFont->Texts(), c.lines);
        EXPECT_EQ(lineCount, c.lineCount);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(maxWidth, c.maxWidth);
        EXPECT_EQ(lastWidth, c.lastWidthOut);
        EXPECT_EQ(mG.GetColor(), Color(10, 20, 30, 200));
        if (c.lastWidthIn == 0)
        {
            EXPECT_EQ(mG.GetWordWrappedHeight(c.width, c.text, -1, nullptr, c.maxChars), c.height);
        }
    }
}

TEST_F(GraphicsTextTest, WrappedLinesArePlacedAndColoured)
{
    mFont->mCalls.clear();
    int lineCount = 0;
    mG.WriteWordWrapped(TRect<int>(3, 50, 45, 0), L"ab ^FF0000^cd ef ^oldclr^gh", 30, 0, nullptr, -1, nullptr,
                        &lineCount);
    EXPECT_EQ(lineCount, 2);
    std::vector<RecordingFont::Call> lines;
    for (const auto& call : mFont->mCalls)
        if (!call.text.empty())
            lines.push_back(call);
    ASSERT_EQ(lines.size(), 4u);
    // First line "ab cd" (45 wide, centred in 45), baseline at 50 + 12 - 2; the colour switched on
    // it carries over to the next line, where "^oldclr^" returns to the starting colour.
    EXPECT_EQ(lines[0].text, L"ab ");
    EXPECT_EQ(lines[0].x, 3);
    EXPECT_EQ(lines[0].y, 60);
    EXPECT_EQ(lines[1].text, L"cd");
    EXPECT_EQ(lines[1].color, Color(255, 0, 0, 200));
    EXPECT_EQ(lines[2].text, L"ef ");
    EXPECT_EQ(lines[2].y, 90);
    EXPECT_EQ(lines[2].color, Color(255, 0, 0, 200));
    EXPECT_EQ(lines[3].text, L"gh");
    EXPECT_EQ(lines[3].color, Color(10, 20, 30, 200));
    EXPECT_EQ(mG.GetColor(), Color(10, 20, 30, 200));

    // Lines below the clip are measured, not drawn.
    mG.mClipRect = TRect<int>(0, 0, 1000, 75);
    mFont->mCalls.clear();
    const int height = mG.WriteWordWrapped(TRect<int>(0, 50, 20, 0), L"ab cd ef gh ij", -1, -1, nullptr, -1,
                                           nullptr, &lineCount);
    EXPECT_EQ(lineCount, 5);
    EXPECT_EQ(height, 5 * 20 - 6);
    EXPECT_EQ(mFont->Texts(), (std::vector<std::wstring>{L"ab", L"cd"}));
}

TEST_F(GraphicsTextTest, RunsLongerThanTheSharedBufferAreWhole)
{
    std::wstring text(5000, L'a');
    text += L"^FF0000^b";
    mFont->mCalls.clear();
    EXPECT_EQ(mG.WriteString(text, 0, 30), 5001 * 10);
    ASSERT_EQ(mFont->mCalls.size(), 2u);
    EXPECT_EQ(mFont->mCalls[0].text.size(), 5000u);
    EXPECT_EQ(mFont->mCalls[1].x, 50000);
}
