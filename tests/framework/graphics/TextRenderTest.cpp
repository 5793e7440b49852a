#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"

#include "RenderTestSupport.h"
#include "TestFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Text drawn for real: glyphs are solid boxes 12 pixels high standing on the baseline.
class TextRenderTest : public RendererTest
{
  protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mLoader = std::make_unique<WhiteSheetImageLoader>();
    }

    void TearDown() override
    {
        // Fonts and sheets hold textures: free them while the context is current.
        mFont.reset();
        mLoader.reset();
        RendererTest::TearDown();
    }

    ImageFont* Load(const TestFontDesc& desc)
    {
        mFont = std::make_unique<ImageFont>(ReadFontData(WriteFont(mDir, desc)));
        EXPECT_TRUE(mFont->mFontData->mInitialized);
        return mFont.get();
    }

    TempDir mDir;
    std::unique_ptr<WhiteSheetImageLoader> mLoader;
    std::unique_ptr<ImageFont> mFont;
};

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

} // namespace

TEST_F(TextRenderTest, ColourCodeTurnsTheRestRed)
{
    TestFontDesc desc;
    desc.widths = {{L'H', 8}, {L'i', 4}, {L' ', 6}, {L't', 6}, {L'h', 8}, {L'e', 8}, {L'r', 6}};
    desc.common = "LayerSetAscent {L} 12;\nLayerSetHeight {L} 16;\n";
    Graphics g;
    g.SetFont(Load(desc));
    g.SetColor(Color::White);
    EXPECT_EQ(g.WriteString(L"Hi ^FF0000^there", 20, 50), 8 + 4 + 6 + 36);
    EXPECT_EQ(g.GetColor(), Color(255, 0, 0, 255));
    FinishFrame();

    const ScreenPixels screen = ReadScreen();
    EXPECT_TRUE(Near(screen.At(22, 44), kWhite));      // H
    EXPECT_TRUE(Near(screen.At(29, 44), kWhite));      // i
    EXPECT_TRUE(Near(screen.At(34, 44), kWhite));      // the space's box
    EXPECT_TRUE(Near(screen.At(40, 44), kRed));        // t
    EXPECT_TRUE(Near(screen.At(20 + 53, 39), kRed));   // last column of the last e
    EXPECT_TRUE(Near(screen.At(20 + 54, 44), kClear)); // past the text
    EXPECT_TRUE(Near(screen.At(22, 50), kClear));      // below the baseline
    EXPECT_TRUE(Near(screen.At(22, 37), kClear));      // above the glyphs
}

TEST_F(TextRenderTest, GlyphsAreDrawnByOrderAcrossTheString)
{
    // Boxes 8 wide, advancing 8. Layer A is drawn 6 pixels left of the pen, so each
    // character's A box overlaps the previous character's B box in columns 2 to 7.
    const struct
    {
        const char* name;
        std::string layerA;
        std::string layerB;
        Rgba overlap;
    } cases[] = {
        {"shadow under fill", "LayerSetBaseOrder {L} -1;\n", "LayerSetBaseOrder {L} 0;\n", kGreen},
        {"fill under shadow", "LayerSetBaseOrder {L} 1;\n", "LayerSetBaseOrder {L} 0;\n", kRed},
        // Orders past either end share the end bucket, where layout order decides: the next
        // character's A box comes after this character's B box.
        {"both beyond the top", "LayerSetBaseOrder {L} 200;\n", "LayerSetBaseOrder {L} 300;\n", kRed},
        {"both below the bottom", "LayerSetBaseOrder {L} -300;\n", "LayerSetBaseOrder {L} -200;\n", kRed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestFontDesc desc;
        desc.widths = {{L'o', 8}};
        // The layers draw normally whatever the context's mode is.
        desc.common = "LayerSetAscent {L} 12;\nLayerSetDrawMode {L} 0;\n";
        desc.layers = {
            TestLayer("A", c.layerA + "LayerSetOffset {L} (-6, 0);\nLayerSetColorMult {L} (1, 0, 0, 1);\n"),
            TestLayer("B", c.layerB + "LayerSetColorMult {L} (0, 1, 0, 1);\n")};
        Graphics g;
        g.SetFont(Load(desc));
        g.SetColor(Color::White);
        g.Clear();
        g.SetDrawMode(1);
        g.DrawString(L"ooo", 100, 60);
        EXPECT_EQ(g.GetColor(), Color::White);
        EXPECT_EQ(g.GetDrawMode(), 1);
        EXPECT_FALSE(g.GetColorizeImages());
        FinishFrame();
        const ScreenPixels screen = ReadScreen();
        EXPECT_TRUE(Near(screen.At(105, 54), c.overlap)) << "first pair";
        EXPECT_TRUE(Near(screen.At(113, 54), c.overlap)) << "second pair";
        EXPECT_TRUE(Near(screen.At(96, 54), kRed));    // A of the first character alone
        EXPECT_TRUE(Near(screen.At(120, 54), kGreen)); // B of the last character alone
        Vask::BeginFrame();
    }
}

TEST_F(TextRenderTest, LayerColoursModulateAndSaturate)
{
    TestFontDesc desc;
    desc.widths = {{L'o', 8}};
    desc.common = "LayerSetAscent {L} 12;\n";
    desc.layers = {
        TestLayer("Main", "LayerSetColorMult {L} (1, 0.5, 1, 1);\nLayerSetColorAdd {L} (0.4, 0, 0, 0);\n")};
    Graphics g;
    g.SetFont(Load(desc));
    g.SetColor(Color(200, 200, 100));
    g.DrawString(L"o", 10, 30);
    FinishFrame();
    // Red 200 + 102 saturates; green is halved.
    EXPECT_TRUE(Near(Probe(14, 24), Rgba{255, 100, 100, 255}, 2));
}

TEST_F(TextRenderTest, RunsBeyondThePoolDrawToTheEnd)
{
    TestFontDesc desc;
    desc.widths = {{L'i', 2}};
    desc.common = "LayerSetAscent {L} 12;\nLayerSetSpacing {L} 1;\n";
    desc.layers = {TestLayer("Shadow", "LayerSetBaseOrder {L} -1;\nLayerSetOffset {L} (0, 1);\n"),
                   TestLayer("Fill")};
    Graphics g;
    ImageFont* font = Load(desc);
    g.SetFont(font);
    g.SetColor(Color::White);
    const std::wstring text(5000, L'i');
    const int width = font->StringWidth(text);
    ASSERT_EQ(width, 5000 * 3 - 1);
    // Placed so that its end is on screen: the last glyph covers x 398 and 399.
    EXPECT_EQ(g.WriteString(text, 400 - width, 100), width);
    FinishFrame();
    const ScreenPixels screen = ReadScreen();
    EXPECT_TRUE(Near(screen.At(398, 95), kWhite));
    EXPECT_TRUE(Near(screen.At(395, 95), kWhite));
    EXPECT_TRUE(Near(screen.At(397, 95), kClear));
    EXPECT_TRUE(Near(screen.At(400, 95), kClear));
}
