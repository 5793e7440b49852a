#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

using Rgba = std::array<int, 4>;

// A headless display with the main context current, a 320x480 portrait screen registered as the
// main framebuffer, the renderer set up for a 480x320 landscape screen (orientation 3: world
// rotation +90), and a frame begun. No application object: the renderer stands alone.
class RendererTest : public ::testing::Test
{
  protected:
    static constexpr int kShort = 320;
    static constexpr int kLong = 480;

    void SetUp() override
    {
        std::string error;
        mDisplay = Vask::HeadlessDisplay::Open(&error);
        ASSERT_TRUE(mDisplay) << error;
        ASSERT_TRUE(mDisplay->MainContext().MakeCurrent());
        mScreen = Vask::ScreenTarget::Create(kShort, kLong, &error);
        ASSERT_TRUE(mScreen) << error;
        Vask::SetMainFrameBuffer(mScreen->Framebuffer());
        // The host binds the screen before the frame, as the view does.
        mScreen->Bind();
        Vask::ForgetGLState();
        Vask::SetScreenSize(kLong, kShort);
        Vask::SetWorldRotation(90.0f);
        Vask::InitGraphics();
        Vask::BeginFrame();
        Vask::ResetRenderStats();
        mFrameBegun = true;
    }

    void TearDown() override
    {
        while (!Vask::Graphics::GetTransformStack().empty())
            Vask::Graphics::PopTransform();
        if (mFrameBegun)
        {
            Vask::FlushGraphics();
            mFrameBegun = false;
        }
        Vask::SetMainFrameBuffer(0);
        mScreen.reset();
        if (mDisplay)
            mDisplay->MainContext().Release();
        mDisplay.reset();
    }

    // Ends the frame and returns drawing to the screen, so it can be read.
    void FinishFrame()
    {
        Vask::SwitchToMainContext();
        Vask::EndFrame();
        glFinish();
    }

    // The screen pixel under game pixel (gx, gy) for world rotation +90 (rotation -90 when minus).
    Rgba Probe(int gx, int gy, bool minus = false) const
    {
        const int col = minus ? gy : kShort - 1 - gy;
        const int rowFromTop = minus ? kLong - 1 - gx : gx;
        std::array<uint8_t, 4> p{};
        glReadPixels(col, kLong - 1 - rowFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }

    // The whole screen, read once; At(gx, gy) as Probe for rotation +90.
    struct ScreenPixels
    {
        std::vector<uint8_t> rgba;
        Rgba At(int gx, int gy) const
        {
            const int col = kShort - 1 - gy;
            const int row = kLong - 1 - gx;
            const size_t i = (size_t(row) * kShort + size_t(col)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
    };
    static ScreenPixels ReadScreen()
    {
        ScreenPixels pixels;
        pixels.rgba.resize(size_t(kShort) * kLong * 4);
        glReadPixels(0, 0, kShort, kLong, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        return pixels;
    }

    // Pixel (x, y) of the framebuffer currently bound (image row 0 is GL row 0).
    static Rgba ProbeBound(int x, int y)
    {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Vask::HeadlessDisplay> mDisplay;
    std::unique_ptr<Vask::ScreenTarget> mScreen;
    bool mFrameBegun = false;
};

// Every channel within tolerance of the expected value.
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 1)
{
    for (int i = 0; i < 4; ++i)
    {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

// A decoded batch vertex position in pixels.
inline std::array<float, 2> BatchPosition(int i)
{
    return {Vask::Vertices[i].x / 8.0f, Vask::Vertices[i].y / 8.0f};
}

} // namespace VaskTest
