#pragma once

#include "framework/app/VaskAppBase.h"
#include "framework/core/Color.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/ui/DisplayClassSetup.h"
#include "platform/host/GlApi.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace VaskTest
{

// One display size: landscape width and height and its resolution folder.
struct DisplaySize
{
    int width, height;
    const char* folder;
};

// The real renderer headless at a display size of the parameter, with its display class chosen
// (layout scaled) and groups of the generated bundle loaded; skipped when the build writes none.
class DisplayFrameTest : public ::testing::TestWithParam<DisplaySize>
{
  protected:
    // Chooses the display class and opens the bundle with the groups; call from SetUp.
    void OpenBundle(std::initializer_list<const char*> groups)
    {
#ifndef VASK_BUNDLE_DIR
        GTEST_SKIP() << "the build writes no bundle";
#else
        const DisplaySize& d = GetParam();
        Vask::ResetLayoutConstantsForTesting();
        Vask::ApplyDisplayClass(Vask::SelectDisplayClass(d.height, d.width));
        std::string error;
        ASSERT_TRUE(mSession.Open(VASK_BUNDLE_DIR, d.folder, d.width, d.height, &error)) << error;
        ASSERT_TRUE(mSession.ReadMaps(&error)) << error;
        std::vector<std::string> errors;
        for (const char* group : groups)
        {
            ASSERT_TRUE(mSession.LoadGroup(group, &errors)) << group << ": " << errors.front();
            ASSERT_TRUE(Vask::ExtractResourcesByName(&mSession.GetManager(), group, true)) << group;
        }
#endif
    }
    void TearDown() override
    {
        Vask::ClearResourceGlobals();
        Vask::ResetLayoutConstantsForTesting();
        Vask::VaskAppBase::mLayoutScaleFactor = mSavedFactor;
    }

    // Ends the frame, writes it as build/<name>_<width>.png, reads it back and begins the next.
    void Save(const std::string& name)
    {
        const DisplaySize& d = GetParam();
        std::string error;
        const std::string png =
            std::string(VASK_BINARY_DIR) + "/" + name + "_" + std::to_string(d.width) + ".png";
        ASSERT_TRUE(mSession.SaveScreen(png, &error)) << error;
        mPixels.resize(size_t(d.width) * d.height * 4);
        glReadPixels(0, 0, d.height, d.width, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
        ASSERT_TRUE(mSession.ResizeScreen(d.width, d.height, &error)) << error;
    }
    // The saved frame's pixel in landscape coordinates.
    Vask::Color At(int x, int y) const
    {
        const DisplaySize& d = GetParam();
        const size_t i = (size_t(d.width - 1 - x) * d.height + size_t(d.height - 1 - y)) * 4;
        return Vask::Color(mPixels[i], mPixels[i + 1], mPixels[i + 2]);
    }
    int Sum(int x, int y) const
    {
        const Vask::Color c = At(x, y);
        return c.mRed + c.mGreen + c.mBlue;
    }

    int mSavedFactor = Vask::VaskAppBase::mLayoutScaleFactor;
    Vask::BundleSession mSession;
    std::vector<uint8_t> mPixels;
};

// The three display sizes: 480 x 320, 960 x 640 and 1024 x 768.
inline auto ThreeDisplaySizes()
{
    return ::testing::Values(DisplaySize{480, 320, "480x320/"}, DisplaySize{960, 640, "960x640/"},
                             DisplaySize{1024, 768, "1024x768/"});
}

inline std::string DisplaySizeName(const ::testing::TestParamInfo<DisplaySize>& info)
{
    return std::to_string(info.param.width);
}

} // namespace VaskTest
