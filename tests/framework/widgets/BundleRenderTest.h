#pragma once

#include "framework/graphics/VertexBatch.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

using Rgba = std::array<int, 4>;

// Drawing for real, headless, with the resources of the generated bundle's 480x320 folder: one
// session (display, application, resource manager) per test suite, a fresh 480x320 screen per test.
class BundleRenderTest : public ::testing::Test
{
  protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // Opens the session and loads the groups; a failure is reported by every test of the suite.
    static void OpenSession(const std::vector<std::string>& groups)
    {
        sSession = std::make_unique<Vask::BundleSession>();
        std::string error;
        if (!sSession->Open(VASK_BUNDLE_DIR, "480x320/", kWidth, kHeight, &error) ||
            !sSession->ReadMaps(&error))
        {
            sError = error;
            return;
        }
        for (const std::string& group : groups)
        {
            std::vector<std::string> errors;
            if (!sSession->LoadGroup(group, &errors))
                sError = group + ": " + (errors.empty() ? "failed" : errors.front());
        }
    }
    static void TearDownTestSuite() { sSession.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sSession != nullptr);
        ASSERT_EQ(sError, "");
        std::string error;
        ASSERT_TRUE(sSession->ResizeScreen(kWidth, kHeight, &error)) << error;
    }

    // Ends the frame so the screen can be read.
    static void FinishFrame()
    {
        Vask::SwitchToMainContext();
        Vask::EndFrame();
        glFinish();
    }

    // The screen pixel under game pixel (x, y): the portrait screen is turned by +90 degrees.
    static Rgba Probe(int x, int y)
    {
        std::array<uint8_t, 4> p{};
        glReadPixels(kHeight - 1 - y, kWidth - 1 - x, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }

    // The whole screen, read once.
    struct Screen
    {
        std::vector<uint8_t> rgba;
        Rgba At(int x, int y) const
        {
            const size_t i = (size_t(kWidth - 1 - x) * kHeight + size_t(kHeight - 1 - y)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
        // Game pixels of the rectangle whose colour is within tolerance of colour.
        std::vector<std::array<int, 2>> Find(int x, int y, int w, int h, const Rgba& colour,
                                             int tolerance = 8) const
        {
            std::vector<std::array<int, 2>> found;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                    if (IsNear(At(px, py), colour, tolerance))
                        found.push_back({px, py});
            return found;
        }
    };
    static Screen ReadScreen()
    {
        Screen screen;
        screen.rgba.resize(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kHeight, kWidth, GL_RGBA, GL_UNSIGNED_BYTE, screen.rgba.data());
        return screen;
    }

    static bool IsNear(const Rgba& a, const Rgba& b, int tolerance = 2)
    {
        for (int i = 0; i < 4; ++i)
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        return true;
    }

    static Vask::BundleSession& Session() { return *sSession; }

    static inline std::unique_ptr<Vask::BundleSession> sSession;
    static inline std::string sError;
};

inline std::string Show(const Rgba& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

} // namespace VaskTest
