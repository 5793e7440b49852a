// Headless frames of the in-game frame at two screen sizes with the bundle's art and the real
// skin group: the tube's balls, the shot meter's segments, the replay cover's doors and the
// multiplier bars. Each case writes build/frame_<case>_<size>.png for a person to look at.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GlApi.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

struct ScreenSize
{
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

using Pixel = std::array<int, 3>;

class InterfaceMgrDrawTest : public ::testing::TestWithParam<ScreenSize>
{
  protected:
    void SetUp() override
    {
#ifndef VASK_BUNDLE_DIR
        GTEST_SKIP() << "the build writes no bundle";
#else
        const ScreenSize size = GetParam();
        ResetLayoutConstantsForTesting();
        SelectDisplayClass(size.height, size.width);
        std::string error;
        ASSERT_TRUE(mSession.Open(VASK_BUNDLE_DIR, size.Name() + "/", size.width, size.height, &error))
            << error;
        ASSERT_TRUE(mSession.ReadMaps(&error)) << error;
        std::vector<std::string> errors;
        for (const char* group : {"Game", "Dialog", "Interface"})
        {
            ASSERT_TRUE(mSession.LoadGroup(group, &errors)) << group << ": " << errors.front();
            ASSERT_TRUE(ExtractResourcesByName(&mSession.GetManager(), group, true)) << group;
        }
        PlatformEnvironment::SetDisplaySize(size.height, size.width);
        mApp = std::make_unique<SkelvanderApp>();
        mApp->SetImageService(mSession.GetApp().GetImageService());
        // The frame loads its skin through the session's manager.
        mOwnResources = mApp->mResourceManager;
        mApp->mResourceManager = &mSession.GetManager();
        mBoard = std::make_unique<Board>(mApp.get());
        Vask::BoardTestAccess::Of(mBoard)->mCharacterMgr->mCurCharacter = 0;
        Frame().UpdateInterfaceColor();
        ASSERT_EQ(Frame().mSkinGroup, "IP");
        ASSERT_NE(InterfaceMgr::GetSkinImage(Frame().mBallFrameImageId), nullptr);
        SetOrangesLeft(25);
#endif
    }
    void TearDown() override
    {
        mBoard.reset();
        if (mApp)
            mApp->mResourceManager = mOwnResources;
        mApp.reset();
        ClearResourceGlobals();
        PlatformEnvironment::SetDisplaySize(320, 480);
        ResetLayoutConstantsForTesting();
    }

    InterfaceMgr& Frame()
    {
        return *Vask::BoardTestAccess::Of(mBoard)->mInterfaceMgr;
    }

    void SetOrangesLeft(int count)
    {
        LogicMgr& rules = *Vask::BoardTestAccess::Of(mBoard)->mLogicMgr;
        Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.clear();
        for (int i = 0; i < count; ++i)
        {
            auto* peg = new Ball(true);
            peg->mSortId = i;
            Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.insert(SmartPtr<PhysObj>(peg));
        }
    }

    // Draws both passes of the frame at the board's place and reads the screen back.
    std::vector<uint8_t> Draw(const std::string& name)
    {
        const ScreenSize size = GetParam();
        Graphics g;
        g.SetColor(Color::Black);
        g.FillRect(0, 0, size.width, size.height);
        g.SetColor(Color::White);
        g.Translate(mBoard->mX, mBoard->mY);
        Frame().DrawBack(&g);
        Frame().DrawFront(&g);
        std::string error;
        EXPECT_TRUE(mSession.SaveScreen(
            std::string(VASK_BINARY_DIR) + "/frame_" + name + "_" + size.Name() + ".png", &error))
            << error;
        std::vector<uint8_t> pixels(size_t(size.width) * size.height * 4);
        glReadPixels(0, 0, size.height, size.width, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_TRUE(mSession.ResizeScreen(size.width, size.height, &error)) << error;
        return pixels;
    }
    // A pixel of a frame in board coordinates (the board's offset added).
    Pixel At(const std::vector<uint8_t>& pixels, int x, int y) const
    {
        const ScreenSize size = GetParam();
        x += mBoard->mX;
        y += mBoard->mY;
        const size_t i = (size_t(size.width - 1 - x) * size.height + size_t(size.height - 1 - y)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    BundleSession mSession;
    std::unique_ptr<SkelvanderApp> mApp;
    ResourceManager* mOwnResources = nullptr;
    std::unique_ptr<Board> mBoard;
};

TEST_P(InterfaceMgrDrawTest, TheTubeShowsItsBallsWithinItsClip)
{
    ASSERT_NE(IMAGE_INT_BALL, nullptr);
    Frame().SetNumBalls(4);
    const auto shown = Draw("balls");
    // The same tube with its balls moved far above: only the balls differ.
    std::vector<float> ys;
    for (InterfaceMgr::BallInfo& ball : Frame().mTubeBalls)
    {
        ys.push_back(ball.mY);
        ball.mY -= 1000;
    }
    const auto hidden = Draw("no_balls");
    const int x = LevelToPixels(30) + IMAGE_INT_BALL->mWidth / 2;
    int seen = 0;
    for (size_t i = 0; i < ys.size(); ++i)
    {
        const int y = LevelToPixels(ys[i]) + IMAGE_INT_BALL->mHeight / 2;
        const bool inClip =
            y >= INTERFACE_MGR_BALLS_CLIP_Y && y < INTERFACE_MGR_BALLS_CLIP_Y + INTERFACE_MGR_BALLS_CLIP_H;
        seen += inClip;
        EXPECT_EQ(At(shown, x, y) != At(hidden, x, y), inClip) << "ball " << i << " at " << y;
    }
    EXPECT_GE(seen, 2);
}

// Resting balls stand a whole number of pixels apart at every size: down the middle of the
// column the picture repeats with one period from the top ball down to the plunger's.
TEST_P(InterfaceMgrDrawTest, TheTubesRestingBallsStandEvenlyApart)
{
    ASSERT_NE(IMAGE_INT_BALL, nullptr);
    Frame().SetNumBalls(8);
    const auto shown = Draw("even_balls");
    for (InterfaceMgr::BallInfo& ball : Frame().mTubeBalls)
        ball.mY -= 1000;
    const auto hidden = Draw("even_no_balls");
    const int x = LevelToPixels(30) + IMAGE_INT_BALL->mWidth / 2;
    int first = -1, last = -1;
    for (int y = INTERFACE_MGR_BALLS_CLIP_Y; y < INTERFACE_MGR_BALLS_CLIP_Y + INTERFACE_MGR_BALLS_CLIP_H; ++y)
        if (At(shown, x, y) != At(hidden, x, y))
        {
            first = first < 0 ? y : first;
            last = y;
        }
    ASSERT_GT(last - first, 4 * IMAGE_INT_BALL->mHeight) << "several balls in the clip";
    int period = 0;
    for (int p = IMAGE_INT_BALL->mHeight / 2; p <= 2 * IMAGE_INT_BALL->mHeight && period == 0; ++p)
    {
        bool repeats = true;
        // The lowest ball stands on the plunger: the balls above it repeat.
        for (int y = first; y + p <= last - IMAGE_INT_BALL->mHeight && repeats; ++y)
            repeats = At(shown, x, y) == At(shown, x, y + p);
        if (repeats)
            period = p;
    }
    EXPECT_GT(period, 0) << "the gaps between the balls differ";
}

TEST_P(InterfaceMgrDrawTest, TheShotMeterFillsItsSegmentAndThenShowsItWon)
{
    Image* meter = IMAGE_INT_FREEBALLMETER;
    ASSERT_NE(meter, nullptr);
    const int height = meter->GetCelHeight();
    const int top = INTERFACE_MGR_SHOT_MTR_BAR_Y, middle = top + height / 2, bottom = top + height;
    const int xl =
        INTERFACE_MGR_SHOT_MTR_CLIPL_X + std::min(INTERFACE_MGR_SHOT_MTR_CLIP_W, meter->GetCelWidth()) / 2;
    const int xr =
        INTERFACE_MGR_SHOT_MTR_CLIPR_X + std::min(INTERFACE_MGR_SHOT_MTR_CLIP_W, meter->GetCelWidth()) / 2;
    std::map<int, std::vector<uint8_t>> frames;
    for (int value : {0, 12500, 25000, 25001, 50000})
    {
        Frame().mShotMeterValue = value;
        frames[value] = Draw("meter_" + std::to_string(value));
    }
    // Rows of a meter column from y0 to y1 (exclusive) that differ between two frames.
    auto differ = [&](int a, int b, int x, int y0, int y1)
    {
        int rows = 0;
        for (int y = y0; y < y1; ++y)
            rows += At(frames[a], x, y) != At(frames[b], x, y);
        return rows;
    };
    // Above the fill stands its cap; the rows above the cap's reach stay as they were.
    ASSERT_NE(IMAGE_INT_FREEBALLMETERTOP, nullptr);
    const int aboveCap = middle - IMAGE_INT_FREEBALLMETERTOP->mHeight - 1;
    for (int x : {xl, xr})
    {
        // Half way: only the lower half fills.
        EXPECT_EQ(differ(12500, 0, x, top, aboveCap), 0) << x;
        EXPECT_GT(differ(12500, 0, x, middle, bottom), 0) << x;
        // At 25,000 the first segment is full.
        EXPECT_GT(differ(25000, 0, x, top, aboveCap), 0) << x;
        // Past it the segment shows as won and the next has no fill yet.
        EXPECT_GT(differ(25001, 0, x, top, aboveCap), 0) << x;
        EXPECT_GT(differ(50000, 25001, x, middle, bottom), 0) << x;
        EXPECT_EQ(differ(50000, 25001, x, top, aboveCap), 0) << x;
    }
    // The won segment is the first segment's picture (mirrored on the right).
    EXPECT_EQ(differ(25001, 25000, xl, top, bottom), 0);
}

TEST_P(InterfaceMgrDrawTest, TheReplayCoverOpensAsTwoDoors)
{
    Image* cover = IMAGE_INT_BUTTONCOVER;
    ASSERT_NE(cover, nullptr);
    const int cx = INTERFACE_MGR_BTN_COVER_X + 1, cy = INTERFACE_MGR_BTN_COVER_Y + cover->mHeight / 2;
    const int w = cover->mWidth;
    Frame().mReplayCover = 10;
    const auto closed = Draw("cover_10");
    Frame().mReplayCover = 0;
    const auto open = Draw("cover_0");
    Frame().mReplayCover = 5;
    const auto halfOpen = Draw("cover_5");

    ASSERT_NE(At(closed, cx + w / 2, cy), At(open, cx + w / 2, cy)) << "the cover shows in the middle";
    // Each door covers half its full width from its side; the middle is open.
    EXPECT_EQ(At(halfOpen, cx + w / 2, cy), At(open, cx + w / 2, cy));
    for (int x : {cx + 1, cx + w / 4 - 2, cx + w - 2, cx + w - (w - w / 2) / 2 + 1})
        EXPECT_EQ(At(halfOpen, x, cy), At(closed, x, cy)) << "door at " << x - cx;
    for (int x : {cx + w / 4 + 2, cx + w - (w - w / 2) / 2 - 2})
        EXPECT_EQ(At(halfOpen, x, cy), At(open, x, cy)) << "open at " << x - cx;
}

TEST_P(InterfaceMgrDrawTest, TheFirstMultiplierBarLightsAtTenOrangesHit)
{
    Image* lights = IMAGE_INT_FEVERBARLITES;
    ASSERT_NE(lights, nullptr);
    const int x =
        INTERFACE_MGR_FEVER_LIGHTS_BAR_X + INTERFACE_MGR_FEVER_LIGHTS_MULT_X + lights->GetCelWidth() / 2;
    const int y0 =
        INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + INTERFACE_MGR_FEVER_LIGHTS_MULT1_Y + lights->GetCelHeight() / 2;
    const int y1 =
        INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + INTERFACE_MGR_FEVER_LIGHTS_MULT2_Y + lights->GetCelHeight() / 2;
    SetOrangesLeft(16);
    const auto nine = Draw("bars_9");
    SetOrangesLeft(15);
    const auto ten = Draw("bars_10");
    // The highest reached bar blinks off while the multiplier has just risen: only its light
    // differs from the steady frame.
    Frame().mFeverMultBlink = 15;
    const auto blinkOff = Draw("bars_10_blink");
    EXPECT_NE(At(ten, x, y0), At(blinkOff, x, y0)) << "bar 0 lit";
    EXPECT_EQ(At(ten, x, y1), At(nine, x, y1)) << "bar 1 not reached";

    // 22 hits light all four bars; bar 3 is the one that blinks.
    Frame().mFeverMultBlink = 0;
    SetOrangesLeft(3);
    const auto all = Draw("bars_22");
    Frame().mFeverMultBlink = 15;
    const auto allBlink = Draw("bars_22_blink");
    const int y3 =
        INTERFACE_MGR_FEVER_LIGHTS_BAR_Y + INTERFACE_MGR_FEVER_LIGHTS_MULT4_Y + lights->GetCelHeight() / 2;
    EXPECT_EQ(At(all, x, y0), At(allBlink, x, y0));
    EXPECT_NE(At(all, x, y3), At(allBlink, x, y3));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceMgrDrawTest,
                         ::testing::Values(ScreenSize{480, 320}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.Name(); });

} // namespace
