// The game started by the host shell in this process, headless on the fixed clock, over the
// generated bundle: an adventure started from the menu, and the application's own quit.
#include "framework/app/AppController.h"
#include "framework/app/AppEntryPoints.h"
#include "framework/app/GameView.h"
#include "framework/app/GameViewController.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/AppEntry.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Gun.h"
#include "game/Field/LayoutConstants.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/MainMenu.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "platform/host/Screenshot.h"
#include "support/TempDir.h"
#include "tests/game/play/BoardTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef VASK_BUNDLE_DIR

namespace
{

namespace fs = std::filesystem;

// Presses the application's quit button on its nth update.
struct QuitAfter : Vask::Widget
{
    explicit QuitAfter(int updates) : mUpdates(updates) {}
    void Update() override
    {
        if (--mUpdates == 0)
            static_cast<Vask::SkelvanderApp*>(Vask::gVaskAppBase)->ButtonDepress(1);
    }
    int mUpdates;
};

std::unique_ptr<QuitAfter> gQuitter;

void QuittingAppMain()
{
    Vask::AppMain();
    Vask::gVaskAppBase->mWidgetManager->AddWidget(gQuitter.get());
}

class GameHost : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Vask::Preferences::SetSharedDirectory((fs::path(mDir.Path()) / "config").string());
        Vask::PlatformEnvironment::SetDocumentsDir((fs::path(mDir.Path()) / "docs").string());
        Vask::PlatformEnvironment::SetBundleDir(VASK_BUNDLE_DIR);
        Vask::ProfileMgr profiles;
        profiles.Load();
        Vask::PlayerInfo* player = profiles.AddProfile("Tester");
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(profiles.Save());
        ASSERT_TRUE(player->SaveDetails());
    }

    void TearDown() override
    {
        if (mController)
            mController->Terminate();
        mController.reset();
        gQuitter.reset();
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::PlatformEnvironment::SetDocumentsDir("");
        Vask::PlatformEnvironment::SetBundleDir("");
        Vask::PlatformEnvironment::SetLocalTime(std::nullopt);
    }

    Vask::HostOptions Options(const std::string& script, int frames = 0)
    {
        Vask::HostOptions options;
        options.headless = true;
        options.fixedClock = true;
        // The machine's own route never decides what a test sees.
        options.offline = true;
        options.displayWidth = 960;
        options.displayHeight = 640;
        options.orientation = 3;
        options.frames = frames;
        std::tm noon{};
        noon.tm_year = 125;
        noon.tm_mon = 2;
        noon.tm_mday = 4;
        noon.tm_hour = 12;
        timegm(&noon);
        options.localTime = noon;
        std::string error;
        EXPECT_TRUE(options.script.Parse(script, &error)) << error;
        return options;
    }

    Vask::SkelvanderApp* App() const { return static_cast<Vask::SkelvanderApp*>(Vask::gVaskAppBase); }

    Vask::ScreenImage Capture()
    {
        Vask::ScreenImage image;
        std::string error;
        EXPECT_TRUE(Vask::Screenshot::Capture(*mController->EaglView()->Screen(),
                                              mController->EaglViewController()->InterfaceOrientation(),
                                              image, &error))
            << error;
        return image;
    }

    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(mController->RunFrame()) << "frame " << mController->FramesRun();
    }

    // Pixels that differ by more than a little between two captures inside a box.
    static int Differing(const Vask::ScreenImage& a, const Vask::ScreenImage& b, int x0, int y0, int x1,
                         int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > 8)
                    {
                        ++count;
                        break;
                    }
            }
        return count;
    }

    VaskTest::TempDir mDir;
    std::unique_ptr<Vask::AppController> mController;
};

// The menu's adventure, for a profile whose story was shown: the board on stage 0 level 0 with
// the first track of bank A; the field replaces the menu's art.
TEST_F(GameHost, AdventureStartsOnTheFirstLevel)
{
    mController = std::make_unique<Vask::AppController>(Options("1 wait-loaded\n"),
                                                        Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
    std::string error;
    ASSERT_TRUE(mController->Launch(&error)) << error;
    ASSERT_TRUE(mController->WaitForLoad(&error)) << error;
    RunFrames(30);
    Vask::SkelvanderApp* app = App();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->mPlayerInfo, nullptr);
    app->ShowMainMenu();
    RunFrames(20);
    const Vask::ScreenImage menu = Capture();

    app->mPlayerInfo->SetmNeedShowStory(false);
    testing::internal::CaptureStdout();
    app->StartAdventureGame(Vask::GAMEMODE_ADVENTURE);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Playing Level Music:  Bank A Track 0"), std::string::npos) << out;
    ASSERT_NE(app->mBoard, nullptr);
    EXPECT_EQ(app->mCurStage, 0);
    EXPECT_EQ(app->mCurLevel, 0);
    EXPECT_EQ(app->mMainMenu, nullptr);
    // The level's introduction is cut short and the rules wait, so the field stands still.
    Vask::BoardTestAccess::Of(app->mBoard)->mLogicMgr->SpeedTransition();
    Vask::BoardTestAccess::Of(app->mBoard)->mLogicMgr->SetState(Vask::LOGIC_NONE);
    RunFrames(20);
    const Vask::ScreenImage board = Capture();
    ASSERT_EQ(board.width, 960);
    ASSERT_EQ(board.height, 640);
    EXPECT_GT(Differing(menu, board, 200, 200, 760, 600), 50000) << "the field covers the menu";

    EXPECT_NE(Vask::BoardTestAccess::Of(app->mBoard)->mLevelName.find("s01l1"), std::string::npos)
        << Vask::BoardTestAccess::Of(app->mBoard)->mLevelName;

    // The launcher: its picture drawn about its pivot. Emptied, the pixels around the pivot
    // change.
    Vask::Board& field = *app->mBoard;
    const Vask::Gun& gun = *Vask::BoardTestAccess::Of(field).mField.mGun.get();
    const int px = field.mX + int((gun.mCenterX + float(Vask::BoardTestAccess::Of(field).mFieldRect.mX)) *
                                  board.height / 600);
    const int py = field.mY + int((gun.mCenterY + float(Vask::BoardTestAccess::Of(field).mFieldRect.mY)) *
                                  board.height / 600);
    const int reach = Vask::CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + Vask::CHAR_MGR_SHOOTER_Y / 2;
    Vask::MemoryImage* launcher = Vask::BoardTestAccess::Of(field).mCharacterMgr->mShooterImage;
    ASSERT_NE(launcher, nullptr);
    launcher->Clear();
    RunFrames(1);
    const Vask::ScreenImage bare = Capture();
    const int x0 = std::max(px - reach, 0), x1 = std::min(px + reach, board.width);
    const int y0 = std::max(py - reach, 0), y1 = std::min(py + reach, board.height);
    const int near = Differing(board, bare, x0, y0, x1, y1);
    EXPECT_GT(near, 1000) << "the launcher is drawn about (" << px << ", " << py << ")";
    // Across the rows it spans (the catcher, lower down, moves).
    EXPECT_EQ(Differing(board, bare, 0, y0, board.width, y1), near) << "and nothing beside it";

    // Each cel of its art fits its row of the launcher's picture, where it is drawn.
    ASSERT_NE(Vask::IMAGE_IP_SHOOTER, nullptr);
    const int h = board.height;
    const int rowHeight = launcher->GetHeight() / 3;
    EXPECT_LE(h * 10 / 600 + Vask::IMAGE_IP_SHOOTER->GetCelWidth(), launcher->GetWidth());
    const int rowY[3] = {3, 67, 131};
    for (int row = 0; row < 3; ++row)
        EXPECT_LE(h * rowY[row] / 600 + Vask::IMAGE_IP_SHOOTER->GetCelHeight(), (row + 1) * rowHeight)
            << "row " << row;
}

// At 20:00 the menu takes the evening look: its day group is never loaded, from the loading
// screen to the menu's own frames.
TEST_F(GameHost, EveningMenuNeverLoadsTheDayArt)
{
    Vask::HostOptions options = Options("1 wait-loaded\n");
    options.localTime->tm_hour = 20;
    mController =
        std::make_unique<Vask::AppController>(options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
    std::string error;
    ASSERT_TRUE(mController->Launch(&error)) << error;
    ASSERT_TRUE(mController->WaitForLoad(&error)) << error;
    Vask::SkelvanderApp* app = App();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->mEveningStart);
    EXPECT_FALSE(app->mResourceManager->IsGroupLoaded("MainMenuBorrin")) << "after loading";
    app->ShowMainMenu();
    for (int frame = 0; frame < 30; ++frame)
    {
        RunFrames(1);
        ASSERT_FALSE(app->mResourceManager->IsGroupLoaded("MainMenuBorrin")) << "frame " << frame;
    }
    EXPECT_TRUE(app->mResourceManager->IsGroupLoaded("MainMenuDusklen"));
}

// The next screen asks for the menu's art to go while the menu still slides off under it: the art
// stays for every frame the menu is drawn, and goes with the menu.
TEST_F(GameHost, MenuArtStaysWhileTheMenuSlidesOff)
{
    mController = std::make_unique<Vask::AppController>(Options("1 wait-loaded\n"),
                                                        Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit});
    std::string error;
    ASSERT_TRUE(mController->Launch(&error)) << error;
    ASSERT_TRUE(mController->WaitForLoad(&error)) << error;
    Vask::SkelvanderApp* app = App();
    ASSERT_NE(app, nullptr);
    app->ShowMainMenu();
    RunFrames(10);
    ASSERT_TRUE(app->mResourceManager->IsGroupLoaded("MainMenuCommon"));
    app->ShowTrophyScreen(true);
    ASSERT_EQ(app->mMainMenu, nullptr);
    int frame = 0;
    for (; Vask::MainMenu::LiveCount() > 0 && frame < 30; ++frame)
    {
        for (const char* group : {"MainMenuCommon", "MainMenuBorrin"})
            ASSERT_TRUE(app->mResourceManager->IsGroupLoaded(group)) << group << ", frame " << frame;
        RunFrames(1);
    }
    EXPECT_GT(frame, 0) << "the menu slid off";
    EXPECT_EQ(Vask::MainMenu::LiveCount(), 0);
    EXPECT_FALSE(app->mResourceManager->IsGroupLoaded("MainMenuCommon")) << "gone with the menu";
}

// The quit button ends the run as a closed window does: status 0, before the frame limit, with
// the settings written back.
TEST_F(GameHost, QuitButtonEndsTheRunWithTheSettingsWritten)
{
    gQuitter = std::make_unique<QuitAfter>(30);
    Vask::AppController controller(Options("", 1000), Vask::AppEntryPoints{QuittingAppMain, Vask::AppExit});
    EXPECT_EQ(controller.Run(), 0);
    EXPECT_LT(controller.FramesRun(), 100);
    std::ifstream stored(fs::path(mDir.Path()) / "config/preferences.json");
    std::stringstream text;
    text << stored.rdbuf();
    EXPECT_NE(text.str().find("\"CurUser\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"FeverVolume\""), std::string::npos) << text.str();
}

// --quit-when-ready ends the run after the first frame drawn with the loading screen's start
// button up, long before the frame limit: every earlier frame asked and heard no, and the results
// name that frame.
std::vector<bool> gReadyAnswers;

bool RecordedReadyToStart()
{
    gReadyAnswers.push_back(Vask::AppReadyToStart());
    return gReadyAnswers.back();
}

TEST_F(GameHost, QuitWhenReadyEndsOnTheFrameTheStartButtonIsUp)
{
    gReadyAnswers.clear();
    Vask::HostOptions options = Options("", 3000);
    options.quitWhenReady = true;
    std::FILE* results = std::tmpfile();
    ASSERT_NE(results, nullptr);
    int frames = 0;
    {
        Vask::AppController controller(
            options, Vask::AppEntryPoints{Vask::AppMain, Vask::AppExit, nullptr, RecordedReadyToStart});
        controller.SetResultStream(results);
        EXPECT_EQ(controller.Run(), 0);
        frames = controller.FramesRun();
    }
    EXPECT_LT(frames, 3000);
    ASSERT_EQ(int(gReadyAnswers.size()), frames) << "one question a frame";
    EXPECT_TRUE(gReadyAnswers.back());
    EXPECT_EQ(std::count(gReadyAnswers.begin(), gReadyAnswers.end(), true), 1);
    std::rewind(results);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), results));
    std::fclose(results);
    EXPECT_NE(text.find("skelvander: ready in frame " + std::to_string(frames - 1) + "\n"), std::string::npos)
        << text;
}

} // namespace

#endif
