/*
 * Checks how the size of the physical display selects a resolution class, the app's screen size
 * and the layout constants. The results live in static fields and globals, so the fixture clears
 * them around each test and puts the app's own values back at the end. Setting up a class changes
 * both the app's fields and the layout; applying one changes the app's fields alone.
 */
#include "game/ui/DisplayClassSetup.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskDevice.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace Vask
{
namespace
{

class DisplayClassSetup : public ::testing::Test
{
  protected:
    void SetUp() override { Restore(); }
    void TearDown() override
    {
        Restore();
        VaskAppBase::mResoultionType = mSavedType;
        VaskAppBase::mLayoutScaleFactor = mSavedFactor;
        VaskAppBase::mResPathPrefix = mSavedPrefix;
    }
    static void Restore()
    {
        ResetLayoutConstantsForTesting();
        PlatformEnvironment::Reset();
        VaskDevice::ResetDeviceModelCache();
    }

    // These are filled when the fixture is built, before SetUp and the test body run, so they hold
    // the values from before the test.
    int mSavedType = VaskAppBase::mResoultionType;
    int mSavedFactor = VaskAppBase::mLayoutScaleFactor;
    std::string mSavedPrefix = VaskAppBase::mResPathPrefix;
};

// The physical display (portrait) decides the landscape screen, the class and the base fields.
TEST_F(DisplayClassSetup, PhysicalDisplayChoosesClassAndScreen)
{
    struct Case
    {
        int physicalWidth, physicalHeight;
        int type, factor;
        const char* prefix;
        int gutter, screenWidthConstant;
    };
    // The gutter is half of what the screen has beyond the layout: (1136 - 960) / 2 = 88. A width
    // of 1024 keeps the 960 constant without a gutter, and 2048 falls back to the smallest class.
    const Case cases[] = {
        {320, 480, 0, 1, "480x320/", 0, 480},   {640, 960, 2, 2, "960x640/", 0, 960},
        {640, 1136, 2, 2, "960x640/", 88, 960}, {768, 1024, 1, 2, "1024x768/", 0, 960},
        {1536, 2048, 0, 1, "480x320/", 0, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.physicalHeight);
        // One case would otherwise see the layout and device model left by the case before it.
        Restore();
        ASSERT_TRUE(PlatformEnvironment::SetDisplaySize(c.physicalWidth, c.physicalHeight));
        VaskAppBase app;
        const DisplayClass chosen = SetUpDisplayClass(&app);
        EXPECT_EQ(chosen.resolutionType, c.type);
        // The display is given upright, so its height becomes the app's width and its width the
        // height.
        EXPECT_EQ(app.mWidth, c.physicalHeight);
        EXPECT_EQ(app.mHeight, c.physicalWidth);
        EXPECT_EQ(VaskAppBase::mResoultionType, c.type);
        EXPECT_EQ(VaskAppBase::mLayoutScaleFactor, c.factor);
        EXPECT_EQ(VaskAppBase::mResPathPrefix, c.prefix);
        EXPECT_EQ(chosen.layout.gutterWidth, c.gutter);
        EXPECT_EQ(chosen.layout.physicalHeight, c.physicalWidth);
        EXPECT_EQ(SCREEN_WIDTH, c.screenWidthConstant);
    }
}

// Applying a class stores it without touching the layout constants.
TEST_F(DisplayClassSetup, ApplyStoresTheClassOnly)
{
    ApplyDisplayClass(ClassifyScreenWidth(1024));
    EXPECT_EQ(VaskAppBase::mResoultionType, 1);
    EXPECT_EQ(VaskAppBase::mLayoutScaleFactor, 2);
    EXPECT_EQ(VaskAppBase::mResPathPrefix, "1024x768/");
    // 480 is what Restore left in SetUp; a full set-up for this class would give 960.
    EXPECT_EQ(SCREEN_WIDTH, 480);
}

} // namespace
} // namespace Vask
