// The application's screen flow: slides and clean-up, the show operations, starting the
// adventure and moving it on, and the routing of dialog answers.
#include "AppTestSteps.h"
#include "BoardFixture.h"
#include "GameWidgetsFixture.h"
#include "game/records/PlayerDataFixture.h"
#include "tests/game/play/BoardTestAccess.h"

#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetMover.h"
#include "game/Field/LayoutConstants.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/model/DialogId.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerInfo.h"
#include "game/records/ProfileMgr.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvDialog.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

using Vask::SkelvanderApp;
using Screen = SkelvanderApp::AppScreen;

// A screen that notes its kind, flags and deletion.
struct TaggedScreen : Vask::Widget
{
    // The two numbers are kept just as NewScreen received them, so a test can check what a show
    // call asked for: ShowProgressScreen(2) must build a screen whose mA is 2.
    TaggedScreen(Screen kind, int a, int b, std::map<const Vask::Widget*, int>* deletions)
        : mKind(kind), mA(a), mB(b), mDeletions(deletions)
    {
    }
    // Counts by address, and operator[] starts a new entry at 0. A test can therefore look up a
    // screen after it is gone, using the pointer as a key only, and tell no deletion (0) from one
    // (1) or two. The map must outlive the screen.
    ~TaggedScreen() override { ++(*mDeletions)[this]; }
    Screen mKind;
    int mA, mB;
    std::map<const Vask::Widget*, int>* mDeletions;
};

// The application with recorded screens, music and finishing operations; the board's resource
// groups are the board fixture's no-ops.
struct FlowApp : VaskTest::BoardTestApp
{
    // Stands in for the real screens, so the flow can be tested by slots, slides and deletions
    // without any screen's content. The application takes over the returned screen; mBuilt only
    // remembers the pointer.
    Vask::Widget* NewScreen(Screen kind, int a, int b) override
    {
        // mDeletions must already be set here, because the destructor writes through the copied
        // pointer without a null check. Flow::SetUp assigns it before anything else.
        auto* screen = new TaggedScreen(kind, a, b, mDeletions);
        mBuilt.push_back(screen);
        return screen;
    }
    void PlayMenuMusic() override { mLog.push_back("menu music"); }
    void LoadMainMenuResources() override {}
    // Both flags go into the text, so yes with apply gives "finish options yes apply". Tests
    // compare these strings exactly.
    void FinishOptionsDialog(bool yes, bool apply) override
    {
        mLog.push_back(std::string("finish options ") + (yes ? "yes" : "no") + (apply ? " apply" : ""));
    }
    // The answer comes from mHasSave: true makes StartGame leave the adventure to the saved game,
    // false lets it start one. Nothing is opened here, so no board appears in the true case.
    bool CheckSaveGame(bool, bool) override
    {
        mLog.push_back("check save");
        return mHasSave;
    }
    void DoCreateUserDialog() override { mLog.push_back("create user"); }
    void FinishConfirmDeleteUserDialog(bool yes) override { Note("delete user", yes); }
    void FinishConfirmMainMenuDialog(bool yes) override { Note("main menu", yes); }
    void FinishConfirmQuitDialog(bool yes) override { Note("quit", yes); }
    void FinishConfirmRestartLevelDialog(bool yes) override { Note("restart level", yes); }
    void FinishConfirmNewChallengeDialog(bool yes) override { Note("new challenge", yes); }
    void FinishConfirmRestartAdventureDialog(bool yes) override { Note("restart adventure", yes); }
    void FinishCreateUserDialog(bool yes) override { Note("create user", yes); }
    // Logs the id instead of yes or no, because two dialogs (11 and 21) end here and the routing
    // test must tell them apart.
    void FinishNameErrorDialog(Vask::DialogId id) override
    {
        mLog.push_back("name error " + std::to_string(int(id)));
    }
    void FinishTipDialog(bool yes) override { Note("tip", yes); }
    void FinishRenameUserDialog(bool yes) override { Note("rename user", yes); }
    void FinishUserDialog(bool yes) override { Note("user", yes); }
    void DoReplayFileDialog(bool, bool) override { mLog.push_back("replay files"); }

    void Note(const std::string& what, bool yes) { mLog.push_back(what + (yes ? " yes" : " no")); }
    // An unchecked cast: valid only for a screen that NewScreen built and that is still alive. The
    // main menu is a Vask::MainMenu and must not be passed.
    Screen KindOf(const Vask::Widget* widget) const
    {
        return static_cast<const TaggedScreen*>(widget)->mKind;
    }

    // In order of building, not owned. Earlier entries may point to screens already deleted, so
    // the tests read only the size and the entry just added.
    std::vector<TaggedScreen*> mBuilt;
    // Outlives the application, which deletes the last screens in its destructor.
    std::map<const Vask::Widget*, int>* mDeletions = nullptr;
    bool mHasSave = false;
};

// Each test gets a prepared 960 by 640 application with no current profile. A test that needs one
// calls AddProfile first; leaving it out is how the cases without a profile are made.
class Flow : public VaskTest::PlayerDataFixture
{
  protected:
    // The deletion map comes first, since any screen built later copies its pointer. The player
    // data fixture is set up before the application is prepared, and TearDown undoes this in the
    // opposite order.
    void SetUp() override
    {
        mApp.mDeletions = &mDeletions;
        PlayerDataFixture::SetUp();
        VaskTest::PrepareApp(mApp, 960, 640);
        mGlobals.Set(&Vask::FONT_BUTTON, &mFont);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON3, &mButtons);
    }
    // Shutdown runs while the base fixture is still set up. A test may already have called it, so
    // Shutdown has to bear a second call.
    void TearDown() override
    {
        mApp.Shutdown();
        Vask::PlatformEnvironment::SetBundleDir("");
        PlayerDataFixture::TearDown();
    }

    // Adds the profile and also makes it the current one, which the flow reads through
    // mPlayerInfo. The returned pointer stays usable when a test sets mPlayerInfo to null for a
    // while.
    Vask::PlayerInfo* AddProfile(const std::string& name = "Ann")
    {
        mApp.mPlayerInfo = mApp.mProfileMgr->AddProfile(name);
        return mApp.mPlayerInfo;
    }

    void Steps(int count) { VaskTest::RunAppSteps(mApp, count); }

    bool InTree(const Vask::Widget* widget) const { return VaskTest::InWidgetTree(mApp, widget); }

    // The slide direction the mover holds for a widget: its kind, or -1 when none.
    int SlideOf(Vask::Widget* widget)
    {
        // A record of kind 0 is not the same as no record: a screen leaving in place reports 0,
        // one the mover does not hold reports -1. In these tests 1 moves to the left, 2 to the
        // right and 3 down from the top.
        Vask::MovingWidget* record = mApp.mWidgetMover->GetWidgetData(widget, false);
        return record != nullptr ? record->mKind : -1;
    }

    // Declared before mApp, so it is destroyed after it: screens deleted in the application's
    // destructor still find their map.
    std::map<const Vask::Widget*, int> mDeletions;
    FlowApp mApp;
    VaskTest::GlobalSwap mGlobals;
    VaskTest::TenPixelFont mFont;
    VaskTest::SizedImage mButtons{60, 120, 1, 3};
};

// The remembered direction decides how the next screen enters, so a call that slides nothing must
// not overwrite it. Removal is separate: direction 0 still hands the widget to the mover to be
// removed.
TEST_F(Flow, CheckScrollOffRemembersOnlyARealSlide)
{
    // 4 is a marker that neither call below passes, so an unwanted write of 2 or 0 would show.
    mApp.mScrollDirection = 4;
    mApp.CheckScrollOff(nullptr, 2, true);
    EXPECT_EQ(mApp.mScrollDirection, 4) << "a null screen";

    auto* widget = new Vask::Widget();
    mApp.mWidgetManager->AddWidget(widget);
    mApp.CheckScrollOff(widget, 0, true);
    EXPECT_EQ(mApp.mScrollDirection, 4) << "direction 0";
    EXPECT_TRUE(mApp.mWidgetMover->WillRemove(widget));
    // One step more than a slide lasts, so the removal at its end has happened before the tree is
    // searched.
    Steps(Vask::WidgetMover::kSlideSteps + 1);
    EXPECT_FALSE(InTree(widget)) << "removed when the slide ended";

    // With nothing remembered a screen is shown in place.
    mApp.mScrollDirection = 0;
    auto* shown = new Vask::Widget();
    mApp.PlaceScreen(shown, 0);
    EXPECT_EQ(SlideOf(shown), -1);
    EXPECT_TRUE(InTree(shown));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, shown);
    // This widget sits in none of the application's screen slots, so the test has to clean it up
    // itself.
    mApp.CleanupScreen(shown);
}

// The menu's entry depends on what left before it. With nothing remembered it drops in with kind
// 3; after a loading screen that left with kind 1 it takes over kind 1, so both move the same way.
TEST_F(Flow, MainMenuDropsFromTheTopOrFollowsTheLoadingScreen)
{
    AddProfile();
    mApp.ShowMainMenu();
    ASSERT_NE(mApp.mMainMenu, nullptr);
    EXPECT_EQ(SlideOf(mApp.mMainMenu), 3) << "nothing slid off: from the top";
    // Without this the menu would still be in its slot, and the next ShowMainMenu would keep it
    // instead of placing a new one with its own slide.
    mApp.CleanupScreens(true, true);

    // The loading screen leaves to the left; the menu enters from the right.
    mApp.ShowLoadingScreen();
    // Taken before ShowMainMenu, which empties the slot while the screen itself lives on until its
    // slide ends.
    Vask::Widget* loading = mApp.mLoadingScreen;
    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.mLoadingScreen, nullptr);
    EXPECT_EQ(SlideOf(loading), 1);
    EXPECT_EQ(SlideOf(mApp.mMainMenu), 1);
    EXPECT_TRUE(InTree(loading)) << "still sliding";
    Steps(Vask::WidgetMover::kSlideSteps + 1);
    EXPECT_FALSE(InTree(loading));
}

// When a menu is already in its slot, ShowMainMenu must not build a second one. It drops the
// screen lying over the menu, gives the menu the focus, resets its counter and starts the music
// again.
TEST_F(Flow, ShowMainMenuOverAMenuKeepsItAndRestartsItsCounter)
{
    AddProfile();
    mApp.ShowMainMenu();
    Vask::MainMenu* menu = mApp.mMainMenu;
    // Any value but 0 would do; it makes the reset visible.
    menu->mUpdateCount = 40;
    mApp.ShowCreditsScreen();
    Vask::Widget* credits = mApp.mCreditsScreen;
    EXPECT_EQ(mApp.mMainMenu, menu) << "the credits slide in over the menu";
    // Drops what the first two show calls logged, so the exact comparison below covers the second
    // ShowMainMenu alone.
    mApp.mLog.clear();

    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.mMainMenu, menu);
    EXPECT_EQ(menu->mUpdateCount, 0);
    EXPECT_EQ(mApp.mCreditsScreen, nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, menu);
    EXPECT_EQ(mApp.mLog, VaskTest::BoardLog{"menu music"});
    // The credits leave their slot at once, but their deletion is put off to the safe delete list,
    // so the count is read only after the list has been worked off.
    mApp.ProcessSafeDeleteList();
    EXPECT_EQ(mDeletions[credits], 1);
}

// A screen sliding off with removal belongs to the mover, and the application's slot is already
// empty. The clean-up calls made during the slide must not delete it as well.
TEST_F(Flow, AScreenSlidingOffWithRemovalIsDeletedOnce)
{
    AddProfile();
    mApp.ShowLevelScreen(false, true, false);
    Vask::Widget* levels = mApp.mLevelScreen;
    EXPECT_EQ(mApp.KindOf(levels), Screen::Level);
    // Only the second argument of ShowLevelScreen was true, and the screen was built with 1 as its
    // first number.
    EXPECT_EQ(mApp.mBuilt.back()->mA, 1);

    mApp.ShowTrophyScreen(true);
    EXPECT_EQ(mApp.mLevelScreen, nullptr);
    EXPECT_EQ(SlideOf(levels), 2);
    EXPECT_EQ(SlideOf(mApp.mTrophyScreen), 2) << "enters from the left, as the old one left";
    // A clean-up while it slides leaves it to the mover.
    mApp.CleanupScreen(levels);
    mApp.CleanupScreens(false, false);
    Steps(Vask::WidgetMover::kSlideSteps + 2);
    // Exactly 1 is required: 0 would mean the screen was left behind, 2 that both the clean-up and
    // the mover deleted it.
    EXPECT_EQ(mDeletions[levels], 1);
    EXPECT_EQ(mApp.mTrophyScreen, nullptr) << "the clean-up cleared the slot";
}

// While a progress screen is in its slot, a further ShowProgressScreen returns that one and
// ignores the new argument. The unchanged size of mBuilt proves that no spare screen was built and
// dropped.
TEST_F(Flow, SecondProgressScreenReturnsTheFirst)
{
    AddProfile();
    mApp.ShowMainMenu();
    Vask::Widget* first = mApp.ShowProgressScreen(2);
    EXPECT_EQ(mApp.mMainMenu, nullptr);
    EXPECT_EQ(mApp.mBuilt.back()->mA, 2);
    // Resting at the gutter's width is the screen's final place, so it was put there directly
    // without a slide.
    EXPECT_EQ(first->mX, mApp.mDisplay.gutterWidth);
    const size_t built = mApp.mBuilt.size();
    EXPECT_EQ(mApp.ShowProgressScreen(1), first);
    EXPECT_EQ(mApp.mBuilt.size(), built);

    // The credits take over in place, the story follows the progress screen.
    mApp.ShowCreditsScreen();
    // Kind 0, not -1: the replaced screen is held by the mover although it does not move.
    EXPECT_EQ(SlideOf(first), 0);
    // The first progress screen has given up its slot to the credits, so this call builds a new
    // one. EndProgressScreen then has a screen to end and goes on to the story.
    mApp.ShowProgressScreen(0);
    mApp.EndProgressScreen();
    ASSERT_NE(mApp.mStoryScreen, nullptr);
    EXPECT_EQ(mApp.KindOf(mApp.mStoryScreen), Screen::Story);
}

// Help lies over the current screen instead of replacing it: the menu keeps its slot, so ending
// help only has to give it the focus back. Like the credits, the help screen is deleted through
// the safe delete list.
TEST_F(Flow, HelpCoversTheScreenAndReturnsToIt)
{
    AddProfile();
    mApp.ShowMainMenu();
    Vask::Widget* menu = mApp.mMainMenu;
    mApp.ShowHelpScreen(false, false);
    Vask::Widget* help = mApp.mHelpScreen;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(SlideOf(help), 1) << "in from the right";
    EXPECT_EQ(mApp.mMainMenu, menu) << "nothing slides off";
    mApp.ShowHelpScreen(false, false);
    EXPECT_EQ(mApp.mHelpScreen, help) << "a second call does nothing";

    mApp.EndHelpScreen();
    EXPECT_EQ(mApp.mHelpScreen, nullptr);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, menu);
    mApp.ProcessSafeDeleteList();
    EXPECT_EQ(mDeletions[help], 1);
}

TEST_F(Flow, CleanupScreensSavesABoardThatNeedsItAndKeepsItWhenAsked)
{
    AddProfile();
    // The mode is set before ShowBoard, as it is in each test here that opens a board directly.
    mApp.mGameMode = Vask::GAMEMODE_ADVENTURE;
    mApp.ShowBoard(false, false, false);
    Vask::Board* board = mApp.mBoard;
    ASSERT_NE(board, nullptr);

    mApp.CleanupScreens(false, true);
    EXPECT_EQ(mApp.mBoard, board) << "the board's flag was clear";
    EXPECT_TRUE(InTree(board));

    // Unlike the clean-up above, going to the menu does take the board out of its slot. The board
    // is still alive, since the mover holds it for a slide to the right.
    mApp.ShowMainMenu();
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_EQ(SlideOf(board), 2);
}

// Adventure progression over the bundle's catalogue: 11 stages of five levels in the first pack.
struct IncCase
{
    // Stages and levels count from 0, and both packs share one run of stages: pack 0 has 0 to 10,
    // pack 1 has 11 to 22. The wanted stage may lie one past the pack, 11 or 23, which means the
    // adventure was won.
    int pack;
    int stage, level, delta;
    int wantStage, wantLevel;
    bool storyPending;
    int winCountGain;
};

class FlowIncLevel : public Flow, public ::testing::WithParamInterface<IncCase>
{
};

// The profile's furthest position is set to the starting point, so a step forward is new progress.
// After the step the application's position, the profile's last position and its furthest stage
// must agree.
TEST_P(FlowIncLevel, MovesTheAdventure)
{
    const IncCase c = GetParam();
    Vask::PlayerInfo* player = AddProfile();
    mApp.SetLevelPack(c.pack);
    mApp.mGameMode = c.pack == 1 ? Vask::GAMEMODE_ADVENTURE_DUSKLEN : Vask::GAMEMODE_ADVENTURE;
    player->SetmMaxStage(c.stage);
    player->SetmMaxLevel(c.level);
    // Read before the step, so the case states only the gain and does not depend on what a new
    // profile starts with.
    const int wins = player->GetmAdventureWinCount();
    mApp.mCurStage = c.stage;
    mApp.mCurLevel = c.level;
    mApp.IncLevel(c.delta);
    EXPECT_EQ(mApp.mCurStage, c.wantStage);
    EXPECT_EQ(mApp.mCurLevel, c.wantLevel);
    EXPECT_EQ(player->GetmNeedShowStory(), c.storyPending);
    EXPECT_EQ(player->GetmAdventureWinCount(), wins + c.winCountGain);
    EXPECT_EQ(player->GetmLastStageStage(), c.wantStage);
    EXPECT_EQ(player->GetmLastStageLevel(), c.wantLevel);
    // Stepping back must not lower the furthest stage: from stage 5, level 0 the position becomes
    // 4, 4 while the furthest stage stays 5.
    EXPECT_EQ(player->GetmMaxStage(), std::max(c.stage, c.wantStage));
    EXPECT_TRUE(std::filesystem::exists(player->GetDetailsPath())) << "the profile was saved";
}

// From 3, 4 one step passes the fifth level, so it becomes 4, 0 with a story due; 3, 2 only
// becomes 3, 3. From 10, 4 the step ends pack 0 at 11, 0 and counts a win. Backwards, 5, 0 becomes
// 4, 4, while 0, 0 has nothing before it and stays. In pack 1 a step back from 11, 0 leaves the
// pack's range and gives 10, 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowIncLevel,
    ::testing::Values(IncCase{0, 3, 4, 1, 4, 0, true, 0}, IncCase{0, 3, 2, 1, 3, 3, false, 0},
                      IncCase{0, 10, 4, 1, 11, 0, true, 1}, IncCase{0, 0, 0, -1, 0, 0, false, 0},
                      IncCase{0, 5, 0, -1, 4, 4, false, 0}, IncCase{1, 22, 4, 1, 23, 0, true, 1},
                      IncCase{1, 11, 0, -1, 10, 4, false, 0}));

// Covers the numbers derived from a position and the cases where IncLevel must leave the position
// as it was: a stage not in the catalogue, and a missing profile.
TEST_F(Flow, IncLevelFurthestPositionAndQueries)
{
    Vask::PlayerInfo* player = AddProfile();
    mApp.SetLevelPack(0);
    mApp.mGameMode = Vask::GAMEMODE_ADVENTURE;
    mApp.mCurStage = 10;
    mApp.mCurLevel = 4;
    mApp.IncLevel(1);
    EXPECT_EQ(player->GetmMaxStage(), 11);
    EXPECT_EQ(player->GetmMaxLevel(), 0);
    EXPECT_TRUE(player->JustBeatAdventure());
    EXPECT_EQ(mApp.mMaxStage, 11) << "the application's furthest stage follows";

    mApp.mCurStage = 2;
    mApp.mCurLevel = 3;
    // Positions are counted from 0 with five levels to a stage: 2 * 5 + 3 = 13.
    EXPECT_EQ(mApp.GetCurLevel(), 13);
    // On the same scale the furthest position, stage 11 at level 0, is 11 * 5 + 0 = 55. Without a
    // profile the answer is 0, as checked at the end.
    EXPECT_EQ(mApp.GetMaxLevel(), 55);
    EXPECT_FALSE(mApp.OnMaxLevel());
    ASSERT_NE(mApp.GetCurLevelInfo(), nullptr);

    // A stage or level missing from the catalogue.
    mApp.mCurStage = 40;
    mApp.IncLevel(1);
    EXPECT_EQ(mApp.mCurStage, 40);
    EXPECT_EQ(mApp.mCurLevel, 3);
    EXPECT_EQ(mApp.GetCurLevelInfo(), nullptr);
    mApp.mCurStage = 2;
    // The stage exists but has only levels 0 to 4, so the lookup has to check the level as well as
    // the stage.
    mApp.mCurLevel = 9;
    EXPECT_EQ(mApp.GetCurLevelInfo(), nullptr);

    // Without a profile a step past the stage's end is undone.
    mApp.mPlayerInfo = nullptr;
    mApp.mCurStage = 3;
    mApp.mCurLevel = 4;
    mApp.IncLevel(1);
    EXPECT_EQ(mApp.mCurStage, 3);
    EXPECT_EQ(mApp.mCurLevel, 4);
    EXPECT_EQ(mApp.GetMaxLevel(), 0);
}

// The stored position comes from the profile and may not fit the catalogue, so it is brought into
// range before a level is opened. A pending story takes the place of the board, and the flag is
// cleared so that it shows once.
TEST_F(Flow, StartAdventureGameClampsAndShowsAPendingStoryFirst)
{
    Vask::PlayerInfo* player = AddProfile();
    mApp.SetLevelPack(0);
    player->SetmLastStageStage(3);
    // The last level of a stage is 4, so 7 must come out as 4.
    player->SetmLastStageLevel(7);
    player->SetmNeedShowStory(false);
    mApp.StartAdventureGame(Vask::GAMEMODE_ADVENTURE);
    EXPECT_EQ(mApp.mCurStage, 3);
    EXPECT_EQ(mApp.mCurLevel, 4) << "a stored level past the stage's end is its last";
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_ADVENTURE);
    EXPECT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mStoryScreen, nullptr);

    player->SetmLastStageStage(4);
    player->SetmLastStageLevel(0);
    player->SetmNeedShowStory(true);
    mApp.StartAdventureGame(Vask::GAMEMODE_ADVENTURE);
    ASSERT_NE(mApp.mStoryScreen, nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr) << "the board comes after the story";
    EXPECT_FALSE(player->GetmNeedShowStory()) << "the story cleared its flag";

    // The second pack's range: stored stages outside it clamp into 11 to 22.
    player->SetmLastStageStage(2);
    player->SetmNeedShowStory(false);
    mApp.StartAdventureGame(Vask::GAMEMODE_ADVENTURE_DUSKLEN);
    // The test did not switch the pack: StartAdventureGame does so from the mode. Stage 2 is below
    // the second pack's first stage and becomes 11.
    EXPECT_EQ(Vask::GetGameLevelPack(), 1);
    EXPECT_EQ(mApp.mCurStage, 11);
}

// StartGame acts only on the adventure modes and only with a profile. A refused call must leave
// the mode untouched, and the empty log shows that it did not even look for a saved game.
TEST_F(Flow, StartingWithoutAProfileOrInAnotherModeDoesNothing)
{
    mApp.StartAdventureGame(Vask::GAMEMODE_ADVENTURE);
    mApp.StartGame(Vask::GAMEMODE_ADVENTURE);
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_NONE);

    AddProfile();
    mApp.StartGame(Vask::GAMEMODE_QUICKPLAY);
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_NONE);
    EXPECT_TRUE(mApp.mLog.empty());

    // A saved adventure takes over; without one the adventure starts.
    mApp.mHasSave = true;
    mApp.StartGame(Vask::GAMEMODE_ADVENTURE_DUSKLEN);
    // The position is already set to the second pack's first stage, although the saved game takes
    // over and no board is opened.
    EXPECT_EQ(mApp.mCurStage, 11);
    EXPECT_EQ(mApp.mBoard, nullptr);
    mApp.mHasSave = false;
    mApp.StartGame(Vask::GAMEMODE_ADVENTURE);
    EXPECT_EQ(mApp.mCurStage, 0);
    EXPECT_NE(mApp.mStoryScreen, nullptr) << "a new profile's story comes first";
}

// Stage 40 does not exist, so ShowBoard cannot build a level. The player must not be left without
// a screen: the menu comes up and a dialog names the error.
TEST_F(Flow, ALevelMissingFromTheCatalogueLeadsBackToTheMenuWithAnError)
{
    AddProfile();
    mApp.mGameMode = Vask::GAMEMODE_ADVENTURE;
    mApp.mCurStage = 40;
    mApp.ShowBoard(false, true, false);
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_NE(mApp.mMainMenu, nullptr);
    auto* error = dynamic_cast<Vask::SkelvDialog*>(mApp.GetDialog(DialogId::LoadError));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mDialogHeader, L"Load Error");
}

TEST_F(Flow, TryShowNewTrophyOpensTheStoryForANewRank)
{
    // The profile's first-pack progress; every case but the first has a profile.
    struct Case
    {
        const char* name;
        bool profile;
        int pack;
        int wins;        // first-pack adventure wins
        int menuRank;    // the rank the menu has shown
        bool challenges; // every challenge of the pack won
        bool cleared;    // every level cleared
        bool aced;       // every level aced
        bool acedShown;  // the aced ending already seen
        bool opens;
        bool acedStory; // the story screen is to show the aced ending
    };
    // Rank 1 needs a win, rank 2 also every challenge, rank 3 also every level cleared. The story
    // opens when the rank reached is above the one the menu has shown. Otherwise it opens for the
    // aced ending if every level is aced and that ending was not seen. So one win with menu rank 0
    // opens for rank 1, and the aced ending waits; with menu rank 1 the same progress opens the
    // aced ending.
    const Case cases[] = {
        {"no profile", false, 0, 1, 0, false, false, false, false, false, false},
        {"the second pack", true, 1, 1, 0, true, true, true, false, false, false},
        {"never won", true, 0, 0, 0, false, false, false, false, false, false},
        {"won once, rank 1 new", true, 0, 1, 0, false, false, false, false, true, false},
        {"rank 1 already shown", true, 0, 1, 1, false, false, false, false, false, false},
        {"every challenge won: rank 2", true, 0, 1, 1, true, false, false, false, true, false},
        {"levels cleared without the challenges: still rank 1", true, 0, 1, 1, false, true, false, false,
         false, false},
        {"challenges and levels: rank 3", true, 0, 1, 2, true, true, false, false, true, false},
        {"rank 3 shown", true, 0, 1, 3, true, true, false, false, false, false},
        {"every level aced, rank shown: the aced ending", true, 0, 1, 1, false, false, true, false, true,
         true},
        {"every level aced with a new rank: the rank first", true, 0, 1, 0, false, false, true, false, true,
         false},
        {"every level aced without a win", true, 0, 0, 0, false, false, true, false, true, true},
        {"rank 3 shown and the aced ending seen", true, 0, 1, 3, true, true, true, true, false, false},
    };
    // A full set holds one distinct name for each level of the first pack: 11 stages of five
    // levels make 55.
    Vask::PlayerInfo::LevelSet everyLevel;
    for (int stage = 0; stage < Vask::StageMgr::FIRST_PACK_STAGES; ++stage)
        for (int level = 0; level < 5; ++level)
            everyLevel.insert("x" + std::to_string(stage) + "_" + std::to_string(level));
    // Challenge ids start at 1, so the loop includes the count itself.
    std::set<int> everyChallenge;
    for (int id = 1; id <= mApp.mTrophyMgr->GetNumTrophiesCurGame(); ++id)
        everyChallenge.insert(id);
    Vask::PlayerInfo* player = AddProfile();
    for (const Case& c : cases)
    {
        mApp.mPlayerInfo = player;
        mApp.SetLevelPack(c.pack);
        // Index 0, the first pack, is filled whatever pack the case selects. The second-pack case
        // thus has full first-pack progress and still must not open anything.
        player->mAdventureWinCount[0] = c.wins;
        player->mMenuRank = c.menuRank;
        player->mTrophySet[0] = c.challenges ? everyChallenge : std::set<int>{};
        player->mClearedLevelSet[0] = c.cleared ? everyLevel : Vask::PlayerInfo::LevelSet{};
        player->mAcedLevelSet[0] = c.aced ? everyLevel : Vask::PlayerInfo::LevelSet{};
        player->mShowedAcedTrophy = c.acedShown;
        // The current profile is taken away only after the data is set, and the next case puts it
        // back. The checks below read player, which stays valid.
        if (!c.profile)
            mApp.mPlayerInfo = nullptr;
        mApp.mShowAcedStory = false;
        // Removes the story screen a former case may have opened; otherwise the check of
        // mStoryScreen would see the old one.
        mApp.CleanupScreens(true, true);
        EXPECT_EQ(mApp.TryShowNewTrophy(), c.opens) << c.name;
        EXPECT_EQ(mApp.mStoryScreen != nullptr, c.opens) << c.name;
        EXPECT_EQ(mApp.mShowAcedStory, c.acedStory) << c.name;
        EXPECT_EQ(player->mMenuRank, c.menuRank) << c.name << ": the rank is not stored here";
    }
    mApp.mPlayerInfo = player;
    mApp.SetLevelPack(0);
}

// Every dialog id of the routing table, answered yes and no, by the numbers the dialogs report.
TEST_F(Flow, AnswersAreRoutedByDialogId)
{
    // Plain numbers, not DialogId names, so a renumbered enumeration cannot change the expected
    // routing unnoticed.
    struct Route
    {
        int id;
        std::string yes, no;
    };
    // None of these dialogs is open when it is answered: the routing goes by the id alone. The
    // name errors end the same way for both buttons, and the options answer passes apply for yes
    // and for no.
    const Route routes[] = {
        {2, "delete user yes", "delete user no"},
        {4, "main menu yes", "main menu no"},
        {5, "quit yes", "quit no"},
        {6, "restart level yes", "restart level no"},
        {7, "new challenge yes", "new challenge no"},
        {8, "restart adventure yes", "restart adventure no"},
        {10, "create user yes", "create user no"},
        {11, "name error 11", "name error 11"},
        {14, "tip yes", "tip no"},
        {19, "finish options yes apply", "finish options no apply"},
        {20, "rename user yes", "rename user no"},
        {21, "name error 21", "name error 21"},
        {24, "user yes", "user no"},
    };
    for (const Route& route : routes)
    {
        for (int button : {Vask::Dialog::ID_YES, Vask::Dialog::ID_NO})
        {
            mApp.mLog.clear();
            mApp.DialogButtonDepress(route.id, button);
            // The whole log is compared, so a second operation set off by the same answer fails
            // too.
            EXPECT_EQ(mApp.mLog, VaskTest::BoardLog{button == Vask::Dialog::ID_YES ? route.yes : route.no})
                << route.id;
        }
    }

    // The notices and every id without an entry slide off, whichever button.
    for (int id : {1, 12, 13, 15, 17, 22, 23, 25, 26, 28, 32, 35, 38, 39, 40, 41, 42, 44, 45, 57, 99})
    {
        // These ids need a live dialog, since the answer's only effect is to send it off.
        Vask::SkelvDialog* dialog = mApp.DoDialogScroll(Vask::DialogId(id), false, L"H", L"L", L"F", 3);
        ASSERT_NE(dialog, nullptr);
        mApp.mLog.clear();
        mApp.DialogButtonDepress(id, Vask::Dialog::ID_NO);
        EXPECT_EQ(mApp.GetDialog(id), nullptr) << id;
        // GetDialog no longer finds the dialog, but the object lives until its slide ends, so its
        // flag can still be read here.
        EXPECT_TRUE(dialog->mSlidingOff) << id;
        EXPECT_TRUE(mApp.mLog.empty()) << id;
    }
    // Without a board the replay load error only goes.
    mApp.DoDialogScroll(DialogId::ReplayLoadError, true, L"Replay Load Error", L"", L"Ok", 3);
    mApp.DialogButtonDepress(DialogId::ReplayLoadError, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DialogId::ReplayLoadError), nullptr);
    // An id that is not open.
    mApp.DoScrollOff(Vask::DialogId(77));
    // Lets the notices finish their slides and go before the fixture is torn down.
    Steps(60);
}

// Closing a notice must also undo the hold it had on the board: the duel rules clear the in-dialog
// flag, the replay error ends the pause and returns the focus.
TEST_F(Flow, BoardNoticesReleaseTheBoard)
{
    AddProfile();
    mApp.mGameMode = Vask::GAMEMODE_DUEL;
    mApp.ShowBoard(false, false, false);
    Vask::Board* board = mApp.mBoard;
    // Set by hand to put the board in the state it has while a notice is up.
    Vask::BoardTestAccess::Of(board)->mInDialog = true;
    mApp.DoDialogScroll(DialogId::DuelRules, false, L"Duel Rules", L"", L"Ok", 3);
    mApp.DialogButtonDepress(DialogId::DuelRules, Vask::Dialog::ID_YES);
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board)->mInDialog);

    board->Pause(true);
    mApp.DoDialogScroll(DialogId::ReplayLoadError, true, L"Replay Load Error", L"", L"Ok", 3);
    // Clears the focus first, so that finding it on the board afterwards shows that the answer
    // moved it there.
    mApp.mWidgetManager->SetFocus(nullptr);
    // With the board in the replay viewer, the answer leads on to the choice of replay files,
    // unlike the case without a board, where the notice just goes.
    Vask::BoardTestAccess::Of(board)->mReplayViewer = true;
    mApp.mLog.clear();
    mApp.DialogButtonDepress(DialogId::ReplayLoadError, Vask::Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DialogId::ReplayLoadError), nullptr) << "removed at once";
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, board);
    EXPECT_EQ(mApp.mLog, VaskTest::BoardLog{"replay files"});
    Steps(60); // the notice's slide ends and it is deleted
}

// An id names at most one live dialog. Opening it again must drop the old one without a slide, or
// two dialogs would be on screen under the same id.
TEST_F(Flow, DialogScrollReplacesALiveDialogAtOnce)
{
    Vask::SkelvDialog* first =
        mApp.DoDialogScroll(DialogId::SaveGameError, true, L"Save Game Error", L"one", L"Ok", 3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsScrolling()) << "slides in";
    EXPECT_GE(first->mWidth, Vask::DIALOG_DEFAULT_WIDTH);
    // Centred on the 960 wide screen from SetUp: a dialog 400 wide would stand at 280.
    EXPECT_EQ(first->mX, (960 - first->mWidth) / 2) << "centred";
    Vask::SkelvDialog* second =
        mApp.DoDialogScroll(DialogId::SaveGameError, true, L"Save Game Error", L"two", L"Ok", 3);
    EXPECT_EQ(mApp.GetDialog(DialogId::SaveGameError), second);
    EXPECT_FALSE(InTree(first)) << "the old one went without a slide";
}

// A game dialog that counts its deletions.
struct CountedDialog : Vask::SkelvDialog
{
    explicit CountedDialog(int* deletions)
        : SkelvDialog(DialogId::DuelRules, false, L"", L"", L"Ok", 3), mDeletions(deletions)
    {
    }
    // The counter belongs to the test, so the dialog has to be deleted before the test returns.
    ~CountedDialog() override { ++*mDeletions; }
    int* mDeletions;
};

// A dialog on its way out has left the application's list of dialogs but not yet the widget tree,
// so Shutdown has to find and delete it by another way than the list.
TEST_F(Flow, ADialogStillSlidingOffIsDeletedAtShutdown)
{
    int deletions = 0;
    auto* leaving = new CountedDialog(&deletions);
    mApp.AddDialog(DialogId::DuelRules, leaving);
    leaving->DoScrollOff(true);
    ASSERT_TRUE(InTree(leaving)) << "still sliding";
    // Called here and not left to TearDown, because the count is a local variable and must be
    // checked while it exists.
    mApp.Shutdown();
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(InTree(leaving));
}

// The widget list runs from back to front. It starts as lower, upper, other, screen and must end
// as lower, other, screen, upper: only the topmost options dialog is lifted over the new screen.
TEST_F(Flow, BringDialogsToFrontRaisesOnlyTheUpperOptionsDialog)
{
    auto* lower = new Vask::OptionsDialog(&mApp, false);
    auto* upper = new Vask::OptionsDialog(&mApp, false);
    auto* other = mApp.DoDialogScroll(DialogId::SaveGameError, true, L"Other", L"", L"Ok", 3);
    mApp.mWidgetManager->AddWidget(lower);
    mApp.mWidgetManager->AddWidget(upper);
    mApp.mWidgetManager->BringToFront(other);
    auto* screen = new Vask::Widget();
    mApp.mWidgetManager->AddWidget(screen);

    mApp.BringDialogsToFront();
    // Dialog buttons ride in front of their dialogs: the order is compared among these four.
    const auto& widgets = mApp.mWidgetManager->mWidgets;
    // A widget that is not in the list gets the end position and would seem to be in front, so the
    // comparisons hold only while all four are in the tree.
    const auto position = [&](const Vask::Widget* widget)
    { return std::distance(widgets.begin(), std::find(widgets.begin(), widgets.end(), widget)); };
    EXPECT_GT(position(upper), position(screen));
    EXPECT_LT(position(lower), position(other)) << "the lower one stays";
    EXPECT_LT(position(other), position(screen));

    for (Vask::Widget* widget :
         {static_cast<Vask::Widget*>(lower), static_cast<Vask::Widget*>(upper), screen})
    {
        // The two options dialogs were never registered with AddDialog, and the plain widget has
        // no slot, so the test removes them from the tree and then deletes them. The dialog opened
        // by DoDialogScroll is left to the application.
        mApp.mWidgetManager->RemoveWidget(widget);
        delete widget;
    }
}

TEST_F(Flow, OpenOptionsDialogLeavesDiagonallyWhenTheMenuOpens)
{
    AddProfile();
    auto* options = mApp.DoDialogScroll(DialogId::Options, true, L"Options", L"", L"Ok", 3);
    mApp.ShowMainMenu();
    // A sideways step besides the usual slide makes the way out diagonal.
    EXPECT_EQ(options->mSlideStepX, 40);
    // Searched for and not compared as a whole, because opening the menu logs its music too. The
    // open options are closed as if answered yes.
    EXPECT_NE(std::find(mApp.mLog.begin(), mApp.mLog.end(), "finish options yes apply"), mApp.mLog.end());
}

// The main menu built over an options form: a form still open stays above the menu, one that is
// sliding off (the in-game form leaving with the board) goes under it.
TEST_F(Flow, OnlyAnOpenOptionsFormStaysAboveTheNewMenu)
{
    AddProfile();
    for (const bool leaving : {false, true})
    {
        SCOPED_TRACE(leaving ? "leaving" : "open");
        auto* form = new Vask::OptionsDialog(&mApp, true);
        mApp.AddDialog(DialogId::Options, form);
        if (leaving)
            form->DoScrollOff(true);
        mApp.ShowMainMenu();
        // Taken after ShowMainMenu, since the order in the list is what this call decides: later
        // means in front.
        const auto& widgets = mApp.mWidgetManager->mWidgets;
        const auto position = [&](const Vask::Widget* widget)
        { return std::distance(widgets.begin(), std::find(widgets.begin(), widgets.end(), widget)); };
        ASSERT_NE(mApp.mMainMenu, nullptr);
        if (leaving)
            EXPECT_LT(position(form), position(mApp.mMainMenu));
        else
            EXPECT_GT(position(form), position(mApp.mMainMenu));
        // Form, menu and slides are all cleared before the second round. A menu left in its slot
        // would be kept by ShowMainMenu, and the round would not test the placing of a new one.
        mApp.KillDialog(DialogId::Options);
        mApp.CleanupScreens(true, true);
        Steps(Vask::WidgetMover::kSlideSteps + 2);
        mApp.ProcessSafeDeleteList();
    }
}

} // namespace
