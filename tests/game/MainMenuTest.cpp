// The main menu: starting a mode or refusing a locked one.
#include "MenuFixture.h"

#include "game/LayoutConstants.h"
#include "game/SkelvDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using VaskTest::BoardLog;

// Puts a real main menu into the fixture's app, whose log records the calls that the cases
// compare.
class Menu : public VaskTest::MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        mApp.mMainMenu = new Vask::MainMenu(&mApp);
        mApp.mWidgetManager->AddWidget(mApp.mMainMenu);
        // Building and adding the menu may log calls of its own; the tests start from an empty
        // log.
        mApp.mLog.clear();
    }
    Vask::MainMenu& TheMenu() { return *mApp.mMainMenu; }
};

// The profile the case runs with: none, or a new one changed by the step.
struct StartCase
{
    const char* name;
    bool profile;
    // Runs only when profile is true, on the freshly added profile and before StartGame.
    std::function<void(Vask::PlayerInfo&)> progress;
    Vask::GameMode mode;
    int pack;
    // Compared as a whole, so an empty log means that StartGame must make no logged call.
    BoardLog log;         // calls made instead of a dialog
    const wchar_t* start; // the locked text begins so; null: no dialog
    // Looked at only when start is set, since without a dialog there is no width to check.
    bool wide;            // the dialog is widened to the challenge width
};

// Each case sets the player, pack and mode, presses start once and compares two results: the
// logged calls and the locked dialog. Neighbouring cases pin the limits from both sides: with
// mMaxStage[1] at 11 the duel is refused, at 12 it opens the level picker. The replay case expects
// neither a call nor a dialog.
TEST_F(Menu, StartGameStartsTheModeOrRefusesItWhileLocked)
{
    const auto none = [](Vask::PlayerInfo&) {};
    // A win in pack 0 alone: it opens that pack's challenges while those of pack 1 stay locked.
    const auto firstWon = [](Vask::PlayerInfo& p) { p.mAdventureWinCount[0] = 1; };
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
             // With pack 0 won and the last stage at 11, level 0, the menu asks about a restart
             // instead of starting the adventure.
             p.mAdventureWinCount[0] = 1;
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
             // A win alone does not bring up the restart question: with the last stage at 14 the
             // adventure starts directly.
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
    // Counts only the profiles made, which keeps their names distinct: P0, P1 and so on.
    int profiles = 0;
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each pass begins without a player, so a case with no profile does not depend on its
        // place in the table.
        mApp.mPlayerInfo = nullptr;
        if (c.profile)
            c.progress(*AddProfile("P" + std::to_string(profiles++)));
        mApp.SetLevelPack(c.pack);
        mApp.mGameMode = c.mode;
        mApp.mLog.clear();

        TheMenu().StartGame();

        EXPECT_EQ(mApp.mLog, c.log);
        // The cast gives null both for a missing dialog and for one of another type.
        auto* locked = dynamic_cast<Vask::SkelvDialog*>(mApp.GetDialog(38));
        // Checks both directions: a dialog where a text is expected, and none where start is null.
        // A mismatch ends the whole test, not just this case.
        ASSERT_EQ(locked != nullptr, c.start != nullptr);
        if (locked == nullptr)
            continue;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the rest of the text is left open.
        EXPECT_EQ(locked->mDialogLines.rfind(c.start, 0), 0u) << "text";
        EXPECT_EQ(locked->mDialogHeader, L"Locked");
        EXPECT_EQ(locked->mDialogFooter, L"Ok");
        EXPECT_TRUE(locked->mFitFooterButton);
        EXPECT_TRUE(locked->IsScrolling()) << "slides in";
        if (c.wide)
            EXPECT_GE(locked->mWidth, Vask::MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else
            EXPECT_EQ(locked->mWidth, Vask::DIALOG_DEFAULT_WIDTH) << "as the registry made it";
        // Left open, this dialog would be found under the same id by the next case and fail one
        // that expects none.
        mApp.KillDialog(38);
    }
    Steps(2);
}

} // namespace
