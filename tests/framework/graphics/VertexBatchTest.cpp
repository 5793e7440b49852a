/*
 * Covers vertex encoding, batching and what finally reaches the screen. Batch tests call
 * SetupDraw, BeginPrimitive, AddVertex and FlushGraphics in that order and read the shared batch
 * state and the draw call count in between. Screen tests draw through Graphics, end the frame with
 * FinishFrame and read pixels back with Probe, whose last argument selects the -90 rotation.
 */
#include "RenderTestSupport.h"

#include "framework/core/Color.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Vask;
using VaskTest::RendererTest;

namespace
{

TEST(VertexEncoding, PositionsAndTexCoordsUseTheFixedPointTable)
{
    // Positions are in eighths, cut towards zero: -1.99 * 8 = -15.92 gives -15. 4096 * 8 = 32768
    // is one past the int16_t range and wraps to -32768.
    struct Case
    {
        float value;
        int16_t position;
    } positions[] = {{1.06f, 8},         {-0.06f, 0},  {4096.0f, -32768},
                     {-4096.0f, -32768}, {12.5f, 100}, {-1.99f, -15}};
    for (const Case& c : positions)
        EXPECT_EQ(EncodePosition(c.value), c.position) << c.value;

    // Texture coordinates are value * 2048 - 32768, so 0.25 gives 512 - 32768 = -32256.
    struct TexCase
    {
        float value;
        int16_t coord;
    } coords[] = {{0.25f, -32256}, {0.0f, -32768}, {1.0f, -30720}, {0.5f, -31744}};
    for (const TexCase& c : coords)
        EXPECT_EQ(EncodeTexCoord(c.value), c.coord) << c.value;
}

TEST(VertexEncoding, PowersOfTwoAndExtensionWords)
{
    // Exact powers stay as they are, and 0 gives 1.
    const int table[][2] = {{0, 1}, {1, 1}, {2, 2}, {16, 16}, {17, 32}, {100, 128}, {1025, 2048}};
    for (const auto& row : table)
        EXPECT_EQ(GetClosestPowerOf2Above(row[0]), row[1]) << row[0];

    // Only a whole word of the list matches: GL_OES_foo is just the start of an entry and OES_bar
    // just the end of one. An empty name or one holding a space is refused.
    const char* list = "GL_OES_foobar GL_OES_bar GL_EXT_x";
    EXPECT_FALSE(IsExtensionInList(list, "GL_OES_foo"));
    EXPECT_TRUE(IsExtensionInList(list, "GL_OES_foobar"));
    EXPECT_TRUE(IsExtensionInList(list, "GL_OES_bar"));
    EXPECT_TRUE(IsExtensionInList(list, "GL_EXT_x"));
    EXPECT_FALSE(IsExtensionInList(list, "OES_bar"));
    EXPECT_FALSE(IsExtensionInList(list, ""));
    EXPECT_FALSE(IsExtensionInList(list, "GL_OES_bar GL_EXT_x"));
}

TEST(VertexEncoding, PremultipliedColours)
{
    // The result is packed with alpha on top, then blue, green and red. Green 128 at alpha 128
    // becomes 64, which is 0x40.
    EXPECT_EQ(PremultiplyColor(Color(255, 128, 0, 128)), 0x80004080u);
    // A packed alpha byte of 0 is opaque.
    EXPECT_EQ(PremultiplyColor(0x00FF0000u), 0xFF0000FFu);
    EXPECT_EQ(PremultiplyColor(0x80FFFFFFu), 0x80808080u);
}

using VertexBatchTest = RendererTest;

TEST_F(VertexBatchTest, AddVertexStoresEncodedPositionsAndTexCoordsOnlyWhenTextured)
{
    SetupDraw(nullptr, 0, true);
    BeginPrimitive(2, GL_LINES);
    // A marker value, set before AddVertex so that a write to u would show.
    Vertices[0].u = 1234;
    AddVertex(1.06f, -0.06f, 0xFFFFFFFF, 0.25f, 1.0f);
    EXPECT_EQ(Vertices[0].x, 8);
    EXPECT_EQ(Vertices[0].y, 0);
    // Untextured vertices keep whatever the texture fields held.
    EXPECT_EQ(Vertices[0].u, 1234);
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    FlushGraphics();
}

TEST_F(VertexBatchTest, BatchFlushesOnlyWhenTheRequestDoesNotFit)
{
    SetupDraw(nullptr, 0, true);
    BeginPrimitive(8090, GL_TRIANGLES);
    for (int i = 0; i < 8090; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    // 8090 + 6 = 8096 still fits, so the open batch is kept and nothing is drawn.
    BeginPrimitive(6, GL_TRIANGLES);
    EXPECT_EQ(VertexCount, 8090);
    EXPECT_EQ(GetRenderStats().drawCalls, 0);
    // One more vertex makes 8091, and 8091 + 6 = 8097 no longer fits, so the next request flushes
    // first.
    for (int i = 0; i < 1; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    BeginPrimitive(6, GL_TRIANGLES);
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(GetRenderStats().drawCalls, 1);
    EXPECT_EQ(CurrentPrimitive, GL_TRIANGLES);

    // Another primitive type always flushes.
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    BeginPrimitive(2, GL_LINES);
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
    EXPECT_EQ(CurrentPrimitive, GL_LINES);

    // An empty flush draws nothing and closes the primitive.
    FlushGraphics();
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
    EXPECT_EQ(CurrentPrimitive, -1);
}

TEST_F(VertexBatchTest, SecondColourBackFillsTheColourArray)
{
    SetupDraw(nullptr, 0, true);
    BeginPrimitive(3, GL_TRIANGLES);
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    EXPECT_EQ(ColorsCount, 0);
    // While all vertices share one colour no array is filled. The first different colour must
    // write the entries of the earlier vertices as well, hence a count of 3 at once.
    AddVertex(0, 0, 0xFF0000FF, 0, 0);
    EXPECT_EQ(ColorsCount, 3);
    EXPECT_EQ(VertexColors[0], 0xFFFFFFFFu);
    EXPECT_EQ(VertexColors[1], 0xFFFFFFFFu);
    EXPECT_EQ(VertexColors[2], 0xFF0000FFu);
    GLboolean arrayOn = GL_FALSE;
    FlushGraphics();
    // Queried after the flush, since that is when the batch's array state reaches GL.
    glGetBooleanv(GL_COLOR_ARRAY, &arrayOn);
    EXPECT_TRUE(arrayOn);

    // A following one-colour batch switches the array off again.
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFF00FF00, 0, 0);
    EXPECT_EQ(ColorsCount, 0);
    EXPECT_EQ(GlobalColor, 0xFF00FF00u);
    FlushGraphics();
    glGetBooleanv(GL_COLOR_ARRAY, &arrayOn);
    EXPECT_FALSE(arrayOn);
}

TEST_F(VertexBatchTest, FullScreenClipIsExactlyTheCurrentTarget)
{
    // The target is 480 by 320; a clip one row short, or of full size but shifted by a pixel, does
    // not count.
    TRect<int> whole(0, 0, 480, 320);
    TRect<int> shorter(0, 0, 480, 319);
    TRect<int> moved(1, 0, 480, 320);
    EXPECT_TRUE(IsFullScreenClip(&whole));
    EXPECT_FALSE(IsFullScreenClip(&shorter));
    EXPECT_FALSE(IsFullScreenClip(&moved));
}

TEST_F(VertexBatchTest, WorldRotationWaitsForTheNextFrame)
{
    Graphics g;
    g.SetColor(Color(0, 255, 0));
    g.FillRect(10, 20, 1, 1);
    FinishFrame();
    EXPECT_TRUE(VaskTest::Near(Probe(10, 20), {0, 255, 0, 255}));

    // Recorded only: the next draw of this frame still uses +90.
    SetWorldRotation(-90.0f);
    g.SetColor(Color(0, 0, 255));
    g.FillRect(30, 40, 1, 1);
    FinishFrame();
    EXPECT_TRUE(VaskTest::Near(Probe(30, 40), {0, 0, 255, 255}));

    // The recorded -90 takes effect here, so the same rectangle is now found through the -90
    // probe, and nothing of the first frame is left.
    BeginFrame();
    g.FillRect(30, 40, 1, 1);
    FinishFrame();
    EXPECT_TRUE(VaskTest::Near(Probe(30, 40, true), {0, 0, 255, 255}));
    EXPECT_TRUE(VaskTest::Near(Probe(10, 20), {0, 0, 0, 0}));
}

TEST_F(VertexBatchTest, MoreVerticesThanAnnouncedNeverOverrunTheBatch)
{
    SetupDraw(nullptr, 0, true);
    BeginPrimitive(3, GL_TRIANGLES);
    // Only 3 vertices were announced. The batch has to flush itself when full and reopen with the
    // same primitive type: one draw for the full batch, one for the rest.
    for (int i = 0; i < kMaxBatchVertices + 9; ++i)
    {
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
        ASSERT_LE(VertexCount, kMaxBatchVertices);
    }
    EXPECT_EQ(CurrentPrimitive, GL_TRIANGLES);
    FlushGraphics();
    EXPECT_EQ(GetRenderStats().drawCalls, 2);
}

} // namespace

TEST_F(VertexBatchTest, ScreenLimitKeepsDrawingInsideItUnderEitherRotationUntilTheNextFrame)
{
    // Covers x 100 to 299 and y 50 to 199; the probes below sit on these edges and one pixel
    // beyond them.
    const TRect<int> limit(100, 50, 200, 150);
    for (const bool minus : {false, true})
    {
        SCOPED_TRACE(minus ? "rotation -90" : "rotation +90");
        // Must precede BeginFrame, which applies the rotation. The limit must follow it, because
        // the next BeginFrame lifts the limit.
        SetWorldRotation(minus ? -90.0f : 90.0f);
        BeginFrame();
        LimitScreenDrawing(&limit);
        Graphics g;
        g.SetColor(Color(255, 0, 0));
        g.FillRect(0, 0, kLong, kShort);
        FinishFrame();
        // Inside corners drawn; the pixels just outside each side untouched.
        for (const auto& [x, y] :
             {std::pair{100, 50}, std::pair{299, 50}, std::pair{100, 199}, std::pair{299, 199}})
            EXPECT_TRUE(VaskTest::Near(Probe(x, y, minus), {255, 0, 0, 255})) << x << "," << y;
        for (const auto& [x, y] :
             {std::pair{99, 50}, std::pair{300, 199}, std::pair{100, 49}, std::pair{299, 200}})
            EXPECT_TRUE(VaskTest::Near(Probe(x, y, minus), {0, 0, 0, 0})) << x << "," << y;

        // The next frame draws everywhere again.
        BeginFrame();
        g.FillRect(0, 0, kLong, kShort);
        FinishFrame();
        EXPECT_TRUE(VaskTest::Near(Probe(10, 10, minus), {255, 0, 0, 255}));
    }
}
