// The main menu: its buttons, starting a mode or refusing a locked one, the note sequence, the
// profile's positions and trophy level, and the notices.
#include "game/MenuFixture.h"

#include "framework/widgets/HyperlinkWidget.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SimpleButton.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvDialog.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

using VaskTest::BoardLog;

// Each test gets one menu built with images of known size and a log of the calls the menu makes on
// the app, so a case reads as set the profile and mode, call one menu method, then compare the
// log, the open dialog or the widgets. The layout tests work out expected positions from the sizes
// below.
class Menu : public VaskTest::MenuFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first, because mGlobals and mApp are used on the lines that follow.
        MenuFixture::SetUp();
        // Both button colours share one 200 x 80 picture. The column test expects mode buttons 40
        // high from it, so a change of this size has to be followed there.
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_BLUE, &mModeButtons);
        mGlobals.Set(&Vask::IMAGE_DLG_BUTTON_PURPLE, &mModeButtons);
        mGlobals.Set(&Vask::IMAGE_UPDATE_DAVOR, &mDavor);
        mGlobals.Set(&Vask::IMAGE_UPDATE_BUBBLE, &mBubble);
        mGlobals.Set(&Vask::IMAGE_UPDATE_TEXT, &mUpdateText);
        mGlobals.Set(&Vask::IMAGE_SPEECHBUBBLE, &mSpeech);
        mGlobals.Set(&Vask::FONT_OVERLOAD10, &mFont);
        mGlobals.Set(&Vask::IMAGE_MM_MOREGAMES_BUTTON, &mMoreGames);
        // The images are put in place before the menu is built, so that the positions it works out
        // at construction come from the sizes in this fixture.
        Rebuild();
    }
    // A new menu for the current profile.
    void Rebuild()
    {
        // An old menu is cleaned up before the pointer is overwritten; with no menu yet this step
        // is skipped.
        if (mApp.mMainMenu != nullptr)
            mApp.CleanupScreen(mApp.mMainMenu);
        mApp.mMainMenu = new Vask::MainMenu(&mApp);
        mApp.mWidgetManager->AddWidget(mApp.mMainMenu);
        // Calls logged while the menu was being built would otherwise show up in the first
        // expectation of a test.
        mApp.mLog.clear();
    }
    // The reference belongs to the current menu only. After Rebuild a reference taken earlier is
    // stale, so it has to be fetched again.
    Vask::MainMenu& TheMenu() { return *mApp.mMainMenu; }

    // These sizes come back as plain numbers in the expectations: 60 and 40 place the update text
    // beside the notice, 50 x 20 is that text's own size, and 150 is the width the "not you" link
    // is centred on.
    VaskTest::SizedImage mModeButtons{200, 80};
    VaskTest::SizedImage mDavor{60, 50};
    VaskTest::SizedImage mBubble{100, 40};
    VaskTest::SizedImage mUpdateText{50, 20};
    VaskTest::SizedImage mSpeech{150, 70};
    VaskTest::SizedImage mMoreGames{200, 80, 1, 2};
};

// The profile the case runs with: none, or a new one changed by the step.
struct StartCase
{
    const char* name;
    bool profile;
    // Called only when profile is true; the cases without a profile pass a lambda that does
    // nothing just to fill the field.
    std::function<void(Vask::PlayerInfo&)> progress;
    Vask::GameMode mode;
    int pack;
    BoardLog log;         // calls made instead of a dialog
    const wchar_t* start; // the locked text begins so; null: no dialog
    bool wide;            // the dialog is widened to the challenge width
};

// All cases run on one menu, so each sets the profile, pack, mode and log afresh and closes the
// dialog it opened. Exactly one outcome is expected per case: a logged call, the Locked dialog, or
// nothing at all for replay mode.
TEST_F(Menu, StartGameStartsTheModeOrRefusesItWhileLocked)
{
    const auto none = [](Vask::PlayerInfo&) {};
    const auto firstWon = [](Vask::PlayerInfo& p) { p.mAdventureWinCount[0] = 1; };
    // Several cases come in pairs around a limit. Duel is refused with the second pack's stage at
    // 11 and allowed at 12, while in the first pack stage 1 is enough. A win in the first pack
    // opens that pack's challenges but leaves the second pack's locked.
    const std::vector<StartCase> cases = {
        {"no profile: adventure", false, none, Vask::GAMEMODE_ADVENTURE, 0, {"adventure 1"}, nullptr, false},
        {"no profile: duel", false, none, Vask::GAMEMODE_DUEL, 0, {"level picker 1"}, nullptr, false},
        {"no profile: second-pack challenge",
         false,
         none,
         Vask::GAMEMODE_CHALLENGE,
         1,
         {"challenge picker 1"},
         nullptr,
         false},
        {"quick play is never locked",
         true,
         none,
         Vask::GAMEMODE_QUICKPLAY,
         0,
         {"level picker 1"},
         nullptr,
         false},
        {"new profile: duel", true, none, Vask::GAMEMODE_DUEL, 0, {}, L"^FFFF00^DUEL MODE LOCKED!", false},
        {"second-pack stage 11: duel",
         true,
         [](Vask::PlayerInfo& p) { p.mMaxStage[1] = 11; },
         Vask::GAMEMODE_DUEL,
         0,
         {},
         L"^FFFF00^DUEL MODE LOCKED!",
         false},
        {"second-pack stage 12: duel",
         true,
         [](Vask::PlayerInfo& p) { p.mMaxStage[1] = 12; },
         Vask::GAMEMODE_DUEL,
         0,
         {"level picker 1"},
         nullptr,
         false},
        {"first-pack stage 1: duel",
         true,
         [](Vask::PlayerInfo& p) { p.mMaxStage[0] = 1; },
         Vask::GAMEMODE_DUEL,
         0,
         {"level picker 1"},
         nullptr,
         false},
        {"new profile: first-pack challenge",
         true,
         none,
         Vask::GAMEMODE_CHALLENGE,
         0,
         {},
         L"^FFFF00^BORRIN CHALLENGE MODE LOCKED!",
         true},
        {"first pack won: second-pack challenge",
         true,
         firstWon,
         Vask::GAMEMODE_CHALLENGE,
         1,
         {},
         L"^FFFF00^BORRIN DUSKLEN CHALLENGE MODE LOCKED!",
         true},
        {"first pack won: first-pack challenge",
         true,
         firstWon,
         Vask::GAMEMODE_CHALLENGE,
         0,
         {"challenge picker 1"},
         nullptr,
         false},
        {"adventure just beaten",
         true,
         [](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[0] = 1;
             // One win with the position at stage 11, level 0 makes the menu ask before
             // restarting. The next case also has a win, but its position is stage 14, and the
             // adventure goes on without a question.
             p.mLastStageStage[0] = 11;
             p.mLastStageLevel[0] = 0;
         },
         Vask::GAMEMODE_ADVENTURE,
         0,
         {"restart adventure?"},
         nullptr,
         false},
        {"second-pack adventure won earlier, played on",
         true,
         [](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[1] = 1;
             p.mLastStageStage[1] = 14;
         },
         Vask::GAMEMODE_ADVENTURE_DUSKLEN,
         1,
         {"adventure 8"},
         nullptr,
         false},
        {"replay mode starts nothing", true, none, Vask::GAMEMODE_REPLAY, 0, {}, nullptr, false},
    };
    int profiles = 0;
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared first, so that a case without a profile doesn't inherit the one from the case
        // before.
        mApp.mPlayerInfo = nullptr;
        // A new name for each profile case (P0, P1 and so on) gives a profile without the progress
        // set by earlier cases.
        if (c.profile)
            c.progress(*AddProfile("P" + std::to_string(profiles++)));
        mApp.SetLevelPack(c.pack);
        mApp.mGameMode = c.mode;
        mApp.mLog.clear();

        TheMenu().StartGame();

        EXPECT_EQ(mApp.mLog, c.log);
        // Null when no dialog is open and also when the open one is of another type.
        auto* locked = dynamic_cast<Vask::SkelvDialog*>(mApp.GetDialog(DialogId::Locked));
        // This has to be an ASSERT: with a dialog open but no text expected, c.start would be null
        // and the search below would read through it. It ends the whole test, not just this case.
        ASSERT_EQ(locked != nullptr, c.start != nullptr);
        if (locked == nullptr)
            continue;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a text that begins with c.start and npos otherwise. The rest of the text isn't
        // compared.
        EXPECT_EQ(locked->mDialogLines.rfind(c.start, 0), 0u) << "text";
        EXPECT_EQ(locked->mDialogHeader, L"Locked");
        EXPECT_EQ(locked->mDialogFooter, L"Ok");
        EXPECT_TRUE(locked->mFitFooterButton);
        EXPECT_TRUE(locked->IsScrolling()) << "slides in";
        if (c.wide)
            EXPECT_GE(locked->mWidth, Vask::MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else
            EXPECT_EQ(locked->mWidth, Vask::DIALOG_DEFAULT_WIDTH) << "as the registry made it";
        // Closed before the next case, whose lookup of the same dialog id would otherwise find
        // this one.
        mApp.KillDialog(DialogId::Locked);
    }
    Steps(2);
}

struct ButtonCase
{
    const char* name;
    bool profile;
    std::function<void(Vask::PlayerInfo&)> progress;
    int button;
    // With a saved game, quick play stops after "check save" and no level picker follows; without
    // one both calls are logged.
    bool hasSave;
    BoardLog log;
    const wchar_t* locked; // the Locked dialog's text begins so; null: none
};

// Goes in one step further out than StartGame: the button id decides the route. For challenges the
// lock is judged before a pack is chosen, so its text names no pack, and a win in the second pack
// alone is enough to reach the pack choice.
TEST_F(Menu, ButtonsRouteToTheFlowOrTheLockedDialog)
{
    const auto none = [](Vask::PlayerInfo&) {};
    const std::vector<ButtonCase> cases = {
        {"adventure", true, none, 0, false, {"pack choice 0"}, nullptr},
        {"quick play", true, none, 1, false, {"check save", "level picker 1"}, nullptr},
        {"quick play, saved game", true, none, 1, true, {"check save"}, nullptr},
        {"duel, new profile", true, none, 2, false, {"check save"}, L"^FFFF00^DUEL MODE LOCKED!"},
        {"challenge, no profile", false, none, 3, false, {"pack choice 1"}, nullptr},
        {"challenge, new profile", true, none, 3, false, {}, L"^FFFF00^CHALLENGE MODE LOCKED!"},
        {"challenge, second pack won",
         true,
         [](Vask::PlayerInfo& p) { p.mAdventureWinCount[1] = 1; },
         3,
         false,
         {"pack choice 1"},
         nullptr},
        {"replays", true, none, 4, false, {"replays"}, nullptr},
        {"options", true, none, 5, false, {"options"}, nullptr},
        {"stats", true, none, 6, false, {"pack choice 2"}, nullptr},
        {"not you", true, none, 8, false, {"profiles"}, nullptr},
        {"more games", true, none, 9, false, {"more games"}, nullptr},
        {"update text", true, none, 10, false, {"update screen"}, nullptr},
        {"unknown id", true, none, 7, false, {}, nullptr},
    };
    int profiles = 0;
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        mApp.mPlayerInfo = nullptr;
        if (c.profile)
            c.progress(*AddProfile("B" + std::to_string(profiles++)));
        mApp.mHasSave = c.hasSave;
        mApp.mGameMode = Vask::GAMEMODE_NONE;
        mApp.mLog.clear();

        TheMenu().ButtonDepress(c.button);

        EXPECT_EQ(mApp.mLog, c.log);
        auto* locked = dynamic_cast<Vask::SkelvDialog*>(mApp.GetDialog(DialogId::Locked));
        ASSERT_EQ(locked != nullptr, c.locked != nullptr);
        if (locked != nullptr)
        {
            EXPECT_EQ(locked->mDialogLines.rfind(c.locked, 0), 0u);
            EXPECT_EQ(locked->mWidth, Vask::DIALOG_DEFAULT_WIDTH) << "width -1";
            mApp.KillDialog(DialogId::Locked);
        }
    }
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_NONE) << "only quick play and duel set the mode";
    // The last case left a new profile, so duel is refused here. The mode is nevertheless set to
    // duel, which shows that it is written before the lock is checked, and the dialog has to be
    // closed afterwards.
    TheMenu().ButtonDepress(2);
    EXPECT_EQ(mApp.mGameMode, Vask::GAMEMODE_DUEL);
    mApp.KillDialog(DialogId::Locked);
    Steps(2);
}

// Entering buttons in the order of kNotes advances mNoteIndex by one each time, and completing the
// list opens the story.
TEST_F(Menu, FifteenEntriesInOrderOpenTheStory)
{
    Vask::MainMenu& menu = TheMenu();
    for (int i = 0; i < Vask::MainMenu::kNoteCount; ++i)
    {
        // Checked before each entry, the last one included, so a story opened one note too early
        // would be caught.
        EXPECT_TRUE(mApp.mLog.empty()) << "entry " << i;
        menu.ButtonMouseEnter(Vask::MainMenu::kNotes[i]);
    }
    EXPECT_EQ(mApp.mLog, BoardLog{"story 1 1"});
    // Button 2 is the first note, yet the index stays 0: the entry after a finished sequence only
    // resets it and isn't counted as a new beginning.
    menu.ButtonMouseEnter(2);
    EXPECT_EQ(menu.mNoteIndex, 0) << "the next entry starts over";

    // A mismatch restarts at 0 even on the first entry's button.
    for (int id : {2, 2, 2})
        menu.ButtonMouseEnter(id);
    EXPECT_EQ(menu.mNoteIndex, 0);
    for (int id : {2, 2, 3, 4})
        menu.ButtonMouseEnter(id);
    EXPECT_EQ(menu.mNoteIndex, 4);
    menu.ButtonMouseEnter(0);
    EXPECT_EQ(menu.mNoteIndex, 0);
}

struct SyncCase
{
    const char* name;
    std::function<void(Vask::PlayerInfo&)> progress;
    int expectedLevel;
    // Whether SyncPlayerInfo is expected to write the profile's details file.
    bool saved;
};

// The levels build on each other: 1 needs a first-pack adventure win, 2 also 40 challenges, 3 also
// 55 cleared levels. A missing lower step holds back the higher ones, so 55 levels without the
// challenges stay at 1 and 40 challenges without a win at 0.
TEST_F(Menu, SyncRaisesTheTrophyLevelStepByStepAndSavesOnce)
{
    const auto challenges = [](Vask::PlayerInfo& p, int count)
    {
        // The ids 0 to count - 1 are all different, so the set ends up with exactly count entries.
        for (int i = 0; i < count; ++i)
            p.mTrophySet[0].insert(i);
    };
    const auto levels = [](Vask::PlayerInfo& p, int count)
    {
        for (int i = 0; i < count; ++i)
            p.mClearedLevelSet[0].insert("level" + std::to_string(i));
    };
    const std::vector<SyncCase> cases = {
        {"new profile", [](Vask::PlayerInfo&) {}, 0, false},
        {"40 challenges, no adventure win", [&](Vask::PlayerInfo& p) { challenges(p, 40); }, 0, false},
        {"a win and 39 challenges",
         [&](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[0] = 1;
             challenges(p, 39);
         },
         1, true},
        {"a win, 40 challenges, 54 levels",
         [&](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[0] = 1;
             challenges(p, 40);
             levels(p, 54);
         },
         2, true},
        {"a win, 40 challenges, 55 levels",
         [&](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[0] = 1;
             challenges(p, 40);
             levels(p, 55);
         },
         3, true},
        {"55 levels without the challenges",
         [&](Vask::PlayerInfo& p)
         {
             p.mAdventureWinCount[0] = 1;
             levels(p, 55);
         },
         1, true},
        {"a second-pack win counts for nothing", [](Vask::PlayerInfo& p) { p.mAdventureWinCount[1] = 1; }, 0,
         false},
        {"a stored 2 stays",
         [](Vask::PlayerInfo& p)
         {
             // The progress here earns only level 1. The stored 2 is neither lowered nor written
             // again.
             p.mMenuRank = 2;
             p.mAdventureWinCount[0] = 1;
         },
         2, false},
    };
    int profiles = 0;
    for (const SyncCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vask::PlayerInfo* player = AddProfile("S" + std::to_string(profiles++));
        c.progress(*player);
        const std::string path = player->GetDetailsPath();
        // Any file left from making the profile is removed, so one found after the sync must have
        // been written by it. Removing a file that isn't there is no error.
        std::filesystem::remove(path);

        TheMenu().SyncPlayerInfo();

        EXPECT_EQ(player->mMenuRank, c.expectedLevel);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        // The second sync has nothing left to raise, so the removed file must not come back.
        std::filesystem::remove(path);
        TheMenu().SyncPlayerInfo();
        EXPECT_FALSE(std::filesystem::exists(path)) << "saved only when raised";
    }
}

// The four numbers are stage and level of the first pack, then stage and level of the second.
// Stages are raised to at least 0 and 11 and levels to at least 0: a new profile's stages -1 and
// 10 become 0 and 11, and a level of -2 becomes 0, while stage 15 is kept.
TEST_F(Menu, SyncTakesBothPacksPositionsWithTheirFloors)
{
    Vask::MainMenu& menu = TheMenu();
    EXPECT_EQ(std::vector<int>(menu.mLastAdventurePos, menu.mLastAdventurePos + 4),
              (std::vector<int>{0, 0, 11, 0}))
        << "no profile";

    Vask::PlayerInfo* player = AddProfile();
    menu.SyncPlayerInfo();
    EXPECT_EQ(std::vector<int>(menu.mLastAdventurePos, menu.mLastAdventurePos + 4),
              (std::vector<int>{0, 0, 11, 0}))
        << "new profile: first-pack stage -1 and second-pack stage 10 are raised";

    player->mLastStageStage[0] = 4;
    player->mLastStageLevel[0] = 3;
    player->mLastStageStage[1] = 15;
    player->mLastStageLevel[1] = -2;
    mApp.SetLevelPack(1);
    menu.SyncPlayerInfo();
    EXPECT_EQ(std::vector<int>(menu.mLastAdventurePos, menu.mLastAdventurePos + 4),
              (std::vector<int>{4, 3, 15, 0}))
        << "both packs whatever the current one";
}

TEST_F(Menu, UpdateCountsGlowsAndSyncsOnlyWhileNothingIsOpen)
{
    Vask::MainMenu& menu = TheMenu();
    menu.Update();
    EXPECT_EQ(menu.mUpdateCount, 1);
    EXPECT_EQ(menu.mSunGlowFrame, 1);

    // One more increment from the largest int would overflow, which is undefined, so the counter
    // has to stay where it is.
    menu.mUpdateCount = Vask::MainMenu::kMaxUpdateCount;
    menu.Update();
    EXPECT_EQ(menu.mUpdateCount, Vask::MainMenu::kMaxUpdateCount) << "stops at the largest int";

    // With a dialog open: counted, the notice moves, but the glow stands still.
    menu.mUpdateCount = 0;
    // A count above 0 gives the notice a reason to move, which shows that Update still reaches it
    // while the dialog is open.
    AddProfile()->mUpdateNoticeCount = 3;
    menu.DoNotYet(L"text", -1);
    menu.Update();
    EXPECT_EQ(menu.mUpdateCount, 1);
    // The 2 comes from the two updates before the dialog opened; the third update added nothing.
    EXPECT_EQ(menu.mSunGlowFrame, 2);
    EXPECT_EQ(menu.mDavorX, 0) << "the notice moves under a dialog";
    mApp.KillDialog(DialogId::Locked);
    Steps(1);

    // 7200 frames make one full turn, 0.05 degrees a frame, and the angle is given as 360, not
    // wrapped to 0.
    menu.mSunGlowFrame = 7200;
    EXPECT_DOUBLE_EQ(menu.SunGlowDegrees(), 360.0);
}

TEST_F(Menu, UpdateNoticeAppearsWhileTheProfileHasNews)
{
    Vask::MainMenu& menu = TheMenu();
    Vask::SimpleButton* text = menu.mUpdateTextButton;
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->mVisible) << "hidden when made";
    EXPECT_EQ(menu.mDavorX, -1);

    menu.UpdateDavor();
    EXPECT_FALSE(text->mVisible) << "no profile: no change";

    Vask::PlayerInfo* player = AddProfile();
    player->mUpdateNoticeCount = 3;
    menu.UpdateDavor();
    // A step is two pixels, as shown below from -30 to -28, but the notice stops at 0: from -1 it
    // moves by one only.
    EXPECT_EQ(menu.mDavorX, 0) << "from -1 to 0 on the first step";
    EXPECT_TRUE(text->mVisible);
    // The text stands right of the 60-wide picture, after the inset and the two offsets. Its
    // height comes from the bubble, whose 40 pixels are taken off the picture's top.
    EXPECT_EQ(text->mX, Vask::MainMenu::kCameoInset * Vask::LayoutUnit() + 60 +
                            Vask::MAINMENU_UPDATE_BUBBLE_OFFSET_X +
                            Vask::MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X);
    EXPECT_EQ(text->mY, Vask::MAINMENU_UPDATE_DAVOR_Y - 40 + Vask::MAINMENU_UPDATE_BUBBLE_OFFSET_Y +
                            Vask::MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y);
    EXPECT_EQ(text->mWidth, 50);
    EXPECT_EQ(text->mHeight, 20);

    // A far-out notice slides in two pixels a step.
    menu.mDavorX = -30;
    menu.UpdateDavor();
    EXPECT_EQ(menu.mDavorX, -28);

    // One line in the bubble at a time: the call waits while the rate invitation is armed and
    // comes back once it is taken.
    menu.mShowRateBubble = true;
    menu.UpdateDavor();
    EXPECT_FALSE(text->mVisible) << "rate invitation armed";
    menu.mShowRateBubble = false;
    menu.UpdateDavor();
    EXPECT_TRUE(text->mVisible) << "invitation taken";

    player->mUpdateNoticeCount = 0;
    menu.UpdateDavor();
    EXPECT_FALSE(text->mVisible) << "count 0 hides it";
}

// The prompt reacts only while mShowRateBubble is set. A hit clears the flag, so the second press
// in the same place logs nothing more; a miss leaves it set.
TEST_F(Menu, RatePromptTapOpensTheRateViewOnce)
{
    Vask::MainMenu& menu = TheMenu();
    const Vask::TRect<int> rect = menu.mRateRect;
    menu.MouseDown(rect.mX + 5, rect.mY + 5, 1);
    EXPECT_TRUE(mApp.mLog.empty()) << "prompt hidden";

    menu.mShowRateBubble = true;
    // The right edge is exclusive: x = mX + mWidth is already outside, while the last column and
    // row, pressed below, still count.
    menu.MouseDown(rect.mX + rect.mWidth, rect.mY + 5, 1);
    EXPECT_TRUE(mApp.mLog.empty()) << "outside";
    EXPECT_TRUE(menu.mShowRateBubble);

    menu.MouseDown(rect.mX + rect.mWidth - 1, rect.mY + rect.mHeight - 1, 1);
    menu.MouseDown(rect.mX + 5, rect.mY + 5, 1);
    EXPECT_EQ(mApp.mLog, BoardLog{"rate view"});
    EXPECT_FALSE(menu.mShowRateBubble);
}

TEST_F(Menu, GreetingByProgressWithTheNameWidenedAsUtf8)
{
    Vask::MainMenu& menu = TheMenu();
    EXPECT_EQ(menu.GreetingLine(), L"");
    EXPECT_EQ(menu.NameLine(), L"");

    // The two bytes C3 A9 are one character in UTF-8, so the name line must hold a single U+00E9;
    // widening byte by byte would give two.
    Vask::PlayerInfo* player = AddProfile("Jos\xC3\xA9");
    EXPECT_EQ(menu.GreetingLine(), L"Welcome to Borrin,") << "first-pack stage -1";
    EXPECT_EQ(menu.NameLine(), L"Jos\u00E9!");
    mApp.SetLevelPack(1);
    // Only a stage below 0 brings the welcome for newcomers. A new profile's second-pack stage is
    // 10, so in that pack it is greeted as returning.
    EXPECT_EQ(menu.GreetingLine(), L"Welcome Back,") << "second-pack stage 10";
    mApp.SetLevelPack(0);
    player->mLastStageStage[0] = 0;
    EXPECT_EQ(menu.GreetingLine(), L"Welcome Back,");
}

TEST_F(Menu, GreetingShiftComesFromANumericPropertyOnly)
{
    Vask::MainMenu& menu = TheMenu();
    EXPECT_EQ(menu.GreetingShiftX(), 0) << "missing";
    // The property exists now but as text, and the shift falls back to 0 just as when it is
    // missing.
    mApp.SetString("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", L"left");
    EXPECT_EQ(menu.GreetingShiftX(), 0) << "not a number";
    mApp.SetInteger("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", -6);
    EXPECT_EQ(menu.GreetingShiftX(), -6);
}

TEST_F(Menu, ButtonsStandInTwoColumns)
{
    Vask::MainMenu& menu = TheMenu();
    const int h = 40;
    // Five buttons leave six equal gaps, counting those above and below. For a height of 320 that
    // is (320 - 200) / 6 = 20, with slots at 20, 80, 140, 200 and 260.
    const int gap = (Vask::SCREEN_HEIGHT - 5 * h) / 6;
    const int x = Vask::MAINMENU_VERTICAL_BUTTONS_X + 2 * mApp.mDisplay.gutterWidth;
    int slot = 0;
    // MORE GAMES closes the mode column on its fifth slot.
    for (Vask::SkelvButton* button : {menu.mAdventureButton, menu.mQuickPlayButton, menu.mChallengeButton,
                                      menu.mDuelButton, menu.mMoreGamesButton})
    {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->mX, x);
        EXPECT_EQ(button->mY, gap + slot * (h + gap)) << "slot " << slot;
        EXPECT_EQ(button->mHeight, h);
        ++slot;
    }
    EXPECT_EQ(menu.mAdventureButton->mLabel, L"ADVENTURE");
    // Ids don't follow the slots: duel stands fourth but has id 2, which is the number
    // ButtonDepress expects.
    EXPECT_EQ(menu.mDuelButton->mId, 2);
    // Stats, Options and Replays: a column at the left on the last three slots, bottoms aligned
    // with the mode buttons'.
    slot = 2;
    for (Vask::SkelvButton* button : {menu.mStatsButton, menu.mOptionsButton, menu.mReplaysButton})
    {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->mX, Vask::MAINMENU_HORIZONTAL_BUTTONS_X);
        // Bottoms are compared, not tops, because these buttons needn't be as high as the mode
        // buttons.
        EXPECT_EQ(button->mY + button->mHeight, gap + slot * (h + gap) + h) << "slot " << slot;
        EXPECT_EQ(button->mWidth, Vask::MAINMENU_BUTTON_W);
        ++slot;
    }
    ASSERT_NE(menu.mNotYouLink, nullptr);
    // The fixture's font makes a character 10 pixels wide, so a label of 8 letters starts (150 -
    // 80) / 2 = 35 pixels into the bubble. The cast to int keeps the difference signed for a label
    // longer than the bubble.
    EXPECT_EQ(menu.mNotYouLink->mX,
              Vask::MAINMENU_SPEECH_BUBBLE_POS_X + (150 - 10 * int(menu.mNotYouLink->mLabel.size())) / 2);
    EXPECT_EQ(menu.mNotYouLink->mY, Vask::MAINMENU_LINK_MENU_Y);

    // The evening look moves the link with the bubble.
    mApp.mEveningStart = true;
    // The look is taken up when the menu is built. From here on menu refers to the menu that was
    // replaced, hence TheMenu() below.
    Rebuild();
    EXPECT_EQ(TheMenu().mNotYouLink->mY,
              Vask::MAINMENU_LINK_MENU_Y + Vask::MAINMENU_DUSKLEN_SPEECH_BUBBLE_OFFSET_Y);
}

// The taller display (here 64 wider than the layout) is the menu's whole screen: the layout
// centred across it, the mode column as far in from the right edge as the small buttons are from
// the left, the greeting moving with it; the slots keep the layout's height.
TEST_F(Menu, OnTheTallerDisplayTheLayoutStandsCentredAcrossTheScreen)
{
    // A border of 32 on both sides makes the screen 64 wider. The mode column moves by the whole
    // 64, the centred link by 32 and the small buttons not at all; the border of 64 above and
    // below leaves the slots unchanged.
    mApp.mDisplay.letterboxX = 32;
    mApp.mDisplay.letterboxY = 64;
    Rebuild();
    Vask::MainMenu& menu = TheMenu();
    const int h = 40;
    const int gap = (Vask::SCREEN_HEIGHT - 5 * h) / 6;
    EXPECT_EQ(menu.mAdventureButton->mX, Vask::MAINMENU_VERTICAL_BUTTONS_X + 64);
    EXPECT_EQ(menu.mAdventureButton->mY, gap);
    EXPECT_EQ(menu.mMoreGamesButton->mY, gap + 4 * (h + gap));
    EXPECT_EQ(menu.mReplaysButton->mX, Vask::MAINMENU_HORIZONTAL_BUTTONS_X);
    EXPECT_EQ(menu.mNotYouLink->mX, 32 + Vask::MAINMENU_SPEECH_BUBBLE_POS_X +
                                        (150 - 10 * int(menu.mNotYouLink->mLabel.size())) / 2);
    mApp.mDisplay.letterboxX = 0;
    mApp.mDisplay.letterboxY = 0;
}

} // namespace
