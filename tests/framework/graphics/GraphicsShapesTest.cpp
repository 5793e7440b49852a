/*
 * Draws shapes through Graphics and checks the result at two levels: the vertices and draw calls
 * the renderer batches up, and the pixels that reach the screen or an off-screen picture. Fixture
 * tests inspect VertexCount while geometry is still queued, then finish the frame or flush before
 * reading pixels or statistics. The batch, the statistics, the screen size and the transform stack
 * are shared outside any one Graphics, so tests reset or unwind what they change. The clipper and
 * the context's own state are tested without the fixture.
 */
#include "RenderTestSupport.h"

#include "framework/core/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PointClipper.h"
#include "framework/graphics/PolyClip.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::Near;
using VaskTest::RendererTest;
using VaskTest::Rgba;

namespace
{

using GraphicsShapes = RendererTest;

TEST_F(GraphicsShapes, FillRectBlendsPremultipliedColour)
{
    Graphics g;
    g.SetColor(Color(255, 0, 0, 128));
    g.FillRect(10, 10, 4, 4);
    g.SetColor(Color(255, 255, 255));
    g.FillRect(20, 10, 4, 4);
    g.SetColor(Color(255, 0, 0, 128));
    g.FillRect(20, 10, 4, 4);
    FinishFrame();
    // Over transparent black: the premultiplied colour itself.
    EXPECT_TRUE(Near(Probe(11, 11), {128, 0, 0, 128}));
    // Over opaque white: src + dst * (1 - 128/255).
    EXPECT_TRUE(Near(Probe(21, 11), {255, 127, 127, 255}));
    // The right edge is exclusive: a fill at 10 with width 4 covers 10 to 13.
    EXPECT_TRUE(Near(Probe(14, 11), {0, 0, 0, 0}));
}

// Additive drawing into the screen goes through the alpha blend with alpha 0: its colours are
// exactly those of a true additive blend (drawn here into an off-screen picture), the screen's
// alpha is left as it was.
TEST_F(GraphicsShapes, AdditiveFillsAddUp)
{
    struct Case
    {
        Color base, added;
    };
    const Case cases[] = {
        {Color(0, 0, 0, 0), Color(200, 100, 0, 128)},      // over nothing: adds up twice
        {Color(30, 60, 90), Color(200, 100, 0, 128)},      // over an opaque fill
        {Color(250, 10, 128), Color(255, 255, 255, 200)},  // saturates
        {Color(40, 50, 60, 100), Color(17, 33, 250, 255)}, // over a half-transparent fill
    };
    MemoryImage picture;
    picture.Create(64, 8, PixelFormat_RGBA8888);
    std::unique_ptr<Graphics> pg(picture.GetGraphics());
    Graphics g;
    // Both targets get the same squares at the same places, so their pixels can be compared index
    // by index. The picture shows the true additive result that the screen has to match.
    for (Graphics* target : {&g, pg.get()})
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            const int x = 4 * int(i);
            target->SetDrawMode(0);
            target->SetColor(cases[i].base);
            target->FillRect(x, 0, 2, 2);
            target->SetDrawMode(1);
            target->SetColor(cases[i].added);
            target->FillRect(x, 0, 2, 2);
            target->FillRect(x, 0, 2, 2);
        }
    // The squares may still be queued, so they are flushed before the picture's framebuffer is
    // bound and read directly.
    FlushGraphics();
    OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, picture.mFrameBuffer);
    std::vector<Rgba> added;
    for (size_t i = 0; i < std::size(cases); ++i)
        added.push_back(ProbeBound(4 * int(i), 0));
    LastDrawTarget = ~0u; // bound behind the renderer's back
    FinishFrame();
    // One pass adds 200 * 128/255, about 100, to red and about 50 to green; two passes give 200
    // and 100. Alpha adds up as well, 128 + 128, and saturates at 255.
    EXPECT_TRUE(Near(added[0], {200, 100, 0, 255}, 1));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Rgba screen = Probe(4 * int(i), 0);
        // Here the targets differ: in the first case the picture's alpha reaches 255 while the
        // screen's stays at the base value 0.
        const int baseAlpha = cases[i].base.mAlpha;
        EXPECT_EQ(screen[0], added[i][0]) << i;
        EXPECT_EQ(screen[1], added[i][1]) << i;
        EXPECT_EQ(screen[2], added[i][2]) << i;
        EXPECT_EQ(screen[3], baseAlpha) << i;
    }
}

TEST_F(GraphicsShapes, SameStateQuadsShareOneDrawCallAndABlendChangeSplitsThem)
{
    Graphics g;
    g.SetColor(Color(10, 20, 30));
    g.FillRect(0, 0, 5, 5);
    g.FillRect(10, 0, 5, 5);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 1);

    // Into the screen additive quads join the alpha-blended ones.
    ResetRenderStats();
    g.FillRect(0, 0, 5, 5);
    g.SetDrawMode(1);
    g.FillRect(10, 0, 5, 5);
    g.SetDrawMode(0);
    // The modes run 0, 1, 0, so a split on either change would show up as more than one draw call.
    g.FillRect(20, 0, 5, 5);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 1);
    EXPECT_EQ(GetRenderStats().blendChanges, 0);

    // Into a picture the blend changes.
    MemoryImage picture;
    picture.Create(32, 8, PixelFormat_RGBA8888);
    std::unique_ptr<Graphics> pg(picture.GetGraphics());
    // Reset after the picture is set up, so that the counts below cover just the two fills.
    ResetRenderStats();
    pg->SetColor(Color(10, 20, 30, 128));
    pg->FillRect(0, 0, 5, 5);
    pg->SetDrawMode(1);
    pg->FillRect(10, 0, 5, 5);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
    EXPECT_EQ(GetRenderStats().blendChanges, 1);

    // Mode 2 counts as another mode but blends like mode 0.
    ResetRenderStats();
    g.SetDrawMode(2);
    g.FillRect(0, 0, 5, 5);
    g.SetDrawMode(0);
    g.FillRect(10, 0, 5, 5);
    FinishFrame();
    // Two calls although the blending is the same: a batch is split on the mode number, not on the
    // blend it leads to.
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
}

// An opaque fill of the whole target is done as a clear, with the picture a shaded fill gives:
// over what was drawn before it, under what comes after, turned with the screen, and not beyond
// a screen limit (which keeps the shaded fill).
TEST_F(GraphicsShapes, OpaqueFillOfTheWholeTargetPaintsAsAShadedOne)
{
    // Draws one scene and returns the screen's pixels. With whole set, a single fill covers the
    // target and can become a clear; otherwise two halves cover the same pixels, and since neither
    // spans the target both stay shaded. The translucent squares before and after show whether the
    // fill keeps its place in the drawing order.
    const auto scene = [](bool whole, bool limited)
    {
        BeginFrame();
        Graphics g;
        g.SetColor(Color(10, 200, 30, 128));
        g.FillRect(5, 5, 50, 50);
        const TRect<int> limit(100, 50, 200, 100);
        if (limited)
            LimitScreenDrawing(&limit);
        g.SetColor(Color(40, 50, 60));
        if (whole)
            g.FillRect(0, 0, kLong, kShort);
        else
        {
            g.FillRect(0, 0, kLong, kShort / 2);
            g.FillRect(0, kShort / 2, kLong, kShort - kShort / 2);
        }
        // Lifted before the last square, which at (20,20) lies outside the limit and would
        // otherwise be cut away. It also ends the use of a pointer to a local variable.
        if (limited)
            LimitScreenDrawing(nullptr);
        g.SetColor(Color(255, 0, 0, 128));
        g.FillRect(20, 20, 10, 10);
        Vask::SwitchToMainContext();
        Vask::EndFrame();
        // Waits for the drawing to complete before the pixels are read back.
        glFinish();
        return ReadScreen().rgba;
    };
    for (const bool limited : {false, true})
    {
        SCOPED_TRACE(limited ? "limited" : "whole screen");
        EXPECT_EQ(scene(false, limited), scene(true, limited));
    }

    struct Case
    {
        const char* name;
        int alpha;
        int drawMode;
        int x;
        long drawCalls;
    };
    // A clear shows up as zero draw calls. Each of the last three cases breaks one condition:
    // alpha 254 is just short of opaque, mode 1 has to add to what is there, and x = 1 leaves the
    // first column uncovered.
    const std::vector<Case> cases = {
        {"opaque", 255, 0, 0, 0},   {"mode 2", 255, 2, 0, 0},        {"translucent", 254, 0, 0, 1},
        {"additive", 255, 1, 0, 1}, {"not the whole", 255, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeginFrame();
        ResetRenderStats();
        Graphics g;
        g.SetDrawMode(c.drawMode);
        g.SetColor(Color(40, 50, 60, c.alpha));
        g.FillRect(c.x, 0, kLong, kShort);
        // Queued quads are counted as a draw call only once they are sent, so the flush must come
        // before the check.
        FlushGraphics();
        EXPECT_EQ(c.drawCalls, GetRenderStats().drawCalls);
    }

    // An off-screen picture is a whole target too.
    MemoryImage picture;
    picture.Create(64, 32, PixelFormat_RGBA8888);
    std::unique_ptr<Graphics> pg(picture.GetGraphics());
    ResetRenderStats();
    pg->SetColor(Color(40, 50, 60));
    pg->FillRect(0, 0, 64, 32);
    FlushGraphics();
    EXPECT_EQ(0, GetRenderStats().drawCalls);
    OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, picture.mFrameBuffer);
    // Opposite corners show that the clear reached the whole picture.
    EXPECT_TRUE(Near(ProbeBound(0, 0), {40, 50, 60, 255}, 0));
    EXPECT_TRUE(Near(ProbeBound(63, 31), {40, 50, 60, 255}, 0));
    LastDrawTarget = ~0u; // bound behind the renderer's back
    SwitchToMainContext();
}

TEST_F(GraphicsShapes, FillRectClipsAndSkipsEmptyRequests)
{
    Graphics g;
    g.SetColor(Color(0, 255, 0));
    g.SetClipRect(0, 0, 100, 100);
    g.FillRect(0, 0, 10, 0);
    g.SetColor(Color(0, 255, 0, 0));
    g.FillRect(0, 0, 10, 10);
    // Neither the zero height nor the zero alpha fill put anything into the batch.
    EXPECT_EQ(VertexCount, 0);

    g.SetColor(Color(0, 255, 0));
    g.SetClipRect(0, 0, 3, 3);
    // Covers -5 to 4 on both axes; the clip leaves 0 to 2, so (2,2) is the last pixel painted.
    g.FillRect(-5, -5, 10, 10);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(2, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Probe(3, 2), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(2, 3), {0, 0, 0, 0}));
}

TEST_F(GraphicsShapes, DrawRectOutlinesBothEndsInclusive)
{
    Graphics g;
    g.SetColor(Color(255, 255, 0));
    // Unlike FillRect, a size of 5 reaches from 10 to 15, six pixels a side, and the inside stays
    // empty.
    g.DrawRect(10, 10, 5, 5);
    FinishFrame();
    for (int i = 10; i <= 15; ++i)
    {
        EXPECT_TRUE(Near(Probe(i, 10), {255, 255, 0, 255})) << i;
        EXPECT_TRUE(Near(Probe(i, 15), {255, 255, 0, 255})) << i;
        EXPECT_TRUE(Near(Probe(10, i), {255, 255, 0, 255})) << i;
        EXPECT_TRUE(Near(Probe(15, i), {255, 255, 0, 255})) << i;
    }
    EXPECT_TRUE(Near(Probe(12, 12), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(16, 12), {0, 0, 0, 0}));
}

TEST_F(GraphicsShapes, TransformStackRotatesTheClippedRectangle)
{
    Graphics g;
    g.SetColor(Color(255, 0, 255));
    VaskTransform2D t;
    t.Translate(100.0f, 50.0f);
    // The stack is static, so a transform left on it would also move what other contexts draw;
    // hence the pop right after the fill. The translation puts the 4 by 2 rectangle at (100,50),
    // and nothing appears at its untransformed place.
    Graphics::PushTransform(t);
    g.FillRect(0, 0, 4, 2);
    Graphics::PopTransform();
    FinishFrame();
    EXPECT_TRUE(Near(Probe(101, 51), {255, 0, 255, 255}));
    EXPECT_TRUE(Near(Probe(1, 1), {0, 0, 0, 0}));
}

TEST_F(GraphicsShapes, ClippedPolygonKeepsTheClipperEdgeOrder)
{
    Graphics g;
    g.SetColor(Color(255, 255, 255));
    g.SetClipRect(0, 0, 100, 100);
    // Top-left, top-right, bottom-right, bottom-left; the left corners lie left of the clip.
    const TPoint<int> square[] = {{-10, 10}, {50, 10}, {50, 50}, {-10, 50}};
    g.PolyFill(square, 4);
    // Read before the frame is finished, while the vertices are still in the batch. Four clipped
    // corners make a fan of two triangles, six vertices; the assert keeps the loop from reading
    // past them.
    ASSERT_EQ(VertexCount, 6);
    // Fan from the crossing on the top edge: (0,10) (50,10) (50,50), (0,10) (50,50) (0,50).
    const float expected[6][2] = {{0, 10}, {50, 10}, {50, 50}, {0, 10}, {50, 50}, {0, 50}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(VaskTest::BatchPosition(i)[0], expected[i][0]) << i;
        EXPECT_EQ(VaskTest::BatchPosition(i)[1], expected[i][1]) << i;
    }
    FinishFrame();
    EXPECT_TRUE(Near(Probe(0, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(49, 49), {255, 255, 255, 255}));
}

TEST_F(GraphicsShapes, PolygonsInsideKeepTheirOrderAndOutsideDrawNothing)
{
    Graphics g;
    g.SetColor(Color(255, 255, 255));
    const TPoint<int> two[] = {{0, 0}, {10, 10}};
    // Fewer than three points enclose no area, so nothing is queued.
    g.PolyFill(two, 2);
    EXPECT_EQ(VertexCount, 0);

    const TPoint<int> outside[] = {{500, 10}, {520, 10}, {520, 30}};
    g.PolyFill(outside, 3);
    EXPECT_EQ(VertexCount, 0);

    const TPoint<int> inside[] = {{30, 10}, {40, 20}, {20, 20}};
    g.PolyFill(inside, 3);
    ASSERT_EQ(VertexCount, 3);
    EXPECT_EQ(VaskTest::BatchPosition(0)[0], 30);
    EXPECT_EQ(VaskTest::BatchPosition(1)[0], 40);
    EXPECT_EQ(VaskTest::BatchPosition(2)[0], 20);
    FlushGraphics();
}

TEST(PolygonClipper, EdgePointsAndInterpolatedColours)
{
    // On the left edge stays; on the right edge is outside and replaced by crossings on it.
    VertexList in;
    in.push_back(VERTEX{0, 0, 0, 0, 0});
    in.push_back(VERTEX{10, 0, 0, 0, 0});
    in.push_back(VERTEX{10, 10, 0, 0, 0});
    VertexList out;
    // The comparison tells which points are outside: with less, x < 0 is, so a point at exactly 0
    // is kept. The first argument selects the x coordinate.
    PointClipper<std::less<float>>().ClipPoints(0, 0.0f, in, out);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].x, 0.0f);

    out.clear();
    VertexList tri;
    tri.push_back(VERTEX{0, 0, 0, 0, 0});
    tri.push_back(VERTEX{20, 0, 0, 0, 0});
    tri.push_back(VERTEX{0, 20, 0, 0, 0});
    // With greater_equal, x >= 20 is outside, so (20,0) itself is dropped. Both edges that meet
    // there cross the limit at that same place, so it comes back twice and three points become
    // four.
    PointClipper<std::greater_equal<float>>().ClipPoints(0, 20.0f, tri, out);
    ASSERT_EQ(out.size(), 4);
    // Closing edge (0,20)->(0,0) first, then (0,0)->(20,0) crossing at the edge, then back.
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[1].x, 20.0f);
    EXPECT_EQ(out[2].x, 20.0f);
    EXPECT_EQ(out[2].y, 0.0f);
    EXPECT_EQ(out[3].x, 0.0f);
    EXPECT_EQ(out[3].y, 20.0f);

    const VERTEX black{0, 0, 0xFF000000u, 0, 0};
    const VERTEX red{0, 0, 0xFFFF0000u, 0, 0};
    // Halfway is 127.5, cut to 127 in both directions. From red to black that requires truncating
    // the final value: cutting the step of -127.5 to -127 first would give 128.
    EXPECT_EQ((Interpolate(black, red, 0.5f).color >> 16) & 255, 127u);
    EXPECT_EQ((Interpolate(red, black, 0.5f).color >> 16) & 255, 127u);
    EXPECT_EQ(Interpolate(red, black, 0.5f).color >> 24, 255u);
}

TEST(PolygonClipper, VertexListGrowsAndCopies)
{
    VertexList list;
    for (int i = 0; i < 250; ++i)
        list.push_back(VERTEX{float(i), 0, 0, 0, 0});
    VertexList copy;
    // Assigns over an existing list, so the assignment operator is tested here, not the copy
    // constructor.
    copy = list;
    ASSERT_EQ(copy.size(), 250);
    EXPECT_EQ(copy[249].x, 249.0f);
    list.clear();
    EXPECT_EQ(list.size(), 0);
}

TEST_F(GraphicsShapes, FansLargerThanTheBatchAreSplit)
{
    // A 3000-gon fan needs 2998 triangles (8994 vertices), more than one batch.
    std::vector<TPoint<int>> points;
    for (int i = 0; i < 3000; ++i)
    {
        const double a = 2.0 * M_PI * i / 3000.0;
        points.emplace_back(int(std::lround(240 + 1000 * std::cos(a))),
                            int(std::lround(160 + 1000 * std::sin(a))));
    }
    Graphics g;
    g.SetColor(Color(0, 0, 255));
    // Wider than the screen, so the clipper keeps every vertex.
    g.mClipRect = TRect<int>(-2000, -2000, 4000, 4000);
    // The clip was written straight to the field because SetClipRect cuts its rectangle to the
    // screen. The radius of 1000 puts the whole screen inside the polygon, so both the centre and
    // the corner must be painted.
    g.PolyFill(points.data(), int(points.size()));
    // What remains queued must fit in one batch; the part before it has already been sent.
    EXPECT_LE(VertexCount, kMaxBatchVertices);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
    EXPECT_TRUE(Near(Probe(240, 160), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Probe(0, 0), {0, 0, 255, 255}));
}

TEST_F(GraphicsShapes, LinesIgnoreTheClip)
{
    Graphics g;
    g.SetColor(Color(255, 0, 0));
    g.SetClipRect(0, 0, 5, 5);
    // The line at x = 100 lies far outside the 5 by 5 clip, yet both its ends are queued and it is
    // painted.
    g.DrawLine(100, 100, 100, 120);
    EXPECT_EQ(CurrentPrimitive, GL_LINES);
    EXPECT_EQ(VertexCount, 2);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(100, 110), {255, 0, 0, 255}));
}

TEST_F(GraphicsShapes, TexturedTrianglesAreSentInPiecesThatFitTheBatch)
{
    // A white texture leaves the vertex colour unchanged, so the probe sees the colour alone.
    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    Image image(PixelFormat_RGBA8888, 16, 16, pixels.data());
    std::vector<std::array<TriVertex, 3>> storage(3000);
    // Tiny filler triangles, well away from the probed pixel.
    for (auto& tri : storage)
        tri = {TriVertex(200, 200, 0, 0), TriVertex(201, 200, 1, 0), TriVertex(200, 201, 0, 1)};
    // One visible triangle whose colour has an alpha byte of 0: drawn opaque red.
    storage[2999] = {TriVertex(10, 10, 0, 0, 0x00FF0000u), TriVertex(20, 10, 0.9f, 0, 0x00FF0000u),
                     TriVertex(10, 20, 0, 0.9f, 0x00FF0000u)};
    Graphics g;
    // The cast relies on std::array<TriVertex, 3> being laid out like a plain array of three. The
    // visible triangle is the last one, so its pixel also proves that the final piece was sent.
    g.DrawTrianglesTex(&image, reinterpret_cast<const TriVertex(*)[3]>(storage.data()), 3000);
    EXPECT_LE(VertexCount, kMaxBatchVertices);
    FinishFrame();
    // 2698 triangles, then 302.
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
    EXPECT_TRUE(Near(Probe(12, 12), {255, 0, 0, 255}));
}

// The screen size the renderer is handed, and the full clip rectangle of a new context.
struct ScreenSize
{
    ScreenSize(int width, int height) : mWidth(width), mHeight(height) { SetScreenSize(width, height); }
    // Puts the shared size back to zero, so that a later test does not inherit this one.
    ~ScreenSize() { SetScreenSize(0, 0); }
    int mWidth;
    int mHeight;
};

TEST(GraphicsState, ClipRectsTruncateTheTranslation)
{
    // Must exist before the Graphics, whose first clip rectangle is taken from the screen size.
    ScreenSize app(480, 320);
    Graphics g;
    EXPECT_EQ(g.mClipRect.mWidth, app.mWidth);
    EXPECT_EQ(g.mClipRect.mHeight, app.mHeight);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));

    g.mTransX = 5.7f;
    g.SetClipRect(0, 0, 10, 10);
    EXPECT_EQ(g.mClipRect.mX, 5);
    // -0.5 is cut toward zero. Rounding down would start at -1, and trimming that to the screen
    // would leave a width of 9, not 10.
    g.mTransX = -0.5f;
    g.SetClipRect(0, 0, 10, 10);
    EXPECT_EQ(g.mClipRect.mX, 0);
    EXPECT_EQ(g.mClipRect.mWidth, 10);

    g.mTransX = 0;
    // Entirely past the right edge at 480, so the result is the zero rectangle, not an empty one
    // at x = 1000.
    g.SetClipRect(1000, 0, 10, 10);
    EXPECT_EQ(g.mClipRect.mWidth, 0);
    EXPECT_EQ(g.mClipRect.mX, 0);
    // Sharing only the right edge gives a zero-width clip on it.
    g.SetClipRect(app.mWidth, 0, 10, 10);
    EXPECT_EQ(g.mClipRect.mX, app.mWidth);
    EXPECT_EQ(g.mClipRect.mWidth, 0);

    g.SetClipRect(10, 10, 100, 100);
    // ClipRect narrows the current clip: 10 to 110 across stays 100 wide, and 10 to 50 down leaves
    // 40. SetClipRect below starts again from the screen and can widen it.
    g.ClipRect(0, 0, 200, 50);
    EXPECT_EQ(g.mClipRect.mWidth, 100);
    EXPECT_EQ(g.mClipRect.mHeight, 40);
    g.SetClipRect(0, 0, 200, 200);
    EXPECT_EQ(g.mClipRect.mWidth, 200);
}

TEST(GraphicsState, StateStackAndCopies)
{
    ScreenSize app(320, 480);
    Graphics g;
    // With nothing saved, a pop leaves the state as it is.
    g.PopState();
    EXPECT_EQ(g.mClipRect.mWidth, app.mWidth);

    g.PushState();
    g.SetClipRect(1, 2, 3, 4);
    // Serves just as a non-null pointer whose reset can be seen; no text is drawn with it.
    g.SetFont(reinterpret_cast<Font*>(&g));
    g.SetColor(Color(1, 2, 3));
    g.PopState();
    EXPECT_EQ(g.mClipRect.mWidth, app.mWidth);
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0));

    g.PushState();
    g.Translate(7, 0);
    Graphics copy(g);
    EXPECT_EQ(copy.mTransX, 7.0f);
    // The copy takes the current translation but not the saved states, so its pop has nothing to
    // restore and 7 stays.
    copy.PopState();
    EXPECT_EQ(copy.mTransX, 7.0f);

    g.SetScale(2.0f, 2.0f, 10.0f, 10.0f);
    g.Translate(5, 0);
    // The origin takes in the translation at the time of SetScale, 10 + 7 = 17; the later
    // Translate does not move it.
    EXPECT_EQ(g.mScaleOrigX, 17.0f);
}

TEST(GraphicsState, TransformStackConcatenates)
{
    VaskTransform2D a;
    a.Translate(5, 0);
    VaskTransform2D b;
    b.Scale(2, 2);
    Graphics::PopTransform(); // harmless on an empty stack
    Graphics::PushTransform(a, true);
    Graphics::PushTransform(b, true);
    // b x a: translate first, then scale.
    const VaskVector3 p = Graphics::GetTransformStack().back() * VaskVector3(1, 1, 1);
    // (1 + 5) * 2 = 12; scaling first would give 1 * 2 + 5 = 7. The third component of 1 is what
    // lets the translation take effect.
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.y, 2.0f);
    // Without concatenation the new entry stands alone, so x is just 1 * 2.
    Graphics::PushTransform(b, false);
    EXPECT_EQ((Graphics::GetTransformStack().back() * VaskVector3(1, 1, 1)).x, 2.0f);
    Graphics::PopTransform();
    Graphics::PopTransform();
    Graphics::PopTransform();
    // Three pushes need three pops; the shared stack has to be empty again for the tests that
    // follow.
    EXPECT_TRUE(Graphics::GetTransformStack().empty());
}

} // namespace
