/*
 * Gives the host tests a ready GL screen without a window, a way to read its pixels and an empty
 * folder for files. The fixture opens a display, makes its context current on the test's thread
 * and binds a screen, in that order because each step needs the one before. A test then draws with
 * plain GL calls and checks the result with ProbePortrait.
 */
#pragma once

#include "platform/host/GlApi.h"
#include "platform/host/GlContext.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"
#include "support/PngPixels.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

namespace VaskTest
{

// A headless display whose main context is current on the test's thread, with a 320x480 screen.
class HeadlessScreenTest : public ::testing::Test
{
  protected:
    static constexpr int kShort = 320;
    static constexpr int kLong = 480;

    // A derived fixture can override this to open the display differently. It is called from SetUp
    // and not from a constructor, where the override would not be reached yet.
    virtual Vask::HeadlessOptions Options() const { return {}; }

    void SetUp() override
    {
        std::string error;
        mDisplay = Vask::HeadlessDisplay::Open(Options(), &error);
        ASSERT_TRUE(mDisplay) << error;
        ASSERT_TRUE(mDisplay->MainContext().MakeCurrent());
        mScreen = Vask::ScreenTarget::Create(kShort, kLong, &error);
        ASSERT_TRUE(mScreen) << error;
        // From here on, drawing and glReadPixels use this screen.
        mScreen->Bind();
    }

    void TearDown() override
    {
        // The screen goes first, while its context is still current, as GL objects can only be
        // deleted then. The display is null if SetUp could not open it.
        mScreen.reset();
        if (mDisplay)
            mDisplay->MainContext().Release();
        mDisplay.reset();
    }

    // The colour of portrait pixel (px, py), py counted from the top.
    std::array<uint8_t, 4> ProbePortrait(int px, int py) const
    {
        std::array<uint8_t, 4> pixel{};
        // GL counts rows from the bottom, so py 0 reads row 479 and py 479 reads row 0.
        glReadPixels(px, kLong - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    std::unique_ptr<Vask::HeadlessDisplay> mDisplay;
    std::unique_ptr<Vask::ScreenTarget> mScreen;
};

// A fresh scratch folder for one test.
inline std::string ScratchDir(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::path(VASK_BINARY_DIR) / "test-scratch" / "platform-host" / name;
    std::error_code ec;
    // Removes what an earlier run left, so a test cannot pass on old files.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    if (ec)
        ADD_FAILURE() << "cannot make " << dir << ": " << ec.message();
    return dir.string();
}

} // namespace VaskTest
