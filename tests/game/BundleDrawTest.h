#pragma once

#include "game/Catalogue/Resources.h"
#include "game/SkelvanderApp.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace VaskTest
{

// The real renderer headless on a 480 x 320 landscape screen with groups of the generated
// bundle loaded and their globals filled; skipped when the build writes no bundle.
class BundleDrawTest : public ::testing::Test
{
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // The screen as read back; At(x, y) in landscape pixels (the world turned by +90 degrees).
    struct Pixels
    {
        std::vector<uint8_t> rgba;
        std::array<int, 3> At(int x, int y) const
        {
            const size_t i = (size_t(kWidth - 1 - x) * kHeight + size_t(kHeight - 1 - y)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2]};
        }
    };

    // The session's manager goes with the fixture: so do the globals it filled.
    ~BundleDrawTest() override { Vask::ClearResourceGlobals(); }

  protected:
    void OpenBundle(std::initializer_list<const char*> groups)
    {
#ifndef VASK_BUNDLE_DIR
        GTEST_SKIP() << "the build writes no bundle";
#else
        std::string error;
        ASSERT_TRUE(mSession.Open(VASK_BUNDLE_DIR, "480x320/", kWidth, kHeight, &error)) << error;
        ASSERT_TRUE(mSession.ReadMaps(&error)) << error;
        for (const char* group : groups)
        {
            std::vector<std::string> errors;
            ASSERT_TRUE(mSession.LoadGroup(group, &errors)) << group << ": " << errors.front();
            ASSERT_TRUE(Vask::ExtractResourcesByName(&mSession.GetManager(), group, true)) << group;
        }
#endif
    }

    // Ends the frame, writes it as build/<png> for a person to look at and reads it back.
    Pixels SaveAndRead(const std::string& png)
    {
        std::string error;
        EXPECT_TRUE(mSession.SaveScreen(std::string(VASK_BINARY_DIR) + "/" + png, &error)) << error;
        Pixels pixels;
        pixels.rgba.resize(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kHeight, kWidth, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        return pixels;
    }

    Vask::BundleSession mSession;
};

} // namespace VaskTest
