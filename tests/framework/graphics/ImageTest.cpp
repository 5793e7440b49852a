#include "RenderTestSupport.h"

#include "framework/core/Color.h"
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/CopyImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"
#include "platform/host/OesFramebuffer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Vask;
using VaskTest::Near;
using VaskTest::Rgba;

namespace
{

// Source pixel (x, y) of a coordinate image: its position in red and green.
Rgba SourceAt(int x, int y)
{
    return {x * 4 + 2, y * 4 + 2, 77, 255};
}

std::unique_ptr<Image> MakeCoordImage(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Rgba c = SourceAt(x, y);
            for (int k = 0; k < 4; ++k)
                pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)] = uint8_t(c[size_t(k)]);
        }
    return std::make_unique<Image>(PixelFormat_RGBA8888, width, height, pixels.data());
}

// Images made while it lives get padded power-of-two textures.
struct PaddedTextures
{
    PaddedTextures() { Image::ForcePowerOf2TexturesForTesting(true); }
    ~PaddedTextures() { Image::ForcePowerOf2TexturesForTesting(false); }
};

class ImageTest : public VaskTest::RendererTest
{
  protected:
    // Every pixel of the w x h box at (x0, y0) shows the source pixel that map gives.
    template <typename Map> void ExpectBox(int x0, int y0, int w, int h, Map map)
    {
        const ScreenPixels screen = ReadScreen();
        int failures = 0;
        for (int dy = 0; dy < h && failures < 5; ++dy)
            for (int dx = 0; dx < w && failures < 5; ++dx)
            {
                const auto [sx, sy] = map(dx, dy);
                const auto result = Near(screen.At(x0 + dx, y0 + dy), SourceAt(sx, sy));
                if (!result)
                {
                    ++failures;
                    ADD_FAILURE() << "at (" << dx << ", " << dy << "): " << result.message();
                }
            }
    }
};

TEST(AnimInfoTest, ComputeAndCelTable)
{
    AnimInfo pingPong;
    pingPong.mAnimType = AnimInfo::AnimType_PingPong;
    pingPong.mFrameDelay = 10;
    pingPong.Compute(4);
    EXPECT_EQ(pingPong.mTotalAnimTime, 60);
    const int expected[] = {0, 1, 2, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pingPong.GetCel(i * 10), expected[i]) << i;

    AnimInfo twoCels;
    twoCels.mAnimType = AnimInfo::AnimType_PingPong;
    twoCels.Compute(2);
    EXPECT_EQ(twoCels.mFrameMap, (std::vector<int>{0, 1}));

    AnimInfo once;
    once.mAnimType = AnimInfo::AnimType_Once;
    once.mFrameDelay = 2;
    once.Compute(5);
    EXPECT_EQ(once.GetCel(9), 4);
    EXPECT_EQ(once.GetCel(10), 4);
    EXPECT_EQ(once.GetCel(1000), 4);
    EXPECT_EQ(once.GetCel(3), 1);

    AnimInfo begin;
    begin.mAnimType = AnimInfo::AnimType_Loop;
    begin.mFrameDelay = 5;
    begin.Compute(3, 30, 0);
    EXPECT_EQ(begin.mPerFrameDelay, (std::vector<int>{30, 5, 5}));
    EXPECT_EQ(begin.mTotalAnimTime, 40);
    EXPECT_EQ(begin.GetCel(29), 0);
    EXPECT_EQ(begin.GetCel(31), 1);
    EXPECT_EQ(begin.GetCel(71), 1);

    AnimInfo end;
    end.mAnimType = AnimInfo::AnimType_Loop;
    end.mFrameDelay = 5;
    end.Compute(3, 0, 20);
    EXPECT_EQ(end.mPerFrameDelay, (std::vector<int>{5, 5, 20}));
    EXPECT_EQ(end.GetCel(12), 2);
    EXPECT_EQ(end.GetCel(29), 2);
    EXPECT_EQ(end.GetCel(30), 0);

    AnimInfo zero;
    zero.mFrameDelay = 0;
    zero.Compute(0);
    EXPECT_EQ(zero.mNumCels, 1);
    EXPECT_EQ(zero.mFrameDelay, 1);
}

TEST_F(ImageTest, TextureSizesExtentsAndTexCoords)
{
    std::vector<uint32_t> pixels(100 * 30, 0xFFFFFFFFu);
    // The headless display offers non-power-of-two textures under the extension's full name.
    EXPECT_TRUE(Image::HasNonPowerOf2Textures());
    Image wide(PixelFormat_RGBA8888, 100, 30, pixels.data());
    EXPECT_EQ(wide.mMaxU, 1.0f);
    EXPECT_EQ(wide.mMaxV, 1.0f);
    {
        const PaddedTextures padding;
        EXPECT_FALSE(Image::HasNonPowerOf2Textures());
        Image padded(PixelFormat_RGBA8888, 100, 30, pixels.data());
        EXPECT_EQ(padded.mMaxU, 0.78125f);
        EXPECT_EQ(padded.mMaxV, 0.9375f);
    }
    Image small(PixelFormat_RGBA8888, 16, 16, pixels.data());
    EXPECT_EQ(small.mMaxU, 1.0f);

    // Every format makes a texture that stays bound-neutral.
    glBindTexture(GL_TEXTURE_2D, small.mTexture);
    for (PixelFormat f : {PixelFormat_RGBA4444, PixelFormat_RGBA5551, PixelFormat_RGB565})
    {
        Image image(f, 10, 10, pixels.data());
        EXPECT_EQ(image.mPixelFormat, int(f));
        EXPECT_TRUE(glIsTexture(image.mTexture));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), small.mTexture);
    }

    std::vector<uint32_t> atlasPixels(128 * 128, 0xFFFFFFFFu);
    Image atlas(PixelFormat_RGBA8888, 128, 128, atlasPixels.data());
    auto* sub = new Image(&atlas, 64, 32, 16, 16);
    float u = 0;
    float v = 0;
    sub->GetTexCoord(0, 0, &u, &v);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, 0.25f);
    EXPECT_TRUE(sub->mIsSubImage);
    EXPECT_EQ(sub->mTexture, atlas.mTexture);
    delete sub;
    EXPECT_TRUE(glIsTexture(atlas.mTexture));

    Image ten(PixelFormat_RGBA8888, 10, 10, pixels.data());
    ten.GetTexCoordF(0.999f, 0.5f, &u, &v);
    float pu = 0;
    float pv = 0;
    ten.GetTexCoord(9, 5, &pu, &pv);
    EXPECT_EQ(u, pu);
    EXPECT_EQ(v, pv);

    Image sheet(PixelFormat_RGBA8888, 90, 40, nullptr);
    sheet.mNumCols = 3;
    sheet.mNumRows = 2;
    const TRect<int> cel = sheet.GetCelRect(5);
    EXPECT_EQ(cel.mX, 60);
    EXPECT_EQ(cel.mY, 20);
    EXPECT_EQ(cel.mWidth, 30);
    EXPECT_EQ(cel.mHeight, 20);
    EXPECT_EQ(sheet.GetAnimCel(123), 0);

    const unsigned texture = wide.mTexture;
    {
        Image doomed(PixelFormat_RGBA8888, 4, 4, pixels.data());
        EXPECT_NE(doomed.mTexture, texture);
    }
    EXPECT_TRUE(glIsTexture(texture));
}

TEST_F(ImageTest, PlainDrawIsCutToTheClip)
{
    auto image = MakeCoordImage(32, 32);
    Graphics g;
    g.DrawImage(image.get(), -10, 5);
    ASSERT_EQ(VertexCount, 6);
    // Source (10, 0, 22, 32) at (0, 5).
    EXPECT_EQ(Vertices[0].x, 0);
    EXPECT_EQ(Vertices[0].y, 5 * 8);
    EXPECT_EQ(Vertices[5].x, 22 * 8);
    EXPECT_EQ(Vertices[5].y, 37 * 8);
    float u = 0;
    float v = 0;
    image->GetTexCoord(10, 0, &u, &v);
    EXPECT_EQ(Vertices[0].u, EncodeTexCoord(u));
    FinishFrame();
    ExpectBox(0, 5, 22, 32, [](int dx, int dy) { return std::pair(dx + 10, dy); });
    EXPECT_TRUE(Near(Probe(22, 5), {0, 0, 0, 0}));

    // Wholly outside: nothing, and no target switch.
    ResetRenderStats();
    MemoryImage target;
    target.Create(16, 16, PixelFormat_RGBA8888);
    ResetRenderStats();
    g.DrawImage(image.get(), 500, 5);
    EXPECT_EQ(VertexCount, 0);
    EXPECT_EQ(GetRenderStats().targetSwitches, 0);

    // A translation of 0.7 truncates toward zero.
    g.mTransX = 0.7f;
    g.DrawImage(image.get(), 10, 100);
    EXPECT_EQ(Vertices[0].x, 10 * 8);
    FlushGraphics();
}

// A picture of odd size draws the same from a texture of its exact size as from one padded to
// powers of two: whole, cut by the clip, mirrored and a piece reaching its right and bottom
// edges show their source pixels, and a linear stretch matches inside; on the stretch's right
// and bottom rows the exact texture keeps the edge pixels whole, as on its left and top.
TEST_F(ImageTest, ExactAndPaddedTexturesDrawTheSame)
{
    ScreenPixels shots[2];
    for (const bool padded : {false, true})
    {
        SCOPED_TRACE(padded ? "padded" : "exact");
        std::unique_ptr<Image> image;
        if (padded)
        {
            const PaddedTextures padding;
            image = MakeCoordImage(37, 11);
        }
        else
        {
            image = MakeCoordImage(37, 11);
        }
        EXPECT_EQ(image->mMaxU, padded ? 37.0f / 64.0f : 1.0f);
        EXPECT_EQ(image->mMaxV, padded ? 11.0f / 16.0f : 1.0f);
        BeginFrame();
        Graphics g;
        g.DrawImage(image.get(), 10, 10);
        g.DrawImage(image.get(), -5, 30);
        g.DrawImageMirror(image.get(), 100, 10, true);
        g.DrawImage(image.get(), 150, 10, TRect<int>(20, 3, 17, 8));
        g.DrawImage(image.get(), TRect<int>(10, 60, 74, 22), TRect<int>(0, 0, 37, 11));
        FinishFrame();
        ExpectBox(10, 10, 37, 11, [](int dx, int dy) { return std::pair(dx, dy); });
        ExpectBox(0, 30, 32, 11, [](int dx, int dy) { return std::pair(dx + 5, dy); });
        ExpectBox(100, 10, 37, 11, [](int dx, int dy) { return std::pair(36 - dx, dy); });
        ExpectBox(150, 10, 17, 8, [](int dx, int dy) { return std::pair(20 + dx, 3 + dy); });
        shots[padded ? 1 : 0] = ReadScreen();
    }
    int differing = 0;
    for (int y = 60; y < 81; ++y)
        for (int x = 10; x < 83; ++x)
            differing += Near(shots[0].At(x, y), shots[1].At(x, y)) ? 0 : 1;
    EXPECT_EQ(0, differing);
    // Column (row) d of the stretch samples source position d / 2 - 0.25: 2d + 1 in red (green)
    // inside, the edge pixel's own value where that falls outside the picture.
    EXPECT_TRUE(Near(shots[0].At(83, 64), {SourceAt(36, 0)[0], 9, 77, 255}, 2));
    EXPECT_TRUE(Near(shots[0].At(10, 64), {SourceAt(0, 0)[0], 9, 77, 255}, 2));
    EXPECT_TRUE(Near(shots[0].At(20, 81), {21, SourceAt(0, 10)[1], 77, 255}, 2));
}

TEST_F(ImageTest, NineSliceTilesEdgesAndCentre)
{
    auto image = MakeCoordImage(30, 30);
    Graphics g;
    g.DrawImageBox(TRect<int>(50, 40, 100, 30), image.get());
    // 4 corners, 8 top and 8 bottom tiles, 1 left and 1 right, 8 centre tiles: 30 quads, one batch.
    EXPECT_EQ(VertexCount, 30 * 6);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 1);
    auto axis = [](int d, int length) {
        return d < 10 ? d : d >= length - 10 ? 20 + d - (length - 10) : 10 + (d - 10) % 10;
    };
    ExpectBox(50, 40, 100, 30, [&](int dx, int dy) { return std::pair(axis(dx, 100), axis(dy, 30)); });
    EXPECT_TRUE(Near(Probe(150, 45), {0, 0, 0, 0}));

    // A box whose middle is not a whole number of tiles: the last tile is cut by the box.
    ResetRenderStats();
    BeginFrame();
    g.DrawImageBox(TRect<int>(10, 100, 45, 35), image.get());
    FinishFrame();
    ExpectBox(10, 100, 45, 35, [&](int dx, int dy) { return std::pair(axis(dx, 45), axis(dy, 35)); });
    EXPECT_TRUE(Near(Probe(55, 110), {0, 0, 0, 0}));

    // A 2 x 2 source has zero-sized corners: only the centre is tiled, with the whole source.
    VertexCount = 0;
    auto tiny = MakeCoordImage(2, 2);
    g.DrawImageBox(TRect<int>(0, 0, 4, 4), tiny.get());
    EXPECT_EQ(VertexCount, 4 * 6);
    FlushGraphics();
}

TEST_F(ImageTest, CelsOfASheet)
{
    auto sheet = MakeCoordImage(40, 20);
    sheet->mNumCols = 4;
    sheet->mNumRows = 2;
    Graphics g;
    g.DrawImageCel(sheet.get(), 100, 100, 7);
    g.DrawImageCel(sheet.get(), 200, 100, 8);
    g.DrawImageCel(sheet.get(), 200, 100, -1);
    EXPECT_EQ(VertexCount, 6);
    // A destination of exactly one cel takes the unstretched road.
    g.DrawImageCel(sheet.get(), TRect<int>(150, 100, 10, 10), 0);
    FinishFrame();
    ExpectBox(100, 100, 10, 10, [](int dx, int dy) { return std::pair(30 + dx, 10 + dy); });
    ExpectBox(150, 100, 10, 10, [](int dx, int dy) { return std::pair(dx, dy); });
    EXPECT_TRUE(Near(Probe(205, 105), {0, 0, 0, 0}));
}

TEST_F(ImageTest, MirroredDraws)
{
    auto image = MakeCoordImage(40, 20);
    Graphics g;
    g.DrawImageMirror(image.get(), 100, 50, true);
    // Left 10 destination columns clipped away: source columns 0 to 29, flipped, 10 columns in.
    g.DrawImageMirror(image.get(), -10, 150, true);
    // A source reaching past the image draws nothing.
    const int before = VertexCount;
    g.DrawImageMirror(image.get(), 0, 200, TRect<int>(10, 0, 40, 20), true);
    EXPECT_EQ(VertexCount, before);
    FinishFrame();
    ExpectBox(100, 50, 40, 20, [](int dx, int dy) { return std::pair(39 - dx, dy); });
    ExpectBox(0, 150, 30, 20, [](int dx, int dy) { return std::pair(29 - dx, dy); });

    // Under a transform stack the mirrored blit takes the transformed road.
    BeginFrame();
    VaskTransform2D shift;
    shift.Translate(5, 0);
    Graphics::PushTransform(shift);
    g.DrawImageMirror(image.get(), 100, 50, true);
    Graphics::PopTransform();
    FinishFrame();
    ExpectBox(105, 50, 40, 20, [](int dx, int dy) { return std::pair(39 - dx, dy); });
}

TEST_F(ImageTest, QuarterTurnStaysInItsBox)
{
    auto image = MakeCoordImage(20, 20);
    Graphics g;
    g.DrawImageRotated(image.get(), 100, 100, M_PI / 2);
    FinishFrame();
    // Counter-clockwise on the screen: destination (dx, dy) shows source (19 - dy, dx).
    ExpectBox(100, 100, 20, 20, [](int dx, int dy) { return std::pair(19 - dy, dx); });
    EXPECT_TRUE(Near(Probe(99, 105), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(120, 105), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(105, 120), {0, 0, 0, 0}));
}

TEST_F(ImageTest, TransformedRoadCornersAndClipping)
{
    auto image = MakeCoordImage(20, 10);
    const Color white = Color::White;
    const TRect<int> whole(0, 0, 20, 10);
    const TRect<int> clip(0, 0, 480, 320);

    // Matrix with the identity at (50, 50): centred, corners (40, 45) and (60, 55).
    VaskTransform2D identity;
    image->BltMatrix(50, 50, identity, clip, white, 0, whole, true);
    ASSERT_EQ(VertexCount, 6);
    EXPECT_EQ(VaskTest::BatchPosition(0), (std::array<float, 2>{40, 45}));
    EXPECT_EQ(VaskTest::BatchPosition(5), (std::array<float, 2>{60, 55}));
    FlushGraphics();

    // Stretch of a 10 x 10 source into (100, 50, 20, 40); mirrored, (100, 50) shows u of column 10
    // (the top-right corner of the source quad, its second vertex).
    const TRect<int> src(0, 0, 10, 10);
    image->StretchBlt(TRect<int>(100, 50, 20, 40), src, clip, white, 0, false, false);
    EXPECT_EQ(VaskTest::BatchPosition(0), (std::array<float, 2>{100, 50}));
    EXPECT_EQ(VaskTest::BatchPosition(1), (std::array<float, 2>{120, 50}));
    EXPECT_EQ(VaskTest::BatchPosition(5), (std::array<float, 2>{120, 90}));
    FlushGraphics();
    image->StretchBlt(TRect<int>(100, 50, 20, 40), src, clip, white, 0, false, true);
    float u = 0;
    float v = 0;
    image->GetTexCoord(10, 10, &u, &v);
    EXPECT_EQ(VaskTest::BatchPosition(1), (std::array<float, 2>{100, 50}));
    EXPECT_EQ(Vertices[1].u, EncodeTexCoord(u));
    EXPECT_EQ(VaskTest::BatchPosition(0), (std::array<float, 2>{120, 50}));
    FlushGraphics();

    // Inside the clip: six vertices; a corner on the clip's right edge goes through the clipper.
    const TRect<int> narrow(0, 0, 120, 320);
    image->StretchBlt(TRect<int>(100, 50, 19, 40), src, narrow, white, 0, false, false);
    EXPECT_EQ(VertexCount, 6);
    FlushGraphics();
    image->StretchBlt(TRect<int>(100, 50, 20, 40), src, narrow, white, 0, false, false);
    EXPECT_EQ(VertexCount, 6);
    EXPECT_EQ(VaskTest::BatchPosition(1)[0], 120.0f);
    FlushGraphics();
    image->StretchBlt(TRect<int>(100, 50, 40, 40), src, narrow, white, 0, false, false);
    EXPECT_EQ(VaskTest::BatchPosition(1)[0], 120.0f);
    FlushGraphics();

    // Alpha 0 adds nothing, also under a transform stack.
    VaskTransform2D shift;
    shift.Translate(5, 0);
    Graphics::PushTransform(shift);
    image->Blt(10, 10, whole, Color(255, 255, 255, 0), 0);
    EXPECT_EQ(VertexCount, 0);
    image->Blt(10, 10, whole, white, 0);
    EXPECT_EQ(VaskTest::BatchPosition(0)[0], 15.0f);
    Graphics::PopTransform();
    FlushGraphics();
}

TEST_F(ImageTest, FloatPlacementAndScale)
{
    auto image = MakeCoordImage(20, 20);
    Graphics g;
    g.SetClipRect(0, 0, 20, 20);
    g.DrawImageF(image.get(), 10.5f, 0);
    ASSERT_EQ(VertexCount, 6);
    EXPECT_EQ(VaskTest::BatchPosition(5)[0], 20.5f);
    FlushGraphics();
    g.DrawImageF(image.get(), 10.5f, 0, TRect<int>(0, 0, 20, 20));
    EXPECT_EQ(VaskTest::BatchPosition(5)[0], 19.5f);
    FlushGraphics();

    // Scale 2 about (100, 100): (110, 100) with a 10 x 10 source stretches into (120, 100, 20, 20).
    g.ClearClipRect();
    g.SetScale(2.0f, 2.0f, 100.0f, 100.0f);
    g.DrawImage(image.get(), 110, 100, TRect<int>(0, 0, 10, 10));
    EXPECT_EQ(VaskTest::BatchPosition(0), (std::array<float, 2>{120, 100}));
    EXPECT_EQ(VaskTest::BatchPosition(5), (std::array<float, 2>{140, 120}));
    FlushGraphics();
}

TEST_F(ImageTest, TransformHelperRoads)
{
    auto odd = MakeCoordImage(21, 21);
    Graphics g;
    Transform moved;
    moved.Translate(5, 5);
    g.DrawImageTransform(odd.get(), moved, 100, 100);
    // trunc(100 + 5 - 10.5 + 0.5) = 95.
    EXPECT_EQ(VaskTest::BatchPosition(0), (std::array<float, 2>{95, 95}));
    FlushGraphics();
    BeginFrame();

    // Scaled by (-1, 2): mirrored and twice as tall, the same picture as the matrix road.
    auto image = MakeCoordImage(20, 20);
    Transform flip;
    flip.Scale(-1, 2);
    g.SetFastStretch(true);
    g.DrawImageTransform(image.get(), flip, 100, 100);
    FinishFrame();
    const ScreenPixels cheap = ReadScreen();
    BeginFrame();
    g.DrawImageTransformF(image.get(), flip, 100, 100);
    FinishFrame();
    const ScreenPixels matrix = ReadScreen();
    for (int y = 70; y < 130; ++y)
        for (int x = 80; x < 120; ++x)
            ASSERT_EQ(cheap.At(x, y), matrix.At(x, y)) << x << ", " << y;
    EXPECT_TRUE(Near(cheap.At(90, 80), SourceAt(19, 0)));
    EXPECT_TRUE(Near(cheap.At(109, 119), SourceAt(0, 19)));
}

TEST_F(ImageTest, MemoryImageFormatsAttachComplete)
{
    const OesFramebuffer& fbo = OesFramebuffer::Get();
    for (PixelFormat f :
         {PixelFormat_RGBA8888, PixelFormat_RGBA4444, PixelFormat_RGBA5551, PixelFormat_RGB565})
    {
        MemoryImage image;
        image.Create(20, 20, f);
        fbo.BindFramebuffer(GL_FRAMEBUFFER_OES, image.mFrameBuffer);
        EXPECT_EQ(fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES)) << f;
    }
    SwitchToMainContext();
}

TEST_F(ImageTest, MemoryImageCreateIdsAndSwitches)
{
    MemoryImage first;
    first.Create(100, 30, PixelFormat(0));
    MemoryImage second;
    second.Create(5, 5, PixelFormat_RGBA8888);
    EXPECT_GT(first.mRenderTargetId, 0);
    EXPECT_EQ(second.mRenderTargetId, first.mRenderTargetId + 1);
    EXPECT_EQ(first.mPixelFormat, PixelFormat_RGBA4444);
    EXPECT_EQ(first.mTexWidth, 128);
    EXPECT_EQ(first.mTexHeight, 32);
    EXPECT_EQ(first.mMaxU, 0.78125f);
    EXPECT_EQ(first.mMaxV, 0.9375f);
    EXPECT_EQ(second.mTexWidth, 16);
    // The image stays the current target and is cleared.
    EXPECT_EQ(LastDrawTarget, unsigned(second.mRenderTargetId));
    EXPECT_TRUE(Near(ProbeBound(2, 2), {0, 0, 0, 0}));

    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
    MemoryImage fromPixels(PixelFormat_RGBA8888, 16, 16, pixels.data());
    EXPECT_EQ(fromPixels.mRenderTargetId, 0);
    EXPECT_EQ(fromPixels.mFrameBuffer, 0u);

    ResetRenderStats();
    Graphics onImage(&first);
    Graphics onScreen;
    onImage.SetColor(Color(255, 0, 0));
    onImage.FillRect(0, 0, 4, 4);
    onImage.FillRect(4, 0, 4, 4);
    EXPECT_EQ(GetRenderStats().targetSwitches, 1);
    onScreen.FillRect(0, 0, 1, 1);
    onImage.FillRect(0, 0, 1, 1);
    EXPECT_EQ(GetRenderStats().targetSwitches, 3);
    FlushGraphics();
}

TEST_F(ImageTest, DrawingIntoAMemoryImageThenDrawingIt)
{
    MemoryImage canvas;
    canvas.Create(40, 20, PixelFormat_RGBA4444);
    {
        Graphics g(&canvas);
        g.SetColor(Color(255, 0, 0));
        g.FillRect(0, 0, 40, 20);
        g.SetColor(Color(0, 0, 255));
        g.FillRect(30, 10, 10, 10);
    }
    // Row 0 drawn into the image is its top row when the image is drawn.
    Graphics screen;
    screen.DrawImage(&canvas, 200, 100);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(200, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(229, 109), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(239, 119), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Probe(240, 100), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(200, 120), {0, 0, 0, 0}));
}

// The screen samples a copy of what was drawn into an image: each draw of the image shows the
// picture as it was drawn into up to then, in the same frame too, and its alpha reads back.
TEST_F(ImageTest, AMemoryImageShowsWhatWasDrawnIntoItLast)
{
    MemoryImage canvas;
    canvas.Create(20, 10, PixelFormat_RGBA8888);
    Graphics screen;
    const struct
    {
        Color fill;
        int x;
        Rgba expected;
    } steps[] = {
        {Color(255, 0, 0), 100, {255, 0, 0, 255}},
        {Color(0, 0, 255), 150, {0, 0, 255, 255}},
        {Color(0, 255, 0, 128), 200, {0, 128, 0, 128}},
    };
    for (const auto& step : steps)
    {
        {
            Graphics g(&canvas);
            g.Clear();
            g.SetColor(step.fill);
            g.FillRect(0, 0, 20, 10);
        }
        screen.DrawImage(&canvas, step.x, 50);
    }
    std::vector<uint8_t> alpha;
    ASSERT_TRUE(canvas.ReadAlpha(TRect<int>(0, 0, 2, 1), alpha));
    EXPECT_EQ(alpha, (std::vector<uint8_t>{128, 128}));
    FinishFrame();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.x);
        EXPECT_TRUE(Near(Probe(step.x + 5, 55), step.expected));
        EXPECT_TRUE(Near(Probe(step.x + 25, 55), {0, 0, 0, 0}));
    }
}

// The warm-up draws off the screen and leaves the batch as it found it: the screen keeps what
// was drawn before and shows what is drawn after, from an image made after the warm-up's own
// images were deleted.
TEST_F(ImageTest, WarmingUpTheDrawStatesLeavesTheScreenAlone)
{
    Graphics screen;
    screen.SetColor(Color(255, 0, 0));
    screen.FillRect(10, 10, 10, 10);
    auto before = MakeCoordImage(8, 8);
    screen.DrawImage(before.get(), 40, 10);
    WarmUpDrawStates();
    EXPECT_EQ(LastDrawTarget, 0u);
    auto after = MakeCoordImage(8, 8);
    screen.DrawImage(after.get(), 60, 10);
    screen.DrawImage(before.get(), 80, 10);
    FinishFrame();
    EXPECT_TRUE(Near(Probe(0, 0), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(1, 1), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(Probe(15, 15), {255, 0, 0, 255}));
    for (int x : {40, 60, 80})
    {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Near(Probe(x + 3, 13), SourceAt(3, 3)));
    }
}

TEST_F(ImageTest, CopyImageStartsAtTheRectangle)
{
    auto source = MakeCoordImage(64, 64);
    std::unique_ptr<DDImage> copy(CopyImage(source.get(), TRect<int>(10, 20, 30, 40)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 30);
    EXPECT_EQ(copy->GetHeight(), 40);
    EXPECT_EQ(copy->mPixelFormat, PixelFormat_RGBA8888);
    FlushGraphics();
    OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, copy->mFrameBuffer);
    EXPECT_TRUE(Near(ProbeBound(0, 0), SourceAt(10, 20)));
    EXPECT_TRUE(Near(ProbeBound(29, 39), SourceAt(39, 59)));
    EXPECT_TRUE(Near(ProbeBound(30, 0), {0, 0, 0, 0}));
    LastDrawTarget = ~0u; // the test bound a framebuffer behind the renderer's back

    Graphics g;
    g.DrawImage(copy.get(), 300, 200);
    FinishFrame();
    ExpectBox(300, 200, 30, 40, [](int dx, int dy) { return std::pair(10 + dx, 20 + dy); });
}

} // namespace

namespace
{

TEST_F(ImageTest, AtlasEntriesShareBindingAndFilter)
{
    auto atlas = MakeCoordImage(32, 32);
    Image left(atlas.get(), 0, 0, 16, 32);
    Image right(atlas.get(), 16, 0, 16, 32);
    Graphics g;
    g.DrawImage(&left, 0, 0);
    ResetRenderStats();
    g.DrawImage(&left, 20, 0);
    g.DrawImage(&right, 40, 0);
    EXPECT_EQ(GetRenderStats().textureBinds, 0);
    EXPECT_EQ(GetRenderStats().drawCalls, 0);
    EXPECT_EQ(VertexCount, 18);

    // Nearest on one entry switches the atlas texture and its flag; a linear draw of the other
    // entry switches it back.
    const TRect<int> src(0, 0, 16, 32);
    left.StretchBlt(TRect<int>(60, 0, 32, 64), src, g.mClipRect, Color::White, 0, true, false);
    EXPECT_FALSE(atlas->mLinearFilter);
    EXPECT_FALSE(left.mLinearFilter);
    EXPECT_EQ(GetRenderStats().filterChanges, 1);
    right.StretchBlt(TRect<int>(100, 0, 32, 64), src, g.mClipRect, Color::White, 0, false, false);
    EXPECT_TRUE(atlas->mLinearFilter);
    EXPECT_EQ(GetRenderStats().filterChanges, 2);
    EXPECT_EQ(GetRenderStats().textureBinds, 0);
    FinishFrame();
    EXPECT_EQ(GetRenderStats().drawCalls, 3);
    ExpectBox(40, 0, 16, 32, [](int dx, int dy) { return std::pair(16 + dx, dy); });
}

} // namespace

// A draw that reaches no pixel (beyond the screen, the screen's limit, its clip or an off-screen
// picture's edges) binds no texture and flushes nothing: the draws around it join one batch and
// the pixels are those drawn without it. A draw reaching one pixel is drawn.
TEST_F(ImageTest, DrawsThatReachNoPixelBindNothing)
{
    auto image = MakeCoordImage(20, 10);
    auto other = MakeCoordImage(20, 10);
    const Color white = Color::White;
    const TRect<int> whole(0, 0, 20, 10);
    // The screen's limit: the left half.
    const TRect<int> limit(0, 0, 240, 320);
    struct Case
    {
        const char* name;
        void (*draw)(Image* other, const TRect<int>& whole, const Color& white);
        bool reaches;
    };
    const Case cases[] = {
        {"left of the screen",
         [](Image* o, const TRect<int>& w, const Color& c) { o->Blt(-21, 100, w, c, 0); }, false},
        {"below the screen, zoomed",
         [](Image* o, const TRect<int>& w, const Color& c)
         {
             VaskTransform2D zoom;
             zoom.Scale(2.0f, 2.0f);
             Graphics::PushTransform(zoom);
             o->Blt(100, 161, w, c, 1);
             Graphics::PopTransform();
         },
         false},
        {"beyond the limit, turned",
         [](Image* o, const TRect<int>& w, const Color& c)
         { o->BltRotated(300, 100, w, TRect<int>(0, 0, 480, 320), c, 0, 0.5, 10.0f, 5.0f, false); },
         false},
        {"outside its clip",
         [](Image* o, const TRect<int>& w, const Color& c)
         { o->BltRotated(150, 100, w, TRect<int>(0, 0, 120, 320), c, 0, 0.5, 10.0f, 5.0f, false); },
         false},
        {"triangles beyond the limit",
         [](Image* o, const TRect<int>&, const Color& c)
         {
             const TriVertex triangle[1][3] = {{{250, 10, 0, 0}, {270, 10, 1, 0}, {250, 30, 0, 1}}};
             o->BltTrianglesTex(triangle, 1, TRect<int>(0, 0, 480, 320), c, 0, 0.0f, 0.0f, true);
         },
         false},
        {"a fill beyond the limit",
         [](Image*, const TRect<int>&, const Color&)
         {
             Graphics g;
             g.SetColor(Color(255, 0, 0));
             g.FillRect(241, 0, 100, 100);
         },
         false},
        {"its last column inside the limit",
         [](Image* o, const TRect<int>& w, const Color& c) { o->Blt(221, 100, w, c, 0); }, true},
    };
    for (const float rotation : {90.0f, -90.0f})
    {
        const bool minus = rotation < 0.0f;
        SetWorldRotation(rotation);
        const auto scene = [&](const Case* miss)
        {
            BeginFrame();
            LimitScreenDrawing(&limit);
            ResetRenderStats();
            image->Blt(10, 10, whole, white, 0);
            if (miss != nullptr)
                miss->draw(other.get(), whole, white);
            image->Blt(40, 10, whole, white, 0);
            LimitScreenDrawing(nullptr);
            FinishFrame();
            return ReadScreen().rgba;
        };
        const std::vector<uint8_t> without = scene(nullptr);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (minus ? ", rotation -90" : ", rotation +90"));
            const std::vector<uint8_t> with = scene(&c);
            const RenderStats stats = GetRenderStats();
            if (c.reaches)
            {
                EXPECT_EQ(stats.textureBinds, 3);
                EXPECT_TRUE(Near(Probe(240, 100, minus), {0, 0, 0, 0}));
                EXPECT_TRUE(Near(Probe(239, 100, minus), SourceAt(18, 0)));
                continue;
            }
            EXPECT_EQ(stats.textureBinds, 1);
            EXPECT_EQ(stats.drawCalls, 1);
            EXPECT_TRUE(with == without);
        }
    }
    SetWorldRotation(90.0f);
    BeginFrame();

    // Into an off-screen picture: beside it, nothing; at its edge, drawn.
    MemoryImage picture;
    picture.Create(16, 16, PixelFormat_RGBA8888);
    std::unique_ptr<Graphics> pg(picture.GetGraphics());
    pg->SetupDestContext();
    ResetRenderStats();
    other->Blt(17, 0, whole, white, 0);
    other->Blt(0, -11, whole, white, 0);
    FlushGraphics();
    EXPECT_EQ(GetRenderStats().textureBinds, 0);
    EXPECT_EQ(GetRenderStats().drawCalls, 0);
    other->Blt(15, 0, whole, white, 0);
    FlushGraphics();
    EXPECT_EQ(GetRenderStats().drawCalls, 1);
    SwitchToMainContext();
}
