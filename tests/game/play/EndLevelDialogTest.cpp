// The end-of-level dialog on a real board of the rules harness: a level driven to its end shows
// the dialog with the outcome's texts and buttons and counts its tally; an outcome table; the
// buttons' routing on a board whose application writes down the screens it is asked for.
#include "game/play/EndLevelDialog.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/LayoutConstants.h"
#include "game/LiveBoardFixture.h"
#include "game/LogicMgrFixture.h"
#include "game/model/TrophyInfo.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelWidget.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/GameLevelPack.h"
#include "game/records/HighScoreMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

namespace ResId = Vask::ResId;

// Turns the dialog's wide texts into plain strings, so that expectations can be written as
// ordinary literals and a mismatch prints readably.
std::string Narrow(const std::wstring& text)
{
    return WStringToString(text);
}

// Runs the dialog on a board driven by the real rules. A test picks the mode with Play, shapes the
// rules' state through the access helpers, and then either lets EndLevel bring the dialog in by
// itself or calls Dialog().Init for one outcome directly. State must be set before either of them,
// because the dialog takes its texts and final values from the rules when it is initialised.
class EndLevelRules : public Vask::Testing::RulesFixture
{
  protected:
    void SetUp() override
    {
        // Set before Start, so that the documents directory is already the temporary one when the
        // simulation comes up.
        PlatformEnvironment::SetDocumentsDir(mDocs.Path());
        Start("set level 0/2\n");
        mProfile.mName = "Ann";
        // The profile belongs to the fixture, not to the application. A test that calls Start
        // again has to hand it over again, as the outcome table and the peg test do.
        App().mPlayerInfo = &mProfile;
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
    }
    void TearDown() override
    {
        // Without a simulation there is no board to reach. The outcome table points mTrophyInfo at
        // a local variable of its test, which is gone by now, so the pointer is dropped before the
        // base class takes the board down.
        if (mSim)
            Vask::BoardTestAccess::Of(GetBoard()).mTrophyInfo = nullptr;
        // The level pack is chosen through a free function and not on a fixture object; a case
        // that picked pack 1 would otherwise leave it chosen for the tests that follow.
        SetGameLevelPack(0);
        RulesFixture::TearDown();
        // Comes after the base teardown, so the temporary directory stays in place while the
        // simulation shuts down. The directory object itself is a member and outlives this method.
        PlatformEnvironment::SetDocumentsDir("");
    }

    EndLevelDialog& Dialog() { return *Vask::BoardTestAccess::Of(GetBoard()).mEndLevelDialog; }
    // The mode is stored twice, on the board and on the application. Both are set together so that
    // code reading either one sees the same mode.
    void Play(GameMode mode)
    {
        Vask::BoardTestAccess::Of(GetBoard()).mGameMode = mode;
        App().mGameMode = mode;
    }
    // Every orange peg hit: the level is beaten.
    void ClearOranges() { Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear(); }
    // The rules end the level; the dialog comes once the rules have waited and it has slid in.
    void EndLevel()
    {
        // Starts the ending the way play does. The dialog is not shown at once: the loop below
        // steps the board until the dialog has a parent, which means it has entered the widget
        // tree.
        Rules().DoLevelDone();
        Vask::BoardTestAccess::Of(GetBoard()).mInterfaceMgr->SettleDown();
        // Gives up after 101 steps, so a dialog that fails to appear ends in the assertion below
        // instead of an endless loop.
        for (int i = 0; i <= 100 && Dialog().mParent == nullptr; ++i)
            Step();
        ASSERT_NE(Dialog().mParent, nullptr);
        // At its place now; the slide ends with the next update, which counts the first step.
        Dialog().FinishScroll();
        // The counting tests rely on this zero: the first step they record has 0 ticks before it,
        // so a tick count can serve as an index into their list of steps.
        ASSERT_EQ(Dialog().mTallyTicks, 0);
    }
    // One update step of the board and of the dialog in the widget tree.
    void Tick()
    {
        Step();
        Dialog().Update();
    }

    VaskTest::TempDir mDocs;
    PlayerInfo mProfile;
};

// Outside the adventure the tally does not count up: its values are final when the dialog appears,
// and hundreds of further updates neither change them nor play the counter sound.
TEST_F(EndLevelRules, QuickPlayWinShowsItsThreeButtonsAndFinalTallyWithoutCounting)
{
    Play(GAMEMODE_QUICKPLAY);
    ClearOranges();
    Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 42000;
    EndLevel();
    EndLevelDialog& dialog = Dialog();
    EXPECT_EQ(dialog.mMode, ENDLEVEL_OTHER);
    EXPECT_EQ(Narrow(dialog.mDialogHeader), "Level Complete!");
    EXPECT_EQ(dialog.mLevelScoreShown, 42000) << "final at once";
    EXPECT_EQ(dialog.mShotPointsShown, dialog.mShotPoints);

    DialogButton& first = *dialog.mYesButton;
    DialogButton& second = *dialog.mNoButton;
    SkelvButton& extra = *dialog.mExtraButton;
    ASSERT_TRUE(first.mVisible && second.mVisible && extra.mVisible);
    EXPECT_EQ(Narrow(first.mLabel), "Main Menu");
    EXPECT_EQ(Narrow(second.mLabel), "Replay Level");
    EXPECT_EQ(Narrow(extra.mLabel), "Play New Level");
    // Side by side, the extra button centred in the row below them.
    EXPECT_EQ(first.mY, second.mY);
    // The added 1 turns the strict comparison into "right edge at or before the second button's
    // left edge": the two may touch but not overlap.
    EXPECT_LT(first.mX + first.mWidth, second.mX + 1);
    // The extra button's position is relative to the dialog, while the first and second buttons
    // are placed in screen coordinates. Adding dialog.mY makes the two comparable.
    const int extraScreenY = dialog.mY + extra.mY;
    EXPECT_EQ(extraScreenY, first.mY + first.mHeight + 8);
    // Relative to the dialog again, so dialog.mX does not appear: half the dialog's width less
    // half the button's.
    EXPECT_EQ(extra.mX, dialog.mWidth / 2 - END_LEVEL_EXTRA_BUTTON_W / 2);
    EXPECT_EQ(extra.mWidth, END_LEVEL_EXTRA_BUTTON_W);
    // The pane ends above the buttons.
    EXPECT_LE(dialog.mScrollWidget->mY + dialog.mScrollWidget->mHeight, first.mY - dialog.mY);

    // An adventure tally starts counting with its 16th step and sounds at every tenth, so 300
    // updates would have brought out any counting.
    for (int i = 0; i < 300; ++i)
        Tick();
    EXPECT_EQ(mSounds.Count(ResId::SOUND_SCORECOUNTER), 0);
    EXPECT_EQ(dialog.mLevelScoreShown, 42000);
}

// The shown tally values after each counted step.
struct TallyStep
{
    // Read before the update, whereas the values below are read after it. The entry with ticks 15
    // therefore shows what the 16th step did.
    int ticks; // counted steps before this one
    // In the order in which CountAdventureWin fills them. They are all plain ints, so a changed
    // order here would mix up the values without a compile error. The pause is the rest still to
    // run once the step is over.
    int shot, level, tryBonus, total, pause;
};

// Wins one adventure level with fixed numbers and records the shown tally after each update, so
// that tests can ask at which step a value moved or was complete.
class EndLevelCount : public EndLevelRules
{
  protected:
    // An adventure level won on the second try: 20,000 points of which 3,000 fever and 5,000
    // style (a skill shot), and 50,000 for the try.
    std::vector<TallyStep> CountAdventureWin(int earlierWins)
    {
        Play(GAMEMODE_ADVENTURE);
        App().mCurStage = 1;
        App().mCurLevel = 2;
        // Decides the layout: with 0 earlier wins the dialog shows the first run's progress view,
        // which starts counting later; with 1 it shows the plain tally.
        mProfile.SetmAdventureWinCount(earlierWins);
        // The adventure total counts on from here: 100,000 + 20,000 for the level + 50,000 for the
        // try = 170,000.
        mProfile.SetmAdventureScore(100000);
        ClearOranges();
        Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 20000;
        Vask::LogicMgrTestAccess::Of(Rules()).mReplayGrade = 2;
        // The level score contains the fever and style points, so the shot points are what is
        // left: 20,000 - 3,000 - 5,000 = 12,000.
        Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mBestFever = 3000;
        Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mStyleShotCounts[STYLESHOT_SKILLSHOT] = 1;
        EndLevel();
        std::vector<TallyStep> steps;
        EndLevelDialog& d = Dialog();
        // Has to cover the opening wait, the count, and the rests of 50 and 100 steps, because the
        // tests read the finished total from the last entry.
        for (int i = 0; i < 400; ++i)
        {
            // Taken before Tick, since the update itself advances the tick count.
            const int ticks = d.mTallyTicks;
            Tick();
            steps.push_back({ticks, d.mShotPointsShown, d.mLevelScoreShown, d.mTryBonusShown,
                             d.mAdventureTotalShown, d.mTallyPause});
        }
        return steps;
    }
    // The counted step (ticks before it) at which a value first differs from its start.
    static int FirstChange(const std::vector<TallyStep>& steps, int TallyStep::*value)
    {
        // Compares with 0, so it suits the values that count up from nothing: shot, level and try
        // bonus. The total counts on from the stored adventure score and would match at the very
        // first step.
        for (const TallyStep& s : steps)
            if (s.*value != 0)
                return s.ticks;
        // No step changed the value. A tick count is 0 or more, so -1 cannot be mistaken for one.
        return -1;
    }
    // Finds the step that completes a value. It tests for equality, which works for a final value
    // because the last increment is cut to land exactly on it; a target between two increments may
    // be stepped over. Callers use the result as an index into steps, which holds while each
    // recorded step, pauses included, adds one tick.
    static int FirstReaching(const std::vector<TallyStep>& steps, int TallyStep::*value, int target)
    {
        for (const TallyStep& s : steps)
            if (s.*value == target)
                return s.ticks;
        return -1;
    }
};

// Follows one count from start to end: the opening wait, the level score, a rest, the try bonus,
// another rest, and the finished total. The expected step numbers depend on EndLevel leaving the
// tick count at 0.
TEST_F(EndLevelCount, AdventureWinCountsAfterItsPausesWithARisingCounter)
{
    const std::vector<TallyStep> steps = CountAdventureWin(1);
    EndLevelDialog& d = Dialog();
    ASSERT_FALSE(d.mAdventureWinView) << "not the first run";
    // Already the final sum, 100,000 + 20,000 + 50,000. The shown total is a separate field that
    // climbs towards it.
    EXPECT_EQ(d.mAdventureTotal, 170000);
    EXPECT_EQ(d.mTryBonus, 50000);
    EXPECT_EQ(d.mShotPoints, 12000);

    // Nothing moves for 15 steps; the 16th counts 1,500 shot points into level and total.
    EXPECT_EQ(steps[14].shot, 0);
    // Confirms that index and tick count agree, which the lookups further down depend on.
    EXPECT_EQ(steps[15].ticks, 15);
    EXPECT_EQ(steps[15].shot, 1500);
    EXPECT_EQ(steps[15].level, 1500);
    // The increment goes into the running total as well: 100,000 + 1,500.
    EXPECT_EQ(steps[15].total, 101500);

    // The level score completes, the count rests 50 steps, then the try bonus counts.
    const int levelDone = FirstReaching(steps, &TallyStep::level, 20000);
    // Also guards the indexing below: a level score that never completed would give -1.
    ASSERT_GT(levelDone, 15);
    // The completing step sets the rest to 50. The 50 steps after it use the rest up, so step
    // levelDone + 50 still shows no bonus and step levelDone + 51 is the first to add 1,500.
    EXPECT_EQ(steps[levelDone].pause, 50);
    EXPECT_EQ(steps[levelDone + 50].tryBonus, 0);
    EXPECT_EQ(steps[levelDone + 51].tryBonus, 1500);
    EXPECT_EQ(steps[levelDone + 51].level, 20000) << "the bonus raises only the total";

    // The step completing the try bonus rests 100 steps with the pitch back at 0.
    const int tryDone = FirstReaching(steps, &TallyStep::tryBonus, 50000);
    // Again rules out -1 before the value is used as an index.
    ASSERT_GT(tryDone, levelDone);
    EXPECT_EQ(steps[tryDone].pause, 100);
    EXPECT_EQ(steps.back().total, 170000);
    // The frame around the board keeps its own copy of the adventure score, which has to end on
    // the same total as the dialog.
    EXPECT_EQ(Vask::BoardTestAccess::Of(GetBoard()).mInterfaceMgr->mAdventureScore, 170000);
    // The right pod shows the total the results booked.
    EXPECT_NE(Vask::BoardTestAccess::Of(GetBoard()).mMarquees.mRight->mText.find(L"170,000"),
              std::wstring::npos)
        << Narrow(Vask::BoardTestAccess::Of(GetBoard()).mMarquees.mRight->mText);

    // A counter sound every tenth counted step, each a semitone above the one before.
    std::vector<double> pitches;
    // Picks the counter sounds out of everything played, in the order they started.
    for (const auto& played : mSounds.mStarted)
        if (played.mId == ResId::SOUND_SCORECOUNTER)
            pitches.push_back(played.mPitch);
    // Three sounds are needed for the two comparisons below, which check the first three pitches
    // and not the whole run.
    ASSERT_GE(pitches.size(), 3u);
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
}

// Same level and score as the count above, but with no earlier win. The opening wait becomes 15 +
// 30 = 45 steps, so step 45 is the first to add its 1,500 points.
TEST_F(EndLevelCount, TheFirstRunsProgressViewWaitsThirtyStepsMore)
{
    const std::vector<TallyStep> steps = CountAdventureWin(0);
    ASSERT_TRUE(Dialog().mAdventureWinView);
    EXPECT_EQ(FirstChange(steps, &TallyStep::shot), 45);
    EXPECT_EQ(steps[44].shot, 0);
    EXPECT_EQ(steps[45].shot, 1500);
    EXPECT_TRUE(Dialog().mTip.empty()) << "no tip beside the progress view";
}

// Goes through the outcomes as a table. Each case starts the level afresh, lets its setUp shape
// the rules, profile and challenge, initialises the dialog with the case's mode, and compares
// header, message, button labels and visibility. The number leading a case's name groups the cases
// by dialog mode.
TEST_F(EndLevelRules, OutcomesGiveHeaderMessageLabelsAndButtons)
{
    // One object serves all cases: the lambdas capture it by reference and the board holds its
    // address. It is reset by assignment in the loop, so the address stays the same.
    TrophyInfo challenge;
    struct Case
    {
        const char* name;
        EndLevelMode mode;
        std::function<void()> setUp;
        const char* header;
        // For a lost challenge this is only the reason; the question whether to retry is added
        // when the texts are compared.
        const char* message;
        const char* first;  // "" hidden
        const char* second; // "" hidden
        bool extra;
    };
    // Puts the adventure at a stage and level with the oranges gone. The win count of 1 avoids the
    // first run's progress view. A case can still be a loss, because the outcome comes from the
    // mode handed to Init.
    auto adventure = [this](int stage, int level)
    {
        Play(GAMEMODE_ADVENTURE);
        ClearOranges();
        App().mCurStage = stage;
        App().mCurLevel = level;
        mProfile.SetmAdventureWinCount(1);
    };
    // Makes a challenge of the given number of levels with the board at the 0-based index, so
    // inChallenge(3, 1) is the second level of three. Goals and limits are left for the case to
    // set.
    auto inChallenge = [&](int levels, int index)
    {
        Play(GAMEMODE_CHALLENGE);
        challenge.mLevels.assign(levels, "rand");
        Vask::BoardTestAccess::Of(GetBoard()).mTrophyInfo = &challenge;
        Vask::BoardTestAccess::Of(GetBoard()).mTrophyLevelIndex = index;
    };
    const std::string retry = "Would you like to retry the challenge?";
    // Several lost challenges break two conditions at once to fix which reason is named. The score
    // requirement comes before the ceiling, the ceiling before the versus text, versus before
    // clearing the level, and clearing before the lives. With none of these set the remaining
    // oranges are the reason, unless mNoForceWin is set. For outcome 4 the levels left are the
    // count less the index less one, not below 0: 3 levels at index 1 leave 1, and index 5 gives
    // 0.
    const Case cases[] = {
        {"0a second pack, trophy pending", ENDLEVEL_ADVENTURE_WON,
         [&]
         {
             adventure(13, 2);
             SetGameLevelPack(1);
             // Set before Init, which leaves the flag alone. In the second pack it turns the
             // second button into "Grab Trophy!"; the first-pack case of outcome 5 sets it too and
             // keeps that button hidden.
             Dialog().mTrophyPending = true;
         },
         "Level Complete!", "", "", "Grab Trophy!", false},
        {"0b adventure start", ENDLEVEL_ADVENTURE_WON, [&] { adventure(0, 0); }, "Stage Complete!", "", "",
         "Continue", false},
        {"0c new stage", ENDLEVEL_ADVENTURE_WON, [&] { adventure(3, 0); }, "Stage Complete!", "", "",
         "Next Stage", false},
        {"0d within a stage", ENDLEVEL_ADVENTURE_WON, [&] { adventure(3, 2); }, "Level Complete!", "", "",
         "Next Level", false},
        {"1 won", ENDLEVEL_OTHER,
         [&]
         {
             Play(GAMEMODE_QUICKPLAY);
             // This is what separates a win from "Try Again!": the lost case below sets the same
             // mode and leaves the orange pegs in place.
             ClearOranges();
         },
         "Level Complete!", "", "Main Menu", "Replay Level", true},
        {"1 cleared", ENDLEVEL_OTHER,
         [&]
         {
             Play(GAMEMODE_QUICKPLAY);
             ClearOranges();
             // Comes on top of the cleared oranges and changes the header from "Level Complete!"
             // to "Level Cleared!".
             Vask::LogicMgrTestAccess::Of(Rules()).mAllPegsCleared = true;
         },
         "Level Cleared!", "", "Main Menu", "Replay Level", true},
        {"1 lost", ENDLEVEL_OTHER, [&] { Play(GAMEMODE_QUICKPLAY); }, "Try Again!", "", "Main Menu",
         "Replay Level", true},
        {"1 duel", ENDLEVEL_OTHER,
         [&]
         {
             Play(GAMEMODE_DUEL);
             Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
         },
         "Results", "", "Main Menu", "Replay Level", true},
        {"2 score requirement", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mScoreReq = 150000;
             challenge.mScoreCeil = 10; // passed too, but the requirement comes first
             Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 20000;
         },
         "Try Again!", "You didn't get 150,000 points.\n\n", "Main Menu", "Retry Challenge", false},
        {"2 score ceiling", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mScoreCeil = 10000;
             Vask::LogicMgrTestAccess::Of(Rules()).mScore[0] = 20000;
             // Changes the header to "Results" but not the message, since the broken ceiling is
             // named before the versus reason.
             Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
         },
         "Results", "You didn't stay under 10,000 points.\n\n", "Main Menu", "Retry Challenge", false},
        {"2 versus", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
             // Also unmet, to show that the versus text is chosen ahead of it.
             challenge.mClearLevel = true;
         },
         "Results", "You failed to beat the computer's score", "Main Menu", "Retry Challenge", false},
        {"2 clear the level", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mClearLevel = true;
             // Lives are limited too, yet the uncleared pegs are the reason given.
             challenge.mLives = 3;
         },
         "Try Again!", "You didn't clear all of the pegs on the level.\n\n", "Main Menu", "Retry Challenge",
         false},
        {"2 lives", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mLives = 3;
         },
         "Try Again!", "You ran out of lives.\n\n", "Main Menu", "Retry Challenge", false},
        {"2 style", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mStyleScoreReq = 5000;
             Vask::LogicMgrTestAccess::Of(Rules()).mLevelStylePoints = 2500;
         },
         "Try Again!", "You didn't get 5,000 style points.\n\n", "Main Menu", "Retry Challenge", false},
        {"2 oranges left", ENDLEVEL_LOST, [&] { inChallenge(1, 0); }, "Try Again!",
         "You didn't clear all of the orange pegs on the level.\n\n", "Main Menu", "Retry Challenge", false},
        {"2 no reason", ENDLEVEL_LOST,
         [&]
         {
             inChallenge(1, 0);
             challenge.mNoForceWin = true;
         },
         "Try Again!", "", "Main Menu", "Retry Challenge", false},
        {"2 outside challenges", ENDLEVEL_LOST, [&] { adventure(2, 2); }, "Try Again!", "", "", "Retry Level",
         false},
        {"3 last life", ENDLEVEL_CHALLENGE_RETRY,
         [&]
         {
             inChallenge(1, 0);
             challenge.mLives = 3;
             // One try left has its own sentence, "This is your last life."; the next case, with
             // two, gets the counted form.
             Vask::BoardTestAccess::Of(GetBoard()).mBookings.mTriesLeft = 1;
         },
         "Continue Challenge?", "Don't let this level stop you.  You can do it!\n\nThis is your last life.",
         "Restart", "Continue", false},
        {"3 two lives", ENDLEVEL_CHALLENGE_RETRY,
         [&]
         {
             inChallenge(1, 0);
             challenge.mLives = 3;
             Vask::BoardTestAccess::Of(GetBoard()).mBookings.mTriesLeft = 2;
         },
         "Continue Challenge?", "Don't let this level stop you.  You can do it!\n\nYou have 2 lives left.",
         "Restart", "Continue", false},
        {"4 one left", ENDLEVEL_CHALLENGE_CONTINUES, [&] { inChallenge(3, 1); }, "Level Done",
         "There is 1 level left in this challenge.", "Restart", "Continue", false},
        {"4 two left", ENDLEVEL_CHALLENGE_CONTINUES, [&] { inChallenge(3, 0); }, "Level Done",
         "There are 2 levels left in this challenge.", "Restart", "Continue", false},
        {"4 past the end", ENDLEVEL_CHALLENGE_CONTINUES, [&] { inChallenge(3, 5); }, "Level Done",
         "There are 0 levels left in this challenge.", "Restart", "Continue", false},
        {"5 first pack", ENDLEVEL_CHALLENGE_LEVEL_WON,
         [&]
         {
             inChallenge(3, 0);
             Dialog().mTrophyPending = true;
         },
         "Level Passed!", "You're doing great.  Keep up the excellent work on the next level!", "Continue",
         "", false},
        {"5 second pack, new trophies", ENDLEVEL_CHALLENGE_LEVEL_WON,
         [&]
         {
             inChallenge(3, 0);
             SetGameLevelPack(1);
             Dialog().mTrophyPending = true;
         },
         "Level Passed!", "You're doing great.  Keep up the excellent work on the next level!", "Continue",
         "Grab Trophy!", false},
        {"6 second pack, no trophies", ENDLEVEL_CHALLENGE_COMPLETE,
         [&]
         {
             inChallenge(1, 0);
             SetGameLevelPack(1);
         },
         "Way to Go!", "Yay!  You beat the challenge!", "Trophy Menu", "", false},
        {"6 second pack, new trophies", ENDLEVEL_CHALLENGE_COMPLETE,
         [&]
         {
             inChallenge(1, 0);
             SetGameLevelPack(1);
             Dialog().mTrophyPending = true;
         },
         "Way to Go!", "Yay!  You beat the challenge!", "Trophy Menu", "Grab Trophy!", false},
    };
    for (const Case& c : cases)
    {
        // A fresh start gives each case a new dialog. This matters because Init keeps
        // mTrophyPending: the case "6 second pack, no trophies" comes right after one that sets
        // the flag and expects no trophy button.
        Start("set level 0/2\n");
        App().mPlayerInfo = &mProfile;
        mProfile.SetmAdventureWinCount(0);
        // Undoes the pack choice of an earlier case, which the new start alone is not relied on to
        // do.
        SetGameLevelPack(0);
        challenge = TrophyInfo();
        // Runs after all the resets, which would otherwise wipe out what the case sets, and before
        // Init, which reads it.
        c.setUp();
        EndLevelDialog& d = Dialog();
        d.Init(c.mode, nullptr);
        // Init chooses texts and buttons; the board then lays the dialog out for them. The
        // visibility checks below look at the state after both.
        GetBoard().ResizeEndLevelDialog();
        EXPECT_EQ(d.mMode, c.mode) << c.name;
        EXPECT_EQ(Narrow(d.mDialogHeader), c.header) << c.name;
        // The retry question belongs to challenges. The lost adventure level has no trophy info on
        // the board and expects an empty message.
        const bool challengeLost =
            c.mode == ENDLEVEL_LOST && Vask::BoardTestAccess::Of(GetBoard()).mTrophyInfo != nullptr;
        EXPECT_EQ(Narrow(d.mMessage), challengeLost ? std::string(c.message) + retry : c.message) << c.name;
        // A hidden button counts as "", so a label left on it does not matter.
        EXPECT_EQ(d.mYesButton->mVisible ? Narrow(d.mYesButton->mLabel) : "", c.first) << c.name;
        EXPECT_EQ(d.mNoButton->mVisible ? Narrow(d.mNoButton->mLabel) : "", c.second) << c.name;
        EXPECT_EQ(d.mExtraButton->mVisible, c.extra) << c.name;
        // The dialog keeps its own record of which buttons it shows; it has to agree with the
        // widgets' visibility.
        EXPECT_EQ(d.mYesButtonShown, d.mYesButton->mVisible) << c.name;
        EXPECT_EQ(d.mNoButtonShown, d.mNoButton->mVisible) << c.name;
        // Takes the board out of the challenge again, so the check above sees a null pointer in
        // cases that set none.
        Vask::BoardTestAccess::Of(GetBoard()).mTrophyInfo = nullptr;
    }
}

// One dialog serves all levels of a board, so the look and place given to the second button for a
// won adventure level are still there when a later level is lost. The test initialises the same
// dialog twice and compares the button's position.
TEST_F(EndLevelRules, ANextLevelButtonStaysCentredRaisedAndInThePlayLookAcrossLevels)
{
    Play(GAMEMODE_ADVENTURE);
    ClearOranges();
    App().mCurStage = 3;
    App().mCurLevel = 2;
    mProfile.SetmAdventureWinCount(1);
    EndLevelDialog& d = Dialog();
    d.Init(ENDLEVEL_ADVENTURE_WON, nullptr);
    GetBoard().ResizeEndLevelDialog();
    ASSERT_TRUE(d.mNoButtonPlayLook);
    DialogButton& second = *d.mNoButton;
    // Screen coordinates, hence the added d.mX. With the first button hidden, the second stands
    // alone in the middle.
    const int centredX = d.mX + d.mWidth / 2 - END_LEVEL_BUTTON_W / 2;
    EXPECT_EQ(second.mX, centredX);
    // Kept for comparison after the second Init, which must not move the button.
    const int raisedY = second.mY;

    // A later lost level of the same board: the second button keeps the look and the raise.
    d.mTrophyPending = true;
    d.Init(ENDLEVEL_LOST, nullptr);
    GetBoard().ResizeEndLevelDialog();
    EXPECT_TRUE(d.mNoButtonPlayLook);
    EXPECT_TRUE(d.mTrophyPending) << "never cleared by Init";
    EXPECT_FALSE(d.mYesButton->mVisible);
    EXPECT_EQ(second.mX, centredX);
    EXPECT_EQ(second.mY, raisedY);
    // The pending trophy set above does not change the label here, because the first pack is in
    // play.
    EXPECT_EQ(Narrow(second.mLabel), "Retry Level");
}

// Checks when a tip is shown. With 4 tips counted the next one is a general tip, marked by a tip
// character of -1; without a profile, or with a fresh high score on show, the tip is empty.
TEST_F(EndLevelRules, TipEveryFifthLevelIsTheMastersElseAGeneralOne)
{
    Play(GAMEMODE_QUICKPLAY);
    mProfile.mNumTipsShown = 4;
    EndLevelDialog& d = Dialog();
    d.Init(ENDLEVEL_OTHER, nullptr);
    EXPECT_EQ(d.mTipCharacter, -1);

    // Without a profile there is no tip at all.
    App().mPlayerInfo = nullptr;
    // The dialog has to cope with a null profile, not merely with a profile that has no tips left.
    d.Init(ENDLEVEL_OTHER, nullptr);
    EXPECT_TRUE(d.mTip.empty());
    EXPECT_EQ(d.mTipCharacter, -1);
    // Restored so that the empty tip checked next is due to the high score and not to the missing
    // profile.
    App().mPlayerInfo = &mProfile;

    // With a fresh top-ten entry shown, no tip either.
    std::list<HighScoreEntry> scores(1);
    // The fresh mark makes this the player's new entry, which brings up the high-score table in
    // place of a tip.
    scores.front().mIsFresh = true;
    d.Init(ENDLEVEL_OTHER, &scores);
    EXPECT_TRUE(d.mShowHighScores);
    EXPECT_TRUE(d.mTip.empty());
}

// The style points are those of the first player's statistics record, whatever the rules'
// running level total says: in a duel that total holds both players' points at duel values, and a
// penalised shot keeps its style shots in the record but not its points.
TEST_F(EndLevelRules, StylePointsAreTheFirstPlayersRecordedStyleShots)
{
    // One set of recorded shots for both players, next to a running total that may disagree with
    // it, and the style points the dialog has to show.
    struct Case
    {
        const char* name;
        bool duel;
        int skillShots, longShots, secondPlayersHotStuff;
        int levelStylePoints; // the rules' running total
        int shown;
    };
    // The second case gives a skill shot as 5,000, so in the first two skill shots and a long shot
    // make 2 x 5,000 + 25,000 = 35,000. The duel repeats these shots for the first player while
    // its running total is 25,000; showing 35,000 proves that neither that total nor the second
    // player's shots are used.
    const Case cases[] = {
        {"one player", false, 2, 1, 0, 35000, 35000},
        {"one player, a penalised shot", false, 1, 0, 0, 0, 5000},
        {"a duel", true, 2, 1, 3, 2 * 2500 + 5000 + 3 * 5000, 35000},
    };
    for (const Case& c : cases)
    {
        Play(c.duel ? GAMEMODE_DUEL : GAMEMODE_QUICKPLAY);
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mScore[0] = 90000;
        // All cases share one board, so both players' records are emptied before the case's counts
        // go in.
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].Reset();
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[1].Reset();
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mBestFever = 10000;
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mStyleShotCounts[STYLESHOT_SKILLSHOT] =
            c.skillShots;
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].mStyleShotCounts[STYLESHOT_LONGSHOT] = c.longShots;
        Vask::LogicMgrTestAccess::Of(rules).mShotStats[1].mStyleShotCounts[STYLESHOT_HOTSTUFF] =
            c.secondPlayersHotStuff;
        Vask::LogicMgrTestAccess::Of(rules).mLevelStylePoints = c.levelStylePoints;
        Dialog().Init(ENDLEVEL_OTHER, nullptr);
        // Compared twice: with the record's own sum, to tie the dialog to its source, and then
        // with a fixed number, so that an error in that sum cannot hide.
        EXPECT_EQ(Dialog().mStylePoints,
                  Vask::LogicMgrTestAccess::Of(rules).mShotStats[0].GetTotalStylePoints())
            << c.name;
        EXPECT_EQ(Dialog().mStylePoints, c.shown) << c.name;
        EXPECT_EQ(Dialog().mStylePointsShown, c.shown) << c.name << ": shown at once outside the adventure";
        // The shot points are the remainder of the score: 90,000 - 10,000 fever - 35,000 style =
        // 45,000, or 75,000 with the single skill shot.
        EXPECT_EQ(Dialog().mShotPoints, 90000 - 10000 - c.shown) << c.name;
    }
    Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = false;
}

// The cleared share divides by the number of pegs, so an empty level needs its own answer: 3 hits
// among 0 pegs show 0. The second half checks the ordinary share on a level that has its pegs.
TEST_F(EndLevelRules, LevelWithoutPegsShowsNothingCleared)
{
    Play(GAMEMODE_QUICKPLAY);
    Vask::LogicMgrTestAccess::Of(Rules()).mPegs.clear();
    Vask::LogicMgrTestAccess::Of(Rules()).mLevelPegsHit = 3;
    Dialog().Init(ENDLEVEL_OTHER, nullptr);
    EXPECT_EQ(Dialog().mPercentCleared, 0);

    // The peg list was emptied above; starting the level again brings the pegs back.
    Start("set level 0/2\n");
    App().mPlayerInfo = &mProfile;
    Play(GAMEMODE_QUICKPLAY);
    const int pegs = static_cast<int>(Vask::LogicMgrTestAccess::Of(Rules()).mPegs.size());
    // With more than 3 pegs, half of them is at least 2, so the expected share is not 0 and
    // differs from the empty level's answer.
    ASSERT_GT(pegs, 3);
    Vask::LogicMgrTestAccess::Of(Rules()).mLevelPegsHit = pegs / 2;
    Dialog().Init(ENDLEVEL_OTHER, nullptr);
    // Integer arithmetic from left to right, each division rounding down. With 25 pegs, 12 are hit
    // and 12 x 100 / 25 = 48.
    EXPECT_EQ(Dialog().mPercentCleared, pegs / 2 * 100 / pegs);
}

// The arguments are the shown value, the final value and the wanted step; the result is the step,
// cut to what is still missing. This is what lets a count end exactly on its target.
TEST(EndLevelDialogScoreInc, StepsNeverPassTheFinalValue)
{
    EXPECT_EQ(EndLevelDialog::GetScoreInc(0, 20000, 1500), 1500);
    // Only 20,000 - 19,000 = 1,000 is missing, so the step of 1,500 is cut.
    EXPECT_EQ(EndLevelDialog::GetScoreInc(19000, 20000, 1500), 1000);
    EXPECT_EQ(EndLevelDialog::GetScoreInc(20000, 20000, 1500), 0);
    // 2,147,483,000 + 100,000 does not fit into an int, so the step must be compared with the
    // difference, here 647, and not added first.
    EXPECT_EQ(EndLevelDialog::GetScoreInc(2147483000, 2147483647, 100000), 647) << "no wrap near the top";
}

// --- Routing ---

// The application as the dialog's buttons see it: it writes down the screens asked for.
struct RoutingApp : VaskTest::SaveApp
{
    void ShowMainMenu() override { mScreens.push_back("main menu"); }
    void ShowStoryScreen(bool a, bool b) override
    {
        // A bool becomes "1" or "0", so "story 10" in the tables stands for a call with true and
        // then false.
        mScreens.push_back("story " + std::to_string(a) + std::to_string(b));
    }
    Widget* ShowProgressScreen(int closeTo) override
    {
        mScreens.push_back("progress " + std::to_string(closeTo));
        // No screen is built, so the dialog gets a null widget back; the note in mScreens is all
        // that remains of the request.
        return nullptr;
    }
    void ShowLevelScreen(bool, bool, bool) override { mScreens.push_back("level picker"); }
    void ShowTrophyScreen(bool) override { mScreens.push_back("challenge picker"); }
    void ShowTrophyRoom(int destination) override
    {
        mScreens.push_back("trophy room " + std::to_string(destination));
    }
    // Notes the height it is given, which lets a test see that the dialog passes on its own
    // position.
    void DoConfirmRestartLevelDialog(int y) override { mScreens.push_back("restart? " + std::to_string(y)); }
    std::vector<std::string> mScreens;
};

// Runs the dialog on a live board whose application is a RoutingApp. A test presses a button or
// taps a reward and then reads from mScreens, the board's game number and the widget tree where
// that led.
class EndLevelRouting : public VaskTest::LiveBoardFixtureOn<RoutingApp>
{
  protected:
    EndLevelDialog& Dialog() { return *Vask::BoardTestAccess::Of(mBoard)->mEndLevelDialog; }
};

// Presses one button per case and checks the four things it can do: ask for a screen, restart the
// board, move the challenge to another level, and leave the widget tree. Mode and outcome are
// written straight into the dialog without Init, so the test covers the routing alone.
TEST_F(EndLevelRouting, ButtonsLeadByModeOutcomeAndButton)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        EndLevelMode outcome;
        // The button's id: 0 is the extra button, 1000 the first and 1001 the second.
        int button;
        std::function<void()> setUp;
        const char* screen; // "" none
        bool restarted;     // the board restarted
        // Starts at 1 in each case, so 2 means on to the next level, 0 back to the challenge's
        // beginning and 1 no change.
        int trophyLevel;    // the challenge level index afterwards
        bool stays;         // the dialog stays in the widget tree
    };
    // A height that stands out, so that "restart? 7" can only have come from the dialog's own
    // position.
    const int y = 7;
    // The profile keeps this flag per pack; the second-pack cases choose their pack before they
    // call it.
    auto story = [&] { mProfile.SetmNeedShowStory(true); };
    auto secondPack = [&] { SetGameLevelPack(1); };
    const Case cases[] = {
        {"extra in quick play", GAMEMODE_QUICKPLAY, ENDLEVEL_OTHER, 0, {}, "level picker", false, 1, true},
        {"extra in a challenge",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_OTHER,
         0,
         {},
         "challenge picker",
         false,
         1,
         true},
        {"first, outcome 1", GAMEMODE_QUICKPLAY, ENDLEVEL_OTHER, 1000, {}, "main menu", false, 1, false},
        {"first, outcome 3",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_CHALLENGE_RETRY,
         1000,
         {},
         "restart? 7",
         false,
         1,
         true},
        {"first, outcome 4",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_CHALLENGE_CONTINUES,
         1000,
         {},
         "restart? 7",
         false,
         1,
         true},
        {"first, outcome 5", GAMEMODE_CHALLENGE, ENDLEVEL_CHALLENGE_LEVEL_WON, 1000, {}, "", true, 2, false},
        {"first, outcome 6",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_CHALLENGE_COMPLETE,
         1000,
         {},
         "challenge picker",
         false,
         1,
         false},
        {"second, challenge lost", GAMEMODE_CHALLENGE, ENDLEVEL_LOST, 1001, {}, "", true, 0, false},
        {"second, challenge goes on",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_CHALLENGE_CONTINUES,
         1001,
         {},
         "",
         true,
         2,
         false},
        {"second, challenge retry",
         GAMEMODE_CHALLENGE,
         ENDLEVEL_CHALLENGE_RETRY,
         1001,
         {},
         "",
         true,
         1,
         false},
        {"second, quick play", GAMEMODE_QUICKPLAY, ENDLEVEL_OTHER, 1001, {}, "", true, 1, false},
        {"second, adventure next level",
         GAMEMODE_ADVENTURE,
         ENDLEVEL_ADVENTURE_WON,
         1001,
         {},
         "",
         true,
         1,
         false},
        {"second, adventure new stage", GAMEMODE_ADVENTURE, ENDLEVEL_ADVENTURE_WON, 1001,
         [&]
         {
             mApp.mCurStage = 4;
             mApp.mCurLevel = 0;
             // The loop sets the highest stage to 9. Here it equals the current stage, at level 0,
             // and the press leads to the trophy room instead of the next level.
             mProfile.SetmMaxStage(4);
         },
         "trophy room 2", false, 1, true},
        {"second, adventure story", GAMEMODE_ADVENTURE, ENDLEVEL_ADVENTURE_WON, 1001, story, "story 00",
         false, 1, true},
        {"second, adventure lost with story", GAMEMODE_ADVENTURE, ENDLEVEL_LOST, 1001, story, "", true, 1,
         false},
        {"second pack, first run", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_ADVENTURE_WON, 1001,
         [&]
         {
             secondPack();
             story();
         },
         "progress 1", false, 1, true},
        {"second pack, first run, final stage", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_ADVENTURE_WON, 1001,
         [&]
         {
             secondPack();
             story();
             // The dialog's own stage, which the loop sets to 2. At 22 the progress screen is
             // asked for with 2 instead of 1.
             Dialog().mStage = 22;
         },
         "progress 2", false, 1, true},
        {"second pack, first run, new trophies", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_ADVENTURE_WON, 1001,
         [&]
         {
             secondPack();
             story();
             // With new trophies the first run goes to the story, called with true and false, and
             // skips the progress screen.
             Dialog().mNewTrophies = Dialog().mTrophyPending = true;
         },
         "story 10", false, 1, true},
        {"second pack, later run", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_ADVENTURE_WON, 1001,
         [&]
         {
             secondPack();
             story();
             // No longer the first run, so the second pack takes the same way to the story as the
             // first pack does.
             mProfile.SetmAdventureWinCount(2);
         },
         "story 00", false, 1, true},
        {"second pack, trophy pending", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_LOST, 1001,
         [&]
         {
             secondPack();
             // Neither a win nor a waiting story here: the pending trophy by itself leads to the
             // progress screen. The next case leaves it out and the board simply restarts.
             Dialog().mTrophyPending = true;
         },
         "progress 1", false, 1, true},
        {"second pack, nothing pending", GAMEMODE_ADVENTURE_DUSKLEN, ENDLEVEL_LOST, 1001, secondPack, "",
         true, 1, false},
    };
    for (const Case& c : cases)
    {
        SetGameLevelPack(0);
        // The profile holds these values per pack, so both entries are reset and nothing carries
        // over from a case played in the other pack.
        for (int pack : {0, 1})
        {
            mProfile.mNeedShowStory[pack] = false;
            mProfile.mAdventureWinCount[pack] = 0;
            mProfile.mMaxStage[pack] = 9;
        }
        mApp.mCurStage = 2;
        mApp.mCurLevel = 3;
        mApp.mScreens.clear();
        mApp.mGameMode = c.mode;
        Vask::BoardTestAccess::Of(mBoard)->mGameMode = c.mode;
        Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex = 1;
        // Any change of this number counts as a restart below. Starting from 5 makes a challenge
        // that begins again at 1 visible as a change too.
        Vask::BoardTestAccess::Of(mBoard)->mGameNum = 5;
        EndLevelDialog& d = Dialog();
        d.mMode = c.outcome;
        d.mTrophyPending = d.mNewTrophies = false;
        d.mStage = 2;
        d.Resize(0, y, END_LEVEL_W, SCREEN_HEIGHT);
        // The dialog must be in the tree before the press, or its absence afterwards would prove
        // nothing.
        mApp.mWidgetManager->AddWidget(&d);
        // Runs after the resets so that its changes last until the press. Cases without special
        // state leave it empty, and calling an empty std::function would throw.
        if (c.setUp)
            c.setUp();
        const int gameNum = Vask::BoardTestAccess::Of(mBoard)->mGameNum;
        d.ButtonDepress(c.button);
        const bool restarted = Vask::BoardTestAccess::Of(mBoard)->mGameNum != gameNum;
        // Together with the next check this means exactly the named screen, or none at all, and no
        // second one behind it.
        EXPECT_EQ(mApp.mScreens.empty() ? "" : mApp.mScreens.front(), c.screen) << c.name;
        EXPECT_LE(mApp.mScreens.size(), 1u) << c.name;
        EXPECT_EQ(restarted, c.restarted) << c.name;
        EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mTrophyLevelIndex, c.trophyLevel) << c.name;
        EXPECT_EQ(mApp.mWidgetManager->HasWidget(&d), c.stays) << c.name;
        if (c.mode == GAMEMODE_CHALLENGE && c.outcome == ENDLEVEL_LOST && c.button == 1001)
        {
            EXPECT_EQ(Vask::BoardTestAccess::Of(mBoard)->mGameNum, 1) << "the challenge starts over";
        }
        // A press may leave the dialog in the tree; it is taken out here because the next case
        // adds it again.
        mApp.mWidgetManager->RemoveWidget(&d);
    }
}

// The tap on the end-of-level rewards: the screen it leads to, and whether the reward was sent
// off (a ribbon to the top layer, a badge to end 20 steps later).
TEST_F(EndLevelRouting, TheTapOnTheRewardsLeadsOnByPackModeAndProgress)
{
    // The order matters: the loop tests with >= RankShown and >= AllAced, so a later value
    // includes what the earlier ones set up. A new value has to go in at the fitting place.
    enum Progress
    {
        Fresh,     // never won the adventure
        WonBefore, // won it once, playing it again
        JustWon,   // won it for the first time with this level
        WonAgain,  // won it for the second time with this level
        RankShown, // won it once and the menu has shown that rank
        AllAced,   // won it once, the rank shown, every level aced
        AcedShown, // as AllAced, the aced ending already seen
    };
    // What the player has reached and which reward is on show, then the screen the tap must lead
    // to and whether the reward is sent off.
    struct Case
    {
        const char* name;
        int pack;
        GameMode mode;
        LogicMgr::EEndRewardType reward;
        Progress progress;
        bool trophyPending, newTrophies;
        const char* screen; // "" none
        bool sentOff;
    };
    const GameMode quick = GAMEMODE_QUICKPLAY, first = GAMEMODE_ADVENTURE,
                   second = GAMEMODE_ADVENTURE_DUSKLEN, challenge = GAMEMODE_CHALLENGE;
    const auto aced = LogicMgr::END_REWARD_ACED, badge = LogicMgr::END_REWARD_BADGE;
    // JustWon and WonBefore both mean one win and a menu that has shown no rank; they differ in
    // the profile's last stage. That alone decides between no screen and "story 10" in the first
    // pack. The story keeps the reward where it is in the first pack, but in the second pack the
    // reward is sent off as well.
    const Case cases[] = {
        {"first pack, nothing new", 0, quick, aced, RankShown, false, false, "", true},
        {"first pack, a new rank", 0, quick, aced, WonBefore, false, false, "story 10", false},
        {"first pack, adventure won now for the first time: not asked", 0, first, aced, JustWon, false, false,
         "", true},
        {"first pack, adventure won again: asked", 0, first, aced, WonAgain, false, false, "story 10", false},
        {"first pack, never won, nothing to show", 0, first, aced, Fresh, false, false, "", true},
        {"first pack, every level aced", 0, quick, aced, AllAced, false, false, "story 10", false},
        {"first pack, aced ending seen", 0, quick, aced, AcedShown, false, false, "", true},
        {"first pack, a challenge's badge", 0, challenge, badge, RankShown, false, false, "challenge picker",
         true},
        {"first pack, a badge and a new rank", 0, challenge, badge, WonBefore, false, false, "story 10",
         false},
        {"second pack, a trophy pending", 1, second, aced, WonBefore, true, true, "story 10", true},
        {"second pack, adventure won now for the first time", 1, second, aced, JustWon, true, true, "", true},
        {"second pack, nothing pending", 1, quick, aced, WonBefore, false, false, "", true},
        {"second pack, a badge with a new trophy", 1, challenge, badge, WonBefore, true, true, "story 10",
         true},
        {"second pack, a badge", 1, challenge, badge, WonBefore, false, false, "challenge picker", true},
    };
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mApp.mCurStage = 3;
    mApp.mCurLevel = 2;
    ASSERT_TRUE(mBoard->Levels().Reset());
    PlayerInfo::LevelSet everyLevel;
    // Builds the full set of level names, five to a stage, from "level0_0" on. Given to the
    // profile as its aced levels, it makes the pack completely aced.
    for (int stage = 0; stage < StageMgr::FIRST_PACK_STAGES; ++stage)
        for (int level = 0; level < 5; ++level)
            everyLevel.insert("level" + std::to_string(stage) + "_" + std::to_string(level));
    for (const Case& c : cases)
    {
        mApp.SetLevelPack(c.pack);
        const int pack = c.pack;
        const int lastStage = mProfile.mPackLastStage;
        // Fresh has no win, WonAgain has two, and the other states have one.
        mProfile.mAdventureWinCount[pack] = c.progress == Fresh ? 0 : c.progress == WonAgain ? 2 : 1;
        const bool justWon = c.progress == JustWon || c.progress == WonAgain;
        // A level that has just finished the adventure leaves the profile one stage past the
        // pack's last, at level 0. In the other states the profile stands well before the end.
        mProfile.mLastStageStage[pack] = justWon ? lastStage + 1 : lastStage - 3;
        mProfile.mLastStageLevel[pack] = 0;
        mProfile.mMenuRank = c.progress >= RankShown ? 1 : 0;
        mProfile.mAcedLevelSet[pack] = c.progress >= AllAced ? everyLevel : PlayerInfo::LevelSet{};
        mProfile.mShowedAcedTrophy = c.progress == AcedShown;
        // The tap may set this flag, so it is cleared for each case; at the end it must be set for
        // AllAced and for nothing else.
        mApp.mShowAcedStory = false;
        mApp.mGameMode = c.mode;
        mApp.mScreens.clear();
        Dialog().mTrophyPending = c.trophyPending;
        Dialog().mNewTrophies = c.newTrophies;

        EffectMgr& effects = *Vask::BoardTestAccess::Of(mBoard)->mEffectMgr;
        // Removes the last case's ribbon or badge, which the lookup by type below could otherwise
        // find.
        effects.Clear();
        Rules().SetState(LOGIC_LEVELDONE);
        // Added once the rules are in the level-done state; the assertion below makes sure that
        // they now wait for a tap.
        Rules().AddEndReward(c.reward, false);
        // Placed short of 100, so that the jump to 100 checked after the tap is seen to come from
        // the tap.
        Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame = 60;
        ASSERT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mTapToContinue) << c.name;
        EXPECT_TRUE(Rules().MouseDown(0, 0, 1, false, false)) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mStateFrame, 100) << c.name;

        EXPECT_EQ(mApp.mScreens.empty() ? "" : mApp.mScreens.front(), c.screen) << c.name;
        EXPECT_LE(mApp.mScreens.size(), 1u) << c.name;
        const Effect* ribbon = effects.GetEffectByType(EffectType::Ribbon);
        const Effect* shown = effects.GetEffectByType(EffectType::MasterBadge);
        // Exactly one of the two must exist. The next step depends on it, since it reads the badge
        // whenever there is no ribbon.
        ASSERT_NE(ribbon != nullptr, shown != nullptr) << c.name;
        const bool sentOff =
            ribbon != nullptr ? ribbon->mPriority == 2 : shown->mDuration == shown->mFrame + 20;
        EXPECT_EQ(sentOff, c.sentOff) << c.name;
        EXPECT_EQ(mApp.mShowAcedStory, c.progress == AllAced) << c.name;
    }
}

// Follows a name from the board's entry dialog into the score list and onto disk. The dialog works
// on the caller's list through the pointer given to Init, and a button press ends this by clearing
// the fresh marks.
TEST_F(EndLevelRouting, TheEnteredNameGoesToTheFreshEntriesUntilAButtonClearsThem)
{
    HighScoreMgr& store = *mApp.mHighScoreMgr;
    // Makes sure that the store has a list for this level before it is fetched.
    store.Submit("level1", "Computer", 5000, true, false, -1);
    HighScoreMgr::ScoreList* list = store.GetScores("level1", false, -1);
    ASSERT_NE(list, nullptr);
    // Clears every mark first, the submitted entry's included, so that the front entry set below
    // is the one fresh entry and the one that may take the name.
    for (HighScoreEntry& entry : *list)
        entry.mIsFresh = false;
    list->front().mIsFresh = true;
    list->front().mScore = 999999;

    mApp.mGameMode = Vask::BoardTestAccess::Of(mBoard)->mGameMode = GAMEMODE_QUICKPLAY;
    Dialog().Init(ENDLEVEL_OTHER, list);
    EXPECT_TRUE(Dialog().mShowHighScores);
    mBoard->FinishHighScoreEntryDialog("Zed");
    EXPECT_EQ(list->front().mName, "Zed");
    // The name goes by the fresh mark, not to the whole list.
    EXPECT_NE(std::next(list->begin())->mName, "Zed");
    // Saved: a fresh store reads the name back.
    HighScoreMgr reread;
    // Reads the saved scores into a separate store; looking into the first one would only show the
    // change in memory.
    ASSERT_TRUE(reread.Load());
    const HighScoreMgr::ScoreList* stored = reread.FindScores("level1", 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->front().mName, "Zed");

    Dialog().ButtonDepress(Dialog::ID_YES);
    // Once the mark is gone, a name that arrives late finds no entry to go to, as the next lines
    // check.
    EXPECT_FALSE(list->front().mIsFresh);
    mBoard->FinishHighScoreEntryDialog("Other");
    EXPECT_EQ(list->front().mName, "Zed") << "no fresh entry takes a name any more";

    // Without a list nothing is named and nothing saved.
    Dialog().Init(ENDLEVEL_OTHER, nullptr);
    mBoard->FinishHighScoreEntryDialog("Nobody");
    // The list is null now, both for the late name and for the press that clears the marks. There
    // is nothing to compare: the test passes when both calls return.
    Dialog().ButtonDepress(Dialog::ID_YES);
}

} // namespace
