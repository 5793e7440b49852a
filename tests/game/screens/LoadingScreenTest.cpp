// The loading screen's clock-driven bar, its ball and sparks, its button, and the resource
// groups the application loads and frees by screen.
#include "game/screens/LoadingScreen.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "game/BundleDrawTest.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/ui/SkelvButton.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The tick count's clock in whole milliseconds, moved by the tests.
int64_t gFakeMs = 0;
double FakeSeconds()
{
    return (double(gFakeMs) + 0.5) / 1000.0;
}

// Notes what the screen asks of the application.
struct LoadingApp : Vask::SkelvanderApp
{
    void ShowMainMenu() override { mLog.push_back("main menu"); }
    void DoCreateUserDialog() override { mLog.push_back("create user"); }
    void UnloadLoadingBarResources() override { mLog.push_back("unload loading bar"); }
    std::vector<std::string> mLog;
};

class LoadingScreenClock : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gFakeMs = 0;
        Vask::Win32Emulation::SetTickSource(FakeSeconds);
        Vask::LoadingScreen::TickStart() = 0;
        mScreen = std::make_unique<Vask::LoadingScreen>(&mApp);
    }
    void TearDown() override
    {
        mScreen.reset();
        Vask::Win32Emulation::SetTickSource(nullptr);
        Vask::LoadingScreen::TickStart() = 0;
    }

    // One update step, 10 ms after the last one.
    void Step()
    {
        gFakeMs += 10;
        mScreen->Update();
    }

    LoadingApp mApp;
    std::unique_ptr<Vask::LoadingScreen> mScreen;
};

// The bar follows the clock to 0.9999 over 9.885 s, holds 24 lights until the completion is
// delivered, then fills; the done counter counts from there.
TEST_F(LoadingScreenClock, BarFollowsTheClockAndWaitsForTheCompletion)
{
    struct Row
    {
        int update;
        int lights;
        int doneCount;
        bool complete; // the completion delivered before this update
    };
    const Row trace[] = {
        {1, 0, 0, false},    {2, 0, 0, false},     {400, 10, 0, false}, {800, 20, 0, false},
        {990, 24, 0, false}, {1200, 24, 0, false}, {1201, 25, 1, true}, {1202, 25, 2, true},
    };
    int done = 0;
    for (const Row& row : trace)
    {
        while (done < row.update)
        {
            if (row.complete && done == row.update - 1)
                mApp.mLoadingCompletionReported = true;
            Step();
            ++done;
        }
        EXPECT_EQ(mScreen->mNumLights, row.lights) << "update " << row.update;
        EXPECT_EQ(mScreen->mDoneCount, row.doneCount) << "update " << row.update;
    }
    EXPECT_FLOAT_EQ(mScreen->mProgress, 1.0f);
    EXPECT_TRUE(mScreen->mStartButtonShown);
}

// The bar moves at most 0.04 an update: a late completion fills it over several updates.
TEST_F(LoadingScreenClock, BarClimbsAtMostAFractionAnUpdate)
{
    mApp.mLoadingCompletionReported = true;
    Step();
    EXPECT_FLOAT_EQ(mScreen->mProgress, 0.04f);
    Step();
    EXPECT_FLOAT_EQ(mScreen->mProgress, 0.08f);
}

// A tick count restarted under the screen (its start now lies in the future) stops the bar and
// the logo's clock instead of jumping.
TEST_F(LoadingScreenClock, ARestartedTickFreezesTheBarAndTheLogoClock)
{
    gFakeMs = 500000;
    for (int i = 0; i < 300; ++i)
        Step();
    const float progress = mScreen->mProgress;
    const int logo = mScreen->mLogoClock;
    ASSERT_GT(progress, 0.0f);
    gFakeMs = 1000; // the time base restarted
    for (int i = 0; i < 50; ++i)
        Step();
    EXPECT_FLOAT_EQ(mScreen->mProgress, progress);
    EXPECT_EQ(mScreen->mLogoClock, logo);
}

// With the bar full the ball drops in at update 1401, bounces off the logo once and leaves.
TEST_F(LoadingScreenClock, BallLaunchesBouncesAndLeaves)
{
    mApp.mLoadingCompletionReported = true;
    for (int i = 0; i < 1400; ++i)
        Step();
    EXPECT_EQ(mScreen->mBallState, 0);
    Step();
    ASSERT_EQ(mScreen->mBallState, 1);
    EXPECT_FLOAT_EQ(mScreen->mBallX, 205.0f);

    float fallSpeed = 0.0f;
    for (int i = 0; i < 200 && mScreen->mBallState == 1; ++i)
    {
        fallSpeed = mScreen->mBallVelY + 0.2f;
        Step();
    }
    ASSERT_EQ(mScreen->mBallState, 2);
    EXPECT_GT(mScreen->mBallY, 170.0f);
    EXPECT_FLOAT_EQ(mScreen->mBallVelY, -0.75f * fallSpeed);
    EXPECT_GT(mScreen->mBounceFlash, 0) << "the logo flashes";

    for (int i = 0; i < 400 && mScreen->mBallState == 2; ++i)
        Step();
    EXPECT_EQ(mScreen->mBallState, 3);
    EXPECT_GT(mScreen->mBallX, 860.0f);
}

TEST_F(LoadingScreenClock, TapsBeforeTheButtonDoNothingAndNoProfileAsksForOne)
{
    mScreen->MouseDown(480, 320, 1);
    EXPECT_TRUE(mApp.mLog.empty());

    mApp.mLoadingCompletionReported = true;
    for (int i = 0; i < 30; ++i)
        Step();
    ASSERT_TRUE(mScreen->mStartButton->mVisible);
    mScreen->MouseDown(10, 10, 1);
    EXPECT_EQ(mApp.mLog, std::vector<std::string>{"create user"});
    EXPECT_TRUE(mScreen->mStartButton->mDisabled);
}

// A load that failed names its resource where the button would be; a tap starts nothing.
TEST_F(LoadingScreenClock, AFailedLoadShowsItsErrorInsteadOfTheButton)
{
    mApp.mResourceManager->Fail("Failed to load image IMAGE_FEVER_LOC");
    mApp.mLoadingFailed = true;
    mApp.mLoadingCompletionReported = true;
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_FALSE(mScreen->mStartButton->mVisible);
    EXPECT_EQ(mScreen->mLoadError, L"Loading failed: Failed to load image IMAGE_FEVER_LOC");
    mScreen->MouseDown(10, 10, 1);
    mScreen->MouseDown(480, 320, 1);
    EXPECT_TRUE(mApp.mLog.empty());
}

// The lines of text a frame draws, with where each starts and ends.
struct DrawnLines : Vask::TextDrawObserver
{
    struct Line
    {
        std::wstring text;
        int left, right, baseline;
    };
    void TextDrawn(Vask::Font& font, const std::wstring& text, int x, int baseline,
                   const Vask::TRect<int>&) override
    {
        mLines.push_back({text, x, x + font.StringWidth(text), baseline});
    }
    void ScrollingViewDrawn(const Vask::TRect<int>&, bool, bool) override {}
    std::vector<Line> mLines;
};

class LoadingScreenDraw : public VaskTest::BundleDrawTest
{
  protected:
    void SetUp() override { OpenBundle({"LoadCommon"}); }
    void TearDown() override { Vask::SetTextDrawObserver(nullptr); }
};

// The loading screen's text, a phrase or a failed load's error, stays whole inside the screen's
// sides: a long one wraps onto lines that grow upwards from the one line's place.
TEST_F(LoadingScreenDraw, TheErrorLineWrapsInsideTheScreenAndIsShownWhole)
{
    ASSERT_NE(Vask::FONT_OVERLOAD16OUTLINE, nullptr);
    LoadingApp app;
    Vask::LoadingScreen screen(&app);
    screen.Resize(0, 0, kWidth, kHeight);
    screen.mDoneCount = 1; // the loading has ended: the whole screen draws
    struct Case
    {
        std::wstring text;
        bool wraps;
    };
    const Case cases[] = {
        {L"Loading...", false},
        {L"Loading failed: Failed to load sound: sounds/SOUND_AAH.wav", true},
        {L"Loading failed: Failed to load image: "
         L"images/480x320/an_uncommonly_long_picture_name_that_has_no_blanks_at_all.png",
         true},
    };
    int oneLineBaseline = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Vask::WStringToString(c.text));
        screen.mLoadError = c.text;
        DrawnLines drawn;
        Vask::SetTextDrawObserver(&drawn);
        Vask::Graphics g;
        screen.Draw(&g);
        Vask::SetTextDrawObserver(nullptr);
        ASSERT_FALSE(drawn.mLines.empty());
        std::wstring joined;
        for (const DrawnLines::Line& line : drawn.mLines)
        {
            EXPECT_GE(line.left, 0) << Vask::WStringToString(line.text);
            EXPECT_LE(line.right, kWidth) << Vask::WStringToString(line.text);
            // Lines break at blanks, which they do not draw; a word without one is cut.
            if (!joined.empty() && c.text.compare(0, joined.size() + 1, joined + L" ") == 0)
                joined += L" ";
            joined += line.text;
        }
        EXPECT_EQ(joined, c.text) << "the text shown whole";
        EXPECT_EQ(drawn.mLines.size() > 1, c.wraps);
        if (!c.wraps)
            oneLineBaseline = drawn.mLines.front().baseline;
        EXPECT_EQ(drawn.mLines.back().baseline, oneLineBaseline) << "the last line where one line stands";
        EXPECT_LT(drawn.mLines.back().baseline, kHeight);
    }
}

TEST(LoadingScreenSparks, LiveFortyThreeUpdatesAndSpawnByDisplay)
{
    struct Case
    {
        int shortSide, longSide;
        size_t perSpawn;
    };
    for (const Case& c : {Case{320, 480, 7}, Case{640, 960, 13}})
    {
        Vask::PlatformEnvironment::SetDisplaySize(c.shortSide, c.longSide);
        {
            LoadingApp app;
            Vask::LoadingScreen screen(&app);
            screen.DoBallBounce();
            screen.SpawnParticles();
            EXPECT_EQ(screen.mParticles.size(), c.perSpawn) << c.longSide;

            screen.mParticles.resize(1);
            for (int i = 0; i < 42; ++i)
                screen.UpdateParticles();
            EXPECT_EQ(screen.mParticles.size(), 1u);
            screen.UpdateParticles();
            EXPECT_TRUE(screen.mParticles.empty());
        }
        Vask::PlatformEnvironment::SetDisplaySize(320, 480);
        Vask::ResetLayoutConstantsForTesting();
    }
}

TEST(LoadingScreenSolve2Eq, FitsTheLogoPathAndLeavesParallelEquations)
{
    float a = 7.0f, b = 9.0f;
    ASSERT_TRUE(Vask::Solve2Eq(2500, 50, 80 - 490, 4900, 70, 140 - 490, a, b));
    EXPECT_NEAR(a, 0.16f, 1e-5f);
    EXPECT_NEAR(b, -16.2f, 1e-4f);
    a = 7.0f;
    b = 9.0f;
    EXPECT_FALSE(Vask::Solve2Eq(1, 2, 3, 2, 4, 5, a, b));
    EXPECT_EQ(a, 7.0f);
    EXPECT_EQ(b, 9.0f);
}

// A resource manager that loads nothing but writes down the groups it is asked for.
struct GroupLog : Vask::ResourceManager
{
    using ResourceManager::ResourceManager;
    bool LoadResources(const std::string& group) override
    {
        mLog.push_back("load " + group);
        SetGroupAsLoaded(group);
        return true;
    }
    void DeleteResources(const std::string& group) override
    {
        if (IsGroupLoaded(group))
            mLog.push_back("free " + group);
        ResourceManager::DeleteResources(group);
    }
    using ResourceManager::DeleteResources;
    std::vector<std::string> mLog;
};

class ResourceGroupsByScreen : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mManager = new GroupLog(mApp.mResourceManager->GetLoader());
        delete mApp.mResourceManager;
        mApp.mResourceManager = mManager;
    }
    void Load(std::initializer_list<const char*> groups)
    {
        for (const char* group : groups)
            mManager->LoadResources(group);
        mManager->mLog.clear();
    }

    Vask::SkelvanderApp mApp;
    GroupLog* mManager = nullptr; // owned by the application
};

TEST_F(ResourceGroupsByScreen, ASecondLoadLoadsNothing)
{
    mApp.LoadGroup("Game");
    mApp.LoadGroup("Game");
    EXPECT_EQ(mManager->mLog, std::vector<std::string>{"load Game"});
}

TEST_F(ResourceGroupsByScreen, LevelSelectOutlivesTheLevelPickerWhileAChallengePickerExists)
{
    Vask::Widget challenges;
    mApp.mTrophyScreen = &challenges;
    mApp.LoadQuickplayResources();
    mApp.UnloadQuickplayResources();
    EXPECT_TRUE(mManager->IsGroupLoaded("LevelSelect"));
    mApp.mTrophyScreen = nullptr;
    mApp.UnloadQuickplayResources();
    EXPECT_FALSE(mManager->IsGroupLoaded("LevelSelect"));
}

TEST_F(ResourceGroupsByScreen, TheLoadingBarFreesOnlyItsArtAndNotWhileAScreenLives)
{
    for (bool evening : {false, true})
    {
        mApp.mEveningStart = evening;
        Load({"LoadCommon", "Load", "LoadDusklen", "Sunglow", "DusklenForeground"});
        mApp.UnloadLoadingBarResources();
        const std::vector<std::string> freed = evening
                                                   ? std::vector<std::string>{"free Load", "free LoadDusklen"}
                                                   : std::vector<std::string>{"free Load"};
        EXPECT_EQ(mManager->mLog, freed) << evening;
    }

    // A loading screen still sliding off keeps its art; it frees it when it goes.
    mApp.mEveningStart = false;
    Load({"Load"});
    auto screen = std::make_unique<Vask::LoadingScreen>(&mApp);
    mApp.UnloadLoadingBarResources();
    EXPECT_TRUE(mManager->mLog.empty());
    EXPECT_TRUE(mManager->IsGroupLoaded("Load"));
    screen.reset();
    EXPECT_EQ(mManager->mLog, std::vector<std::string>{"free Load"});
}

TEST_F(ResourceGroupsByScreen, MenuArtTheLoadingScreenDrawsStaysWhileItLives)
{
    for (bool evening : {false, true})
    {
        SCOPED_TRACE(evening);
        mApp.mEveningStart = evening;
        const char* shared = evening ? "DusklenForeground" : "Sunglow";
        const char* menu = evening ? "MainMenuDusklen" : "MainMenuBorrin";
        Load({"MainMenuCommon", menu, shared});
        // A board restored from the loading screen's tap replaces the menu art under it.
        auto screen = std::make_unique<Vask::LoadingScreen>(&mApp);
        mApp.UnloadMainMenuResources();
        EXPECT_FALSE(mManager->IsGroupLoaded(menu));
        EXPECT_TRUE(mManager->IsGroupLoaded(shared)) << "the sliding loading screen still draws it";
        screen.reset();
        mApp.UnloadMainMenuResources();
        EXPECT_FALSE(mManager->IsGroupLoaded(shared));
    }
}

TEST_F(ResourceGroupsByScreen, GameArtStaysWhileABoardSlidesOffUnderTheNextScreen)
{
    auto board = std::make_unique<Vask::Board>(&mApp);
    ASSERT_TRUE(mManager->IsGroupLoaded("Game"));
    // The next screen (menu, story, a picker) frees the game art as it is made.
    mApp.UnloadGameResources();
    EXPECT_TRUE(mManager->IsGroupLoaded("Game")) << "the sliding board still draws it";
    board.reset();
    EXPECT_FALSE(mManager->IsGroupLoaded("Game"));
}

} // namespace
