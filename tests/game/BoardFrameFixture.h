#pragma once

#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace VaskTest
{

// A board on the real renderer, headless on a 960 x 640 landscape screen, with groups of the
// generated bundle loaded and their globals filled; skipped when the build writes no bundle.
class BoardFrameFixture : public ::testing::Test
{
  public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;
    using Pixel = std::array<int, 3>;

  protected:
    void OpenBoard(std::initializer_list<const char*> groups)
    {
#ifndef VASK_BUNDLE_DIR
        (void)groups;
        GTEST_SKIP() << "the build writes no bundle";
#else
        Vask::ResetLayoutConstantsForTesting();
        Vask::SelectDisplayClass(kHeight, kWidth);
        std::string error;
        ASSERT_TRUE(mSession.Open(VASK_BUNDLE_DIR, "960x640/", kWidth, kHeight, &error)) << error;
        ASSERT_TRUE(mSession.ReadMaps(&error)) << error;
        std::vector<std::string> errors;
        for (const char* group : groups)
        {
            ASSERT_TRUE(mSession.LoadGroup(group, &errors)) << group << ": " << errors.front();
            ASSERT_TRUE(Vask::ExtractResourcesByName(&mSession.GetManager(), group, true)) << group;
        }
        // The application picks its display class from the platform's display.
        Vask::PlatformEnvironment::SetDisplaySize(kHeight, kWidth);
        mApp = std::make_unique<Vask::SkelvanderApp>();
        mApp->SetImageService(mSession.GetApp().GetImageService());
#endif
    }
    // Makes the board on the application.
    void MakeBoard()
    {
        mBoard = std::make_unique<Vask::Board>(mApp.get());
        mBoard->SetPadLayout(true);
    }
    void TearDown() override
    {
        mBoard.reset();
        mApp.reset();
        Vask::PlatformEnvironment::SetDisplaySize(320, 480);
        Vask::ResetLayoutConstantsForTesting();
        Vask::ClearResourceGlobals();
    }

    // Ends the frame, writes it as build/<png> for a person to look at, reads it back and begins
    // the next frame.
    std::vector<uint8_t> ReadScreen(const std::string& png)
    {
        std::string error;
        EXPECT_TRUE(mSession.SaveScreen(std::string(VASK_BINARY_DIR) + "/" + png, &error)) << error;
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kHeight, kWidth, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_TRUE(mSession.ResizeScreen(kWidth, kHeight, &error)) << error;
        return pixels;
    }
    // A pixel of a read-back screen in landscape pixels (the world turned by +90 degrees).
    static Pixel PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t i = (size_t(kWidth - 1 - x) * kHeight + size_t(kHeight - 1 - y)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static int Sum(const Pixel& p)
    {
        return p[0] + p[1] + p[2];
    }
    static int Diff(const Pixel& a, const Pixel& b)
    {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }

    Vask::BundleSession mSession;
    std::unique_ptr<Vask::SkelvanderApp> mApp;
    std::unique_ptr<Vask::Board> mBoard;
};

} // namespace VaskTest
