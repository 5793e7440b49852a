#include "tests/framework/graphics/RenderTestSupport.h"

#include "framework/app/TextCheckRecorder.h"
#include "framework/app/TextCoverRecorder.h"
#include "framework/app/TextReportFields.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/VaskTransform2D.h"
#include "support/TempDir.h"
#include "tests/framework/app/TenWideFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Vask;
using VaskTest::TenWideFont;

namespace
{

// An RGBA image whose pixel (x, y) has the alpha the function gives (white otherwise).
std::unique_ptr<Image> MakeImage(int width, int height, const std::function<uint8_t(int, int)>& alpha)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = alpha(x, y);
    return std::make_unique<Image>(PixelFormat_RGBA8888, width, height, pixels.data());
}

using TextCoverRecorderTest = VaskTest::RendererTest;

} // namespace

// The line "covered" has its box at (100, 100, 70, 14); its inner box, a margin of 1 in, runs
// from x 101 to 169 and y 101 to 113. Each case draws it, then the art, through a Graphics.
TEST_F(TextCoverRecorderTest, ArtDrawnOverALineHidesItArtBesideItDoesNot)
{
    TenWideFont font;
    const auto solid = MakeImage(40, 20, [](int, int) { return uint8_t(255); });
    const auto clear = MakeImage(40, 20, [](int, int) { return uint8_t(0); });
    // A frame 2 pixels wide round a hole of 76 x 16: the line shows through the hole.
    const auto frame = MakeImage(
        80, 20, [](int x, int y) { return uint8_t(x < 2 || x >= 78 || y < 2 || y >= 18 ? 255 : 0); });
    // Its left column opaque: stretched to 200 wide, the left half of the stretch.
    const auto half = MakeImage(2, 1, [](int x, int) { return uint8_t(x == 0 ? 255 : 0); });
    const struct
    {
        const char* name;
        std::function<void(Graphics&, TextCoverRecorder&)> art;
        bool covered;
    } cases[] = {
        {"an opaque image over the line",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(solid.get(), 150, 95); }, true},
        {"a neighbour's edge over its last letter",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(solid.get(), 166, 95); }, true},
        {"an opaque image beside it",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(solid.get(), 175, 95); }, false},
        {"an image touching only the box's edge",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(solid.get(), 120, 113); }, false},
        {"a transparent image over it",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(clear.get(), 110, 95); }, false},
        {"a frame round it", [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(frame.get(), 97, 97); },
         false},
        {"an opaque filled rectangle",
         [&](Graphics& g, TextCoverRecorder&)
         {
             g.SetColor(Color(0, 0, 80));
             g.FillRect(90, 104, 30, 4);
         },
         true},
        {"an underline along its foot",
         [&](Graphics& g, TextCoverRecorder&)
         {
             g.SetColor(Color(0, 0, 80));
             g.FillRect(100, 111, 70, 1);
         },
         false},
        {"a dimming cover over a locked entry",
         [&](Graphics& g, TextCoverRecorder&)
         {
             g.SetColor(Color(0, 0, 0, 150));
             g.FillRect(90, 90, 100, 40);
         },
         false},
        {"a curtain over the whole screen",
         [&](Graphics& g, TextCoverRecorder&)
         {
             g.SetColor(Color(0, 0, 0));
             g.FillRect(0, 0, 480, 320);
         },
         false},
        {"an additive glow",
         [&](Graphics& g, TextCoverRecorder&)
         {
             g.SetDrawMode(1);
             g.DrawImage(solid.get(), 110, 95);
             g.SetDrawMode(0);
         },
         false},
        {"an image turned over it",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImageRotated(solid.get(), 110, 95, 0.3, 20, 10); },
         false},
        {"a layer in front: a dialog over the screen",
         [&](Graphics& g, TextCoverRecorder& recorder)
         {
             recorder.LayerDrawn(2);
             g.DrawImage(solid.get(), 110, 95);
         },
         false},
        {"an image stretched with its clear half over it",
         [&](Graphics& g, TextCoverRecorder&) { g.DrawImage(half.get(), 0, 90, 200, 30); }, false},
        {"the same image mirrored: its opaque half over it",
         [&](Graphics& g, TextCoverRecorder&)
         { g.DrawImageMirror(half.get(), TRect<int>(0, 90, 200, 30), TRect<int>(0, 0, 2, 1), true); },
         true},
        {"a screen sliding sideways under a frame: the frame over the line's end",
         [&](Graphics& g, TextCoverRecorder& recorder)
         {
             recorder.ScrollingViewDrawn(TRect<int>(0, 0, 480, 320), true, false);
             g.DrawImage(solid.get(), 150, 95);
         },
         false},
        {"a screen sliding sideways: art over the line's middle",
         [&](Graphics& g, TextCoverRecorder& recorder)
         {
             recorder.ScrollingViewDrawn(TRect<int>(0, 0, 480, 320), true, false);
             g.SetColor(Color(0, 0, 80));
             g.FillRect(120, 95, 20, 30);
         },
         true},
        {"a screen sliding up: art over the line's whole height",
         [&](Graphics& g, TextCoverRecorder& recorder)
         {
             recorder.ScrollingViewDrawn(TRect<int>(0, 0, 480, 320), false, true);
             g.DrawImage(solid.get(), 150, 95);
         },
         true},
        {"an opaque image in the frame after",
         [&](Graphics& g, TextCoverRecorder& recorder)
         {
             recorder.SetFrame(2);
             g.DrawImage(solid.get(), 110, 95);
         },
         false},
    };
    for (const auto& c : cases)
    {
        TextCoverRecorder recorder;
        recorder.SetFrame(1);
        recorder.LayerDrawn(1);
        SetTextDrawObserver(&recorder);
        Graphics g;
        g.SetFont(&font);
        g.DrawString(L"covered", 100, 110);
        c.art(g, recorder);
        SetTextDrawObserver(nullptr);
        EXPECT_EQ(recorder.Covers().size(), c.covered ? 1u : 0u) << c.name;
    }

    // An overlay of the layer behind drawn over the line of a layer in front still hides it; so
    // does art drawn into the line's own layer later. A line is recorded once.
    TextCoverRecorder recorder;
    recorder.SetFrame(7);
    recorder.LayerDrawn(2);
    SetTextDrawObserver(&recorder);
    Graphics g;
    g.SetFont(&font);
    g.DrawString(L"in\tfront", 100, 110);
    recorder.LayerDrawn(1);
    g.DrawImage(solid.get(), 110, 95);
    g.DrawImage(solid.get(), 130, 95);
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(recorder.Covers().size(), 1u);
    const std::string line = TextCoverRecorder::FormatLine(recorder.Covers()[0]);
    EXPECT_EQ(line.substr(0, line.find("\tcovered by ")), "7\t100 100 80 14\t110 95 40 20\tin front");
    EXPECT_NE(line.find("\tcovered by an image (40x20, source 0 0 40 20)"), std::string::npos) << line;
}

TEST_F(TextCoverRecorderTest, TheReportListsTextsPastTheirBoxThenTextsCovered)
{
    TenWideFont font;
    const auto solid = MakeImage(40, 20, [](int, int) { return uint8_t(255); });
    TextCheckRecorder checks;
    checks.SetFrame(3);
    SetTextDrawObserver(&checks);
    Graphics g;
    g.SetFont(&font);
    g.DrawString(L"under", 100, 110);
    g.DrawImage(solid.get(), 110, 95);
    g.ClipRect(0, 0, 60, 320);
    g.DrawString(L"too wide", 10, 200);
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(checks.Fit().Overflows().size(), 1u);
    ASSERT_EQ(checks.Cover().Covers().size(), 1u);

    VaskTest::TempDir dir;
    const std::string path = dir / "report.txt";
    ASSERT_TRUE(checks.WriteReport(path));
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), TextFitRecorder::FormatLine(checks.Fit().Overflows()[0]) + "\n" +
                              TextCoverRecorder::FormatLine(checks.Cover().Covers()[0]) + "\n");
    EXPECT_FALSE(checks.WriteReport(dir / "missing/report.txt"));
}

// The line "under" has its box at (100, 100, 50, 14). Each case draws a second text, or a
// labelled picture and art after it.
TEST_F(TextCoverRecorderTest, TextOverAnotherLineHidesItItsOwnShadowDoesNot)
{
    TenWideFont font;
    const struct
    {
        const char* name;
        const wchar_t* text;
        int x, baseline;
        int layer;
        bool covered;
    } cases[] = {
        {"another text over it", L"Tap to Continue", 120, 112, 1, true},
        {"another text across its lower half", L"prompt", 60, 118, 1, true},
        {"another text beside it", L"next", 152, 110, 1, false},
        {"the line below", L"below", 100, 124, 1, false},
        {"its shadow a pixel off", L"under", 101, 111, 1, false},
        {"its outline two pixels off", L"under", 98, 108, 1, false},
        {"the same words far off", L"under", 110, 110, 1, true},
        {"a text of a dialog in front", L"Tap to Continue", 120, 112, 2, false},
    };
    for (const auto& c : cases)
    {
        TextCoverRecorder recorder;
        recorder.SetFrame(1);
        recorder.LayerDrawn(1);
        SetTextDrawObserver(&recorder);
        Graphics g;
        g.SetFont(&font);
        g.DrawString(L"under", 100, 110);
        recorder.LayerDrawn(c.layer);
        g.DrawString(c.text, c.x, c.baseline);
        SetTextDrawObserver(nullptr);
        ASSERT_EQ(recorder.Covers().size(), c.covered ? 1u : 0u) << c.name;
        if (c.covered)
        {
            EXPECT_EQ(recorder.Covers()[0].artName, "the text \"" + ReportText(c.text) + "\"") << c.name;
        }
    }
}

// The value "10,000" lands on (100, 100, 60, 20). A burst from its bin is drawn turned, scaled
// and additively: the light it adds hides the words where it is strong.
TEST_F(TextCoverRecorderTest, APictureThatReadsAsWordsIsALine)
{
    TenWideFont font;
    const auto value = MakeImage(60, 20, [](int, int) { return uint8_t(255); });
    const auto peg = MakeImage(20, 20, [](int, int) { return uint8_t(255); });
    const auto other = MakeImage(60, 20, [](int, int) { return uint8_t(255); });
    const auto clear = MakeImage(20, 20, [](int, int) { return uint8_t(0); });
    // A ray's picture, opaque in its top half only.
    const auto ray = MakeImage(20, 40, [](int, int y) { return uint8_t(y < 20 ? 255 : 0); });
    SetArtLabel(value.get(), L"10,000");
    const auto additive = [](Graphics& g, int rgb, const std::function<void()>& draw)
    {
        g.SetDrawMode(1);
        g.SetColorizeImages(true);
        g.SetColor(Color(rgb));
        draw();
        g.SetColorizeImages(false);
        g.SetDrawMode(0);
    };
    const struct
    {
        const char* name;
        std::function<void(Graphics&)> after;
        bool covered;
    } cases[] = {
        {"a peg drawn over the value", [&](Graphics& g) { g.DrawImage(peg.get(), 110, 100); }, true},
        {"a peg beside it", [&](Graphics& g) { g.DrawImage(peg.get(), 170, 100); }, false},
        {"a text over it", [&](Graphics& g) { g.DrawString(L"Tap", 110, 114); }, true},
        {"a peg drawn under it first", [](Graphics&) {}, false},
        {"a star turned over it", [&](Graphics& g) { g.DrawImageRotated(peg.get(), 115, 100, 0.5, 10, 10); },
         true},
        {"a clear picture turned over it",
         [&](Graphics& g) { g.DrawImageRotated(clear.get(), 115, 100, 0.5, 10, 10); }, false},
        // The ray on (110, 100, 20, 40): upright (scaled a hair) its opaque half lies over the
        // value; turned half a turn about its middle (120, 120) that half lands below the value
        // and its clear half over it.
        {"a ray turned its clear half over it",
         [&](Graphics& g) { g.DrawImageRotated(ray.get(), 110, 100, 3.1415927, 10, 20); }, false},
        {"the ray upright, its opaque half over it",
         [&](Graphics& g)
         {
             Transform stretch;
             stretch.Scale(1.0f, 1.01f);
             g.DrawImageTransformF(ray.get(), stretch, 120.0f, 120.0f);
         },
         true},
        {"a bright additive glow over it",
         [&](Graphics& g) { additive(g, 0x8888FF, [&] { g.DrawImage(peg.get(), 110, 100); }); }, true},
        {"a dim additive ray over it",
         [&](Graphics& g) { additive(g, 0x111122, [&] { g.DrawImage(peg.get(), 110, 100); }); }, false},
        {"a bright additive star turned over it",
         [&](Graphics& g)
         { additive(g, 0xFFFFFF, [&] { g.DrawImageRotated(peg.get(), 115, 100, 0.5, 10, 10); }); },
         true},
    };
    for (const auto& c : cases)
    {
        TextCoverRecorder recorder;
        recorder.SetFrame(1);
        SetTextDrawObserver(&recorder);
        Graphics g;
        g.SetFont(&font);
        g.DrawImage(other.get(), 100, 60); // no label: art like any other
        g.DrawImage(peg.get(), 110, 60);
        g.DrawImage(peg.get(), 110, 100);
        g.DrawImage(value.get(), 100, 100);
        c.after(g);
        SetTextDrawObserver(nullptr);
        ASSERT_EQ(recorder.Covers().size(), c.covered ? 1u : 0u) << c.name;
        if (c.covered)
        {
            EXPECT_EQ(recorder.Covers()[0].text, L"10,000") << c.name;
        }
    }
    SetArtLabel(value.get(), L"");
    EXPECT_EQ(ArtLabelOf(value.get()), nullptr);
    SetArtLabel(peg.get(), L"peg");
    ClearArtLabels();
    EXPECT_EQ(ArtLabelOf(peg.get()), nullptr);
}

// Blocks of text set on their own (floating texts): the block "first" with its shadow has its
// box at (100, 100, 51, 15); each case draws lines after it, in a block of their own, in none, or
// as the block's own next line.
TEST_F(TextCoverRecorderTest, BlocksOfTextSetApartStandApart)
{
    TenWideFont font;
    enum Set
    {
        Own,
        None,
        Same
    };
    struct Line
    {
        const wchar_t* text;
        int x, baseline;
    };
    const struct
    {
        const char* name;
        Line line;
        Set set;
        int layer;
        bool covered;
    } cases[] = {
        {"a block right under it, touching", {L"second", 100, 125}, Own, 1, true},
        {"a block over its lower edge", {L"second", 100, 122}, Own, 1, true},
        {"a block beside it, touching", {L"second", 151, 110}, Own, 1, true},
        {"a block a pixel below", {L"second", 100, 126}, Own, 1, false},
        {"a block far off", {L"second", 300, 110}, Own, 1, false},
        {"a block of a dialog in front", {L"second", 100, 125}, Own, 2, false},
        {"a line of no block right under it", {L"second", 100, 125}, None, 1, false},
        {"its own next line, touching", {L"second", 100, 125}, Same, 1, false},
    };
    for (const auto& c : cases)
    {
        TextCoverRecorder recorder;
        recorder.SetFrame(1);
        recorder.LayerDrawn(1);
        SetTextDrawObserver(&recorder);
        Graphics g;
        g.SetFont(&font);
        const auto draw = [&] { g.DrawString(c.line.text, c.line.x, c.line.baseline); };
        {
            // Its shadow a pixel off does not stand apart from it.
            const TextBlock block;
            g.DrawString(L"first", 101, 111);
            g.DrawString(L"first", 100, 110);
            if (c.set == Same)
                draw();
        }
        recorder.LayerDrawn(c.layer);
        if (c.set == Own)
        {
            const TextBlock block;
            draw();
        }
        else if (c.set == None)
            draw();
        SetTextDrawObserver(nullptr);
        ASSERT_EQ(recorder.Covers().size(), c.covered ? 1u : 0u) << c.name;
        if (c.covered)
        {
            EXPECT_EQ(recorder.Covers()[0].text, L"first") << c.name;
            EXPECT_EQ(recorder.Covers()[0].artName, "the text \"second\" set too close") << c.name;
        }
    }
}

// A labelled picture 60 x 20 drawn under a camera that doubles about the origin, turned a
// quarter about its top-left corner, or moved off the screen's left edge: the checks hear of its
// words where it lands on the screen.
TEST_F(TextCoverRecorderTest, ALabelledPictureCountsWhereACameraOrATurnPutsIt)
{
    TenWideFont font;
    const auto value = MakeImage(60, 20, [](int, int) { return uint8_t(255); });
    SetArtLabel(value.get(), L"10,000");
    VaskTransform2D camera;
    camera.Scale(2.0f, 2.0f);
    const struct
    {
        const char* name;
        std::function<void(Graphics&)> draw;
        bool covered;
        bool cut;
    } cases[] = {
        // Under the camera it lands on (100, 100, 120, 40): a text there covers it, one at its
        // unzoomed place does not.
        {"zoomed, a text over where it lands",
         [&](Graphics& g)
         {
             Graphics::PushTransform(camera);
             g.DrawImage(value.get(), 50, 50);
             Graphics::PopTransform();
             g.DrawString(L"Tap", 150, 130);
         },
         true, false},
        {"zoomed, a text over its unzoomed place",
         [&](Graphics& g)
         {
             Graphics::PushTransform(camera);
             g.DrawImage(value.get(), 50, 50);
             Graphics::PopTransform();
             g.DrawString(L"Tap", 55, 64);
         },
         false, false},
        // A quarter turn about (0, 0) at (100, 100) takes it to (100, 40, 20, 60).
        {"turned, a text over it",
         [&](Graphics& g)
         {
             g.DrawImageRotated(value.get(), 100, 100, 3.1415927 / 2.0, 0, 0);
             g.DrawString(L"T", 104, 74);
         },
         true, false},
        {"turned, off the screen's left edge",
         [&](Graphics& g) { g.DrawImageRotated(value.get(), -5, 100, 3.1415927 / 2.0, 0, 0); }, false, true},
        {"turned off the edge, swinging through a view that slides",
         [&](Graphics& g)
         {
             if (TextDrawObserver* observer = GetTextDrawObserver())
                 observer->ScrollingViewDrawn(TRect<int>(0, 0, 200, 200), true, false);
             g.DrawImageRotated(value.get(), -5, 100, 3.1415927 / 2.0, 0, 0);
         },
         false, false},
    };
    for (const auto& c : cases)
    {
        TextCheckRecorder checks;
        checks.SetScreen(TRect<int>(0, 0, 480, 320));
        checks.SetFrame(1);
        SetTextDrawObserver(&checks);
        Graphics g;
        g.SetFont(&font);
        c.draw(g);
        SetTextDrawObserver(nullptr);
        // A turned picture is told as a chain of boxes along it: one or more of them.
        ASSERT_EQ(checks.Cover().Covers().empty(), !c.covered) << c.name;
        for (const auto& cover : checks.Cover().Covers())
            EXPECT_EQ(cover.text, L"10,000") << c.name;
        EXPECT_EQ(checks.Fit().Overflows().empty(), !c.cut) << c.name;
    }
    ClearArtLabels();
}
