/*
 * Drives the turn rules through a small play field and checks what each press, wheel move, turn
 * start or update leaves behind. Each test first calls Start, then writes the state it needs
 * straight into the rules' fields through LogicMgrTestAccess, calls one rules method or steps the
 * field, and reads back fields, launcher, balls, texts or recorded events. The table tests run
 * their cases on one and the same rules object, so whatever a case changes must be set again at
 * the top of the next pass.
 */
#include "framework/core/MTRand.h"
#include "framework/core/QuelLoc.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/Gun.h"
#include "game/Field/RirInfo.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/rules/FakeTextMetrics.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Vask::LogicMgr;

// Radians in one degree. The rules keep mGunAngle in radians while the tables here are in degrees,
// so 270 * kDeg is about 4.712.
constexpr float kDeg = 0.017453292f;

// Rules on a play field with ten balls for the first player, whose turns are played one update
// at a time.
class TurnFixture : public VaskTest::RulesFieldFixture
{
  protected:
    // The ball count is written after the base start, so ten balls stand whatever that start put
    // there.
    void Start(const std::string& options)
    {
        RulesFieldFixture::Start(options);
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 10;
    }
    // Starts a turn and lets the loaded ball arrive and settle, so that a press requests a shot.
    void ReadyToFire()
    {
        Rules().BeginTurn(false);
        // The limit of 200 updates turns a counter that never runs down into a failed check below
        // instead of an endless loop.
        for (int i = 0; i < 200 && Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter != 0; ++i)
            Step();
        // A fatal assertion returns only from this helper, so the calling test goes on after a
        // failure here.
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mPreShotCounter, 0);
    }
    // The launcher pivot as a tap position in screen pixels, moved by (dx, dy) board units.
    std::pair<int, int> TapNearPivot(float dx, float dy)
    {
        // The board is 600 units high. At a display height of 768 the scale is 1.28, so unit 401
        // lies at pixel 513.28. Rounded up to 514 it maps back to 401.56 and truncates to 401,
        // while 513 would give 400.78 and land on unit 400.
        const float scale = static_cast<float>(Context().mDisplayHeight) / 600.0f;
        // The launcher's centre is relative to the field rectangle, so the rectangle's origin is
        // added before scaling to the screen.
        const float x = Launcher().mCenterX + static_cast<float>(Context().mFieldRect.mX) + dx;
        const float y = Launcher().mCenterY + static_cast<float>(Context().mFieldRect.mY) + dy;
        // Round up so the truncation back to board units lands on the intended unit.
        return {static_cast<int>(std::ceil(x * scale)), static_cast<int>(std::ceil(y * scale))};
    }
};

// Sends one press per case at frame 40 of a shot and checks two separate effects: whether the
// press is held, and whether it is written to the tap log. The logged tap on a replay board shows
// that they differ, since it acts but is not logged a second time.
TEST_F(TurnFixture, TapLogKeepsOnlyTapsThatActed)
{
    Start("set level none\n");
    struct Case
    {
        const char* name;
        bool computerOnTurn;
        bool replayBoard;
        bool replayed;
        bool fromUpdate;
        int loggedFrame; // -1: nothing stays in the log
        bool held;
    } const cases[] = {
        {"live press", false, false, false, false, 40, true},
        {"press from the update", false, false, false, true, 39, true},
        {"live tap in the computer's shot", true, false, false, false, -1, false},
        {"computer's own press", true, false, false, true, 39, true},
        {"live tap on a replay board", false, true, false, false, -1, false},
        {"logged tap on a replay board", false, true, true, false, -1, true},
    };
    for (const Case& c : cases)
    {
        LogicMgr& rules = Rules();
        // The log and the held flag carry over from the case before, and a leftover entry would
        // spoil both the empty check and the size check.
        Vask::LogicMgrTestAccess::Of(rules).mClickInfos.clear();
        Vask::LogicMgrTestAccess::Of(rules).mMouseHeld = false;
        Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = c.computerOnTurn;
        Vask::LogicMgrTestAccess::Of(rules).mReplay = c.replayBoard;
        rules.SetState(Vask::LOGIC_SHOT);
        // Set after the state change, so that 40 is the frame the press sees whatever SetState
        // does to the counter.
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = 40;
        // The press is reported as handled in each case, even when it is dropped, so the return
        // value says nothing about whether it acted.
        EXPECT_TRUE(rules.MouseDown(0, 0, 1, c.replayed, c.fromUpdate)) << c.name;
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMouseHeld, c.held) << c.name;
        if (c.loggedFrame < 0)
        {
            EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.size(), 1u) << c.name;
        // A live press is logged with the current frame, 40. One made from inside the update is
        // logged with the frame before, 39.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.front().mFrame, c.loggedFrame) << c.name;
        EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.front().mRelease) << c.name;
    }

    // Releases: a live one in the computer's shot leaves no entry either.
    Vask::LogicMgrTestAccess::Of(Rules()).mReplay = false;
    Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.clear();
    Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[0] = true;
    // The frame counter still stands at 40 from the last case, and the computer is on turn, so
    // this live release must be dropped.
    Rules().MouseUp(0, 0, 1, false);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.empty());
    Rules().MouseUp(0, 0, 1, true);
    // The same release made from the update is kept, and takes frame 39 just as a press from the
    // update does.
    ASSERT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.size(), 1u);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.front().mRelease);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mClickInfos.front().mFrame, 39);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(Rules()).mMouseHeld);

    // A secondary press outside the introduction is refused.
    EXPECT_FALSE(Rules().MouseDown(0, 0, -1, false, false));
}

// Makes the same press twice during slow motion, first while the computer is on turn and then for
// the player. Only the second may disarm the fever slow motion and cut the timer short.
TEST_F(TurnFixture, PressDuringSlowMotionGivesUpTheFeverSlowMotion)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_SHOT);
    Field().SetSlowMo(true, 100);
    // A value well away from 1 makes both outcomes visible: the timer stays at 40 when the tap is
    // ignored and drops to 1 when it acts.
    Field().mSlowMoTimer = 40;

    // The computer's shot: a live tap changes nothing.
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed = true;
    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed);
    EXPECT_EQ(Field().mSlowMoTimer, 40);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.empty());

    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = false;
    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed);
    EXPECT_EQ(Field().mSlowMoTimer, 1) << "normal speed returns on the next update";
    // One entry after two presses shows that the computer's turn left nothing in the log.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mClickInfos.size(), 1u);
}

// Angles between 6.5 and 173.5 degrees are moved to whichever limit is nearer, and the midpoint 90
// goes to 6.5. Other angles stay but are brought into one full turn first: -90 becomes 270, and
// 450 becomes 90 and then snaps to 6.5.
TEST_F(TurnFixture, AnglesInTheUpperRangeSnapToTheNearerLimit)
{
    Start("set level none\n");
    const struct
    {
        float degrees;
        float expected;
    } cases[] = {{80, 6.5f}, {100, 173.5f}, {90, 6.5f}, {6.5f, 6.5f},
                 {174, 174}, {270, 270},    {-90, 270}, {450, 6.5f}};
    for (const auto& c : cases)
    {
        Rules().SetGunAngle(c.degrees * kDeg);
        EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(Rules()).mGunAngle / kDeg, c.expected, 1e-3) << c.degrees;
    }
}

TEST_F(TurnFixture, WheelLocksTapsAndDragsForThirtyUpdates)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    rules.BeginTurn(false);
    const float before = Vask::LogicMgrTestAccess::Of(rules).mGunAngle;
    rules.MouseWheel(5);
    // Five wheel units at the coarse step of 0.1 degrees turn the launcher by half a degree.
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle - before, 5 * 0.1f * kDeg, 1e-6);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mWheelTimer, 30);

    // The tap lies far to the side of the pivot, so that it asks for an angle clearly different
    // from the wheel's half degree.
    const auto [tapX, tapY] = TapNearPivot(100, 200);
    // After 29 of the 30 updates the lock still holds, so neither the move nor the drag may touch
    // the pointer position or mark the angle dirty.
    Step(29);
    rules.MouseMove(tapX, tapY);
    rules.MouseDrag(tapX + 3, tapY);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mGunAngleDirty);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMouseX, 400);
    // The thirtieth update ends the lock, and the very same move is now accepted.
    Step();
    rules.MouseMove(tapX, tapY);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mGunAngleDirty);
    Step();
    // Compared with the angle the wheel left, not with the starting one, so that only the tap can
    // account for the difference.
    EXPECT_NE(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, before + 5 * 0.1f * kDeg);

    // Not the player's turn: the wheel does nothing.
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    const float aimed = Vask::LogicMgrTestAccess::Of(rules).mGunAngle;
    rules.MouseWheel(5);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, aimed);
}

// Keeps a ball in play for 3,600 updates and notes when the rules take it away. The first removal
// comes after 1,500 updates and the later ones 1,000 apart; putting in a new ball does not restart
// the count.
TEST_F(TurnFixture, LongShotWithoutHitsIsForceCheckedEveryThousandUpdates)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_SHOT);
    std::vector<int> checks;
    Vask::Ball* ball = nullptr;
    for (int update = 1; update <= 3600; ++update)
    {
        if (Field().mBalls.empty())
        {
            // An empty field seen at the start of an update was emptied by the one before, hence
            // the minus one. The first entry is 0 because the field starts without a ball.
            checks.push_back(update - 1);
            // The raw pointer is used only while the ball is in the field. It is replaced in the
            // same pass that finds the field empty, before the next write through it.
            ball = new Vask::Ball(false);
            ball->SetPos(300, 200);
            Field().AddObj(ball);
        }
        // With the stuck count held at zero, the ordinary stop check cannot be what removes the
        // ball.
        ball->mStuckCount = 0; // the ball keeps moving
        rules.UpdateShot();
    }
    EXPECT_EQ(checks, (std::vector<int>{0, 1500, 2500, 3500}));
}

// A ball counts as stopped from a stuck count of 50, so 49 leaves it in play. Hit pegs still on
// the board are cleared before the ball is, and a ball held by the launcher is left out of the
// check.
TEST_F(TurnFixture, StuckCheckWaitsForEveryLooseBall)
{
    Start("set level none\n");
    struct Case
    {
        const char* name;
        int stuck;
        bool fixedSecond; // a second ball, held by the launcher, that never moves
        bool hitPegs;
        bool killed;
    } const cases[] = {
        {"still moving", 49, false, false, false},
        {"stopped", 50, false, false, true},
        {"a held ball does not count", 50, true, false, true},
        {"hit pegs go first", 50, false, true, false},
    };
    for (const Case& c : cases)
    {
        LogicMgr& rules = Rules();
        // Balls and hit pegs of the case before would otherwise take part in this case's check.
        Field().KillAllBalls();
        Vask::LogicMgrTestAccess::Of(rules).mHitPegs.clear();
        auto* ball = new Vask::Ball(false);
        ball->SetPos(300, 200);
        Field().AddObj(ball);
        ball->mStuckCount = c.stuck;
        if (c.fixedSecond)
        {
            auto* held = new Vask::Ball(false);
            // This ball's stuck count is left as constructed. If fixed balls were counted, it
            // would hold back the removal that this case expects.
            held->mFixed = true;
            Field().AddObj(held);
        }
        // Three pegs hit with a single one left in the list means two are already gone. The tally
        // therefore starts at 2, and popping the last one makes it 3.
        Vask::LogicMgrTestAccess::Of(rules).mShotPegsHit = 3;
        if (c.hitPegs)
            Vask::LogicMgrTestAccess::Of(rules).mHitPegs.emplace_back(new Vask::Ball(true));
        rules.CheckBallStop();
        // Searches by address without reading through the pointer, because the ball may have been
        // removed by the check.
        const bool present =
            std::find(Field().mBalls.begin(), Field().mBalls.end(), ball) != Field().mBalls.end();
        EXPECT_EQ(!present, c.killed) << c.name;
        if (c.hitPegs)
        {
            // Two pegs counted as already gone, and the first pop counts the third.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTallyCount, 3) << c.name;
            EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mHitPegs.empty()) << c.name;
            // Clearing the pegs starts the ball's wait over, so it needs a full 50 again before it
            // can count as stopped.
            EXPECT_EQ(ball->mStuckCount, 0) << c.name;
        }
    }
}

// Two angles are kept, one for the player on turn and one for the other, and a turn start swaps
// them. Player 0 leaves 200 and player 1 leaves 320, so player 0 gets 200 back while 320 is put
// aside.
TEST_F(TurnFixture, DuelPlayersFindTheLauncherWhereTheyLeftIt)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
    // Both players need balls, since the turn does not pass to a player who has none.
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1] = 5;
    rules.BeginTurn(false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 0);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, 270 * kDeg, 1e-5);

    // The rules and the launcher each hold an angle, so both are turned together, as a real aiming
    // move would leave them.
    const auto turnTo = [&](float degrees)
    {
        rules.SetGunAngle(degrees * kDeg);
        Launcher().SetAngle(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, true);
    };
    turnTo(200);
    rules.BeginTurn(true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 1);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, 270 * kDeg, 1e-5)
        << "both start straight down";
    turnTo(320);
    rules.BeginTurn(true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 0);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, 200 * kDeg, 1e-5);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mOtherGunAngle, 320 * kDeg, 1e-5);

    // The next player has no ball: the same player shoots again, with the saved angle.
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[1] = 0;
    // The angles are swapped even though the player stays the same: 320 comes in and the 250 just
    // aimed is put aside.
    turnTo(250);
    rules.BeginTurn(true);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCurPlayer, 0);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, 320 * kDeg, 1e-5);
    EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mOtherGunAngle, 250 * kDeg, 1e-5);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_PRESHOT);
}

// Dirties the flags and counters that belong to one shot, then checks that the turn start resets
// them and arms what the new turn needs.
TEST_F(TurnFixture, TurnStartClearsTheShotAndTheFireRequest)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0] = 3;
    Vask::LogicMgrTestAccess::Of(rules).mFirePending = Vask::LogicMgrTestAccess::Of(rules).mFireRequested =
        true;
    Vask::LogicMgrTestAccess::Of(rules).mMouseHeld = Vask::LogicMgrTestAccess::Of(rules).mKillBalls =
        Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall = true;
    Vask::LogicMgrTestAccess::Of(rules).mShotScore = 500;
    // The turn start turns the streak negative, from 4 to -4. The length is kept, but it is marked
    // as not yet confirmed by a catch in this turn.
    Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak = 4;
    rules.BeginTurn(false);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mFirePending ||
                 Vask::LogicMgrTestAccess::Of(rules).mFireRequested ||
                 Vask::LogicMgrTestAccess::Of(rules).mMouseHeld ||
                 Vask::LogicMgrTestAccess::Of(rules).mKillBalls);
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mGotFreeBall);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mShotScore, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallStreak, -4)
        << "a single player's streak waits for this turn's catch";
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mFeverSlowMoArmed);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mAITapFrame, -1);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mPendingTurnTip);

    // A replay board is one shot: no new turn.
    Vask::LogicMgrTestAccess::Of(rules).mReplay = true;
    rules.BeginTurn(true);
    // BeginTurn only marks the level as done. The BeginTurn2 that follows then leaves the rules in
    // no state at all.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_LEVELDONE);
    rules.BeginTurn2();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_NONE);
}

// A press of a brand-new player during the shot shows the one-ball hint in the player's language.
TEST_F(TurnFixture, OneBallHintIsTheLocalisedString)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_SHOT);
    Vask::QuelLoc strings;
    // The text differs from the built-in English hint, so a match proves that string 554 was
    // looked up in the table.
    strings.SetString(554, L"Nur ^00FF00^eine Kugel^oldclr^!", true);
    Context().mStrings = &strings;
    rules.MouseDown(0, 0, 1, false, false);
    // An id of 0 means that no text is shown, so this has to hold before the text is read.
    ASSERT_NE(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId, 0);
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId), "Nur ^00FF00^eine Kugel^oldclr^!");
}

// A single player is told the count only at three balls or fewer, with one and zero both called
// the last ball. In a duel the turn is announced at any count tried here, with the player index
// raised by one, so index 1 reads as Player2.
TEST_F(TurnFixture, TurnAnnouncementNamesTheBallsLeft)
{
    Start("set level none\n");
    const struct
    {
        bool duel;
        int player;
        int balls;
        const char* text;
    } cases[] = {
        {false, 0, 3, "3 Balls Left"},
        {false, 0, 2, "2 Balls Left"},
        {false, 0, 1, "Last Ball!"},
        {false, 0, 0, "Last Ball!"},
        {false, 0, 4, ""},
        {false, 0, 12, ""},
        {true, 1, 1, "Player2's Last Ball!"},
        {true, 0, 7, "Player1's Turn"},
    };
    for (const auto& c : cases)
    {
        LogicMgr& rules = Rules();
        // Without this reset, a case that expects no text would find the one shown by the case
        // before.
        Vask::LogicMgrTestAccess::Of(rules).mTurnTextId = 0;
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = c.duel;
        Vask::LogicMgrTestAccess::Of(rules).mCurPlayer = c.player;
        Vask::LogicMgrTestAccess::Of(rules).mNumBalls[c.player] = c.balls;
        rules.DoBeginTurnText();
        EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId), c.text) << c.balls;
        if (Vask::LogicMgrTestAccess::Of(rules).mTurnTextId != 0)
        {
            EXPECT_EQ(Texts().GetTextById(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId)->mDuration, 360);
        }
    }
}

// Walks through the tips as their conditions arise. A shown tip sets a bit in the profile, which
// keeps it from returning, even after the rules are cleared for a new game.
TEST_F(TurnFixture, EachTipIsShownOncePerProfile)
{
    Start("set level none\n");
    Vask::RulesProgress& profile = mListener.mProgress;
    profile.mHasProfile = true;
    const std::string missedAim = "Use your ^00ff00^finger^oldclr^ to help aim!/"
                                  "The shooter moves to ^00FF00^exactly^oldclr^ where you tap.";
    const std::string coinFlip = "If you ^00FF00^don't hit any pegs on a shot^oldclr^ then you can/"
                                 "get your ball back by ^00FF00^winning a coin flip!^oldclr^";

    // Passing -1 lets the rules pick the tip from the current state, while other tests ask for a
    // tip by its number. The result is empty when no tip is due.
    const auto tip = [&]
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId = 0;
        Rules().DoBeginTurnTip(-1);
        return TextOf(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId);
    };
    // The flag stays set over the next three calls, so only the profile's bits can explain why
    // each gives a different answer.
    Vask::LogicMgrTestAccess::Of(Rules()).mHadTotalMiss = true;
    EXPECT_EQ(tip(), coinFlip);
    // The coin-flip tip is gone; the total miss now gives the aiming tip through its own bit.
    EXPECT_EQ(tip(), missedAim);
    EXPECT_EQ(tip(), "");
    // A new game on the same profile: the aiming tip has a second bit, for a missed aim point.
    Rules().Clear(true, false);
    Vask::LogicMgrTestAccess::Of(Rules()).mMissedAimPoint = true;
    EXPECT_EQ(tip(), missedAim);
    EXPECT_EQ(tip(), "");
    // Three bits are set for two different texts, because the aiming tip was shown once for each
    // of its two reasons.
    EXPECT_TRUE(profile.IsTipSet(2) && profile.IsTipSet(7) && profile.IsTipSet(8));

    // Tips wait 70 steps; the aiming tip lasts 1,500.
    profile.mTips = 0;
    // Both miss flags are lowered so that neither of their tips comes ahead of the one for the
    // balls left.
    Vask::LogicMgrTestAccess::Of(Rules()).mMissedAimPoint = false;
    Vask::LogicMgrTestAccess::Of(Rules()).mHadTotalMiss = false;
    Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 4;
    EXPECT_EQ(tip(), "You have ^00FF00^4 balls left!^oldclr^");
    const Vask::FloatingText* shown = Texts().GetTextById(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId);
    // The text's frame starts below zero and has to count up through the 70 steps of waiting.
    EXPECT_EQ(shown->mFrame, -70);
    EXPECT_EQ(shown->mTipArrow, 1);

    // Never in a duel or for the computer as the first player.
    profile.mTips = 0;
    Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = true;
    EXPECT_EQ(tip(), "");
    Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer = false;
    Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[0] = true;
    EXPECT_EQ(tip(), "");
    // The refused calls must not mark a tip as seen, or the player would lose it for later games.
    EXPECT_EQ(profile.mTips, 0u);
}

// One peg is written out as a word in the singular, while larger counts use the number and the
// plural.
TEST_F(TurnFixture, OrangeTipCountsThePegsLeft)
{
    Start("set level none\n");
    mListener.mProgress.mHasProfile = true;
    for (int left : {1, 7})
    {
        Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear();
        for (int i = 0; i < left; ++i)
            Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.emplace(new Vask::Ball(true));
        Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId = 0;
        // Asking for tip 4 by number shows it on both passes, although the profile is not reset
        // between them.
        Rules().DoBeginTurnTip(4);
        const std::string first = left == 1 ? "You have ^FF8800^ONE ORANGE PEG^oldclr^ to go!"
                                            : "You have ^FF8800^7 ORANGE PEGS^oldclr^ to go!";
        EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId),
                  first + "/Clear all of the ^FF8800^ORANGE PEGS^oldclr^ to win!");
    }
}

// A text 40 wide is held between 50 and 650 across the field. The values 300 and 50 come back
// unchanged, so the limit itself is allowed.
TEST_F(TurnFixture, TextsKeepClearOfTheSides)
{
    Start("set level none\n");
    // Widths come from the texts' metrics: four characters of 10 pixels.
    VaskTest::FakeTextMetrics metrics;
    Vask::FloatingTextMgr& texts = Texts();
    texts.SetMetrics(&metrics);
    const struct
    {
        float x;
        float expected;
    } cases[] = {{5, 50}, {300, 300}, {690, 650}, {50, 50}};
    for (const auto& c : cases)
    {
        Vask::FloatingText* text = Rules().AddStandardText("xxxx", c.x, 100, -1);
        // The font and the width are checked first, because the expected positions hold only for
        // four characters of 10 pixels.
        EXPECT_EQ(text->mFontId, 6);
        EXPECT_EQ(text->mTextWidth, 40);
        Rules().AvoidSides(text);
        EXPECT_EQ(text->mX, c.expected) << c.x;
    }
    texts.Clear();
    // The metrics object is local to this test while the text manager is not, so the pointer is
    // taken back before the object goes away.
    texts.SetMetrics(nullptr);
}

// Checks where the highlighted word of the aiming tip begins and ends. Colour marks take no width:
// the nine characters of "Use your " at 8 pixels give 72, and the six of "finger" add 48, so the
// word ends at 120.
TEST_F(TurnFixture, AimingTipMeasuresItsWordWithTheTextMetrics)
{
    Start("set level none\n");
    mListener.mProgress.mHasProfile = true;
    VaskTest::FakeTextMetrics metrics;
    metrics.mCharWidth[6] = 8; // the tips' font
    Vask::FloatingTextMgr& texts = Texts();
    texts.SetMetrics(&metrics);
    Rules().DoBeginTurnTip(8);
    const Vask::FloatingText* tip = texts.GetTextById(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mTipArrow, 3);
    EXPECT_EQ(tip->mTipWordStart, 72) << "\"Use your \" in the tips' font";
    EXPECT_EQ(tip->mTipWordEnd, 72 + 48) << "then \"finger\"";
    EXPECT_EQ(tip->mTipWordY, 20 - 6);

    // Without metrics the word has no place.
    texts.SetMetrics(nullptr);
    // Clears the id so that the lookup below finds the new tip and not the one that was measured.
    Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId = 0;
    Rules().DoBeginTurnTip(8);
    tip = texts.GetTextById(Vask::LogicMgrTestAccess::Of(Rules()).mTurnTextId);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mTipWordStart, 0);
    EXPECT_EQ(tip->mTipWordEnd, 0);
    EXPECT_EQ(tip->mTipWordY, 0);
    texts.Clear();
}

// The score tripler comes before the powers in the corner. The guide power has a text only while
// the magic hat is active, as the last two cases show.
TEST_F(TurnFixture, CornerNamesThePowerOnTurn)
{
    Start("set level none\n");
    const struct
    {
        bool tripler;
        Vask::PowerupType power;
        bool hat;
        const wchar_t* text;
    } cases[] = {
        {true, Vask::POWERUP_ZENBALL, true, L"Triple Score"},
        {false, Vask::POWERUP_ZENBALL, true, L"ZenBall"},
        {false, Vask::POWERUP_CHAINLIGHTNING, true, L"Ruvavozavir"},
        {false, Vask::POWERUP_FIREBALL, true, L"Fireball"},
        {false, Vask::POWERUP_GUIDE, true, L"Magic Hat"},
        {false, Vask::POWERUP_GUIDE, false, L""},
    };
    for (const auto& c : cases)
    {
        LogicMgr& rules = Rules();
        // Turns are stored by power and then by player, and both players are cleared so that only
        // this case's power is left.
        for (auto& turns : Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns)
            turns[0] = turns[1] = 0;
        Vask::LogicMgrTestAccess::Of(rules).mCurPlayer = 1;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[c.power][1] = 2;
        // Written to player 0 only, so it cannot overwrite the fireball case's own entry for
        // player 1. Reading the wrong player would show Fireball in the cases that expect
        // something else.
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FIREBALL][0] =
            2; // the other player's power is not shown
        Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive = c.tripler;
        Vask::LogicMgrTestAccess::Of(rules).mMagicHatActive = c.hat;
        rules.CalcCornerDisplay();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mCornerText, c.text);
    }
}

TEST_F(TurnFixture, AimingPhaseBlinksTheGuidePegsAndStartsTheComputer)
{
    // A real level is needed here, since the test looks at an orange peg and an empty board has
    // none.
    Start("set level 0/2\n");
    LogicMgr& rules = Rules();
    // One orange peg stands for the rest. The raw pointer stays usable because its peg remains on
    // the board throughout the test.
    Vask::RirInfo* orange = Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.begin()->get()->mRirInfo.get();
    rules.BeginTurn(false);
    // A new player (no profile, no shot yet): every orange peg blinks five times at frame 50.
    while (Vask::LogicMgrTestAccess::Of(rules).mStateFrame < 50)
    {
        EXPECT_EQ(orange->mFlashType, 0) << Vask::LogicMgrTestAccess::Of(rules).mStateFrame;
        Step();
    }
    EXPECT_EQ(orange->mFlashType, Vask::RirInfo::kFlashBlink);
    EXPECT_EQ(orange->mFlashCnt, 5 * 50 - 2) << "five blinks, less the peg's own update";

    // The computer on turn starts thinking after 100 aiming updates while no shot was taken.
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    Vask::LogicMgrTestAccess::Of(rules).mAISkill[0] = 1;
    rules.BeginTurn(false);
    // Stopping at 99 and then taking one more update pins the start of the thinking to exactly the
    // hundredth.
    Step(99);
    EXPECT_FALSE(Opponent().IsThinking());
    Step();
    EXPECT_TRUE(Opponent().IsThinking());
    // The skill set for the player on turn has to reach the opponent's shared setting before it
    // starts to think.
    EXPECT_EQ(Vask::AIMgr::mSkillLevel, 1);
    EXPECT_EQ(Opponent().mAimFrames, 100);

    // Its shot starts the blinking pegs' rest.
    rules.BeginShot(false);
    EXPECT_EQ(orange->mFlashCnt, 0);
    EXPECT_EQ(orange->mFlashType, 0);
}

// Fires one shot with each power and counts the updates from the press to the shot. The guide
// power serves as the plain case, because it does not change how the ball is fired.
TEST_F(TurnFixture, PowersChangeTheFirePath)
{
    Start("set level none\n");
    struct Case
    {
        const char* name;
        Vask::PowerupType power;
        int updatesToShot; // -1: the shot waits in the zen state
    } const cases[] = {
        {"plain", Vask::POWERUP_GUIDE, 9},
        {"fireball", Vask::POWERUP_FIREBALL, 9},
        {"zen ball", Vask::POWERUP_ZENBALL, -1},
    };
    for (const Case& c : cases)
    {
        LogicMgr& rules = Rules();
        // Removes the ball that the case before shot, so that the check for balls in play sees
        // this case's shot alone.
        Field().KillAllBalls();
        for (auto& turns : Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns)
            turns[0] = 0;
        Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[c.power][0] = 3;
        ReadyToFire();
        EXPECT_EQ(Launcher().mBall->mFireball, c.power == Vask::POWERUP_FIREBALL) << c.name;
        rules.MouseDown(0, 0, 1, false, false);
        Step();
        if (c.updatesToShot < 0)
        {
            // The zen ball does not leave at once. The request stays pending and the launcher
            // stays able to fire, with its long guide switched on meanwhile. This case comes last,
            // so its waiting shot is not carried into another one.
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_ZENSHOT) << c.name;
            EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mFirePending) << c.name;
            EXPECT_TRUE(Launcher().mDoBouncyGuide && Launcher().mZenGuide) << c.name;
            EXPECT_TRUE(Launcher().CanFire()) << c.name;
            continue;
        }
        // One update has already run and one more follows, so nine updates are split into 1, 7 and
        // 1. The shot must not have started after the eighth.
        Step(c.updatesToShot - 2);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_PRESHOT) << c.name;
        Step();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_SHOT) << c.name;
        ASSERT_FALSE(Field().mBalls.empty()) << c.name;
        // A fireball leaves its fire behind every update.
        bool fire = false;
        // The plain case runs ahead of the fireball, so no flame can have been recorded yet when
        // it expects none.
        for (const Vask::ParticleCue& particle : EventsOf<Vask::ParticleCue>())
            fire = fire || particle.mKind == Vask::ParticleCue::Kind::FireballFlame;
        EXPECT_EQ(fire, c.power == Vask::POWERUP_FIREBALL) << c.name;
    }
}

// The expected steps fit 0.1 x 0.02 / sensitivity, held between 0.01 and 0.1. A sensitivity of
// 0.04 gives a factor of 0.5 and so 0.05 degrees, while 0.001 would give a factor of 20 and is
// held at 0.1.
TEST_F(TurnFixture, WheelStepsGetFinerWhenTheBouncePathReactsStrongly)
{
    Start("set level none\n");
    const struct
    {
        bool bouncyGuide;
        float sensitivity;
        float delta;
        float step; // degrees per unit
    } cases[] = {
        {false, 0.5f, 1, 0.1f},     // the long guide is off
        {true, 1000.0f, 1, 0.1f},   // not measured
        {true, 0.5f, 1, 0.01f},     // 0.1 x 0.04, held at the finest step
        {true, 0.04f, 0.5f, 0.05f}, // 0.1 x 0.5
        {true, 0.001f, 1, 0.1f},    // a path that hardly turns keeps the coarse step
        {true, 0.5f, 2, 0.1f},      // a fast wheel keeps the coarse step
    };
    for (const auto& c : cases)
    {
        LogicMgr& rules = Rules();
        rules.SetState(Vask::LOGIC_PRESHOT);
        rules.SetGunAngle(270 * kDeg);
        Launcher().mDoBouncyGuide = c.bouncyGuide;
        Vask::LogicMgrTestAccess::Of(rules).mGuideSensitivity = c.sensitivity;
        // The step is remembered between wheel moves, so each case starts again from the coarse
        // one.
        Vask::LogicMgrTestAccess::Of(rules).mWheelMove = 0.1f;
        rules.MouseWheel(c.delta);
        EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mWheelMove, c.step, 1e-6)
            << c.sensitivity << " " << c.delta;
        // The new step already applies to the move that sets it: half a unit at 0.05 degrees leads
        // from 270 to 270.025.
        EXPECT_NEAR(Vask::LogicMgrTestAccess::Of(rules).mGunAngle, (270 + c.delta * c.step) * kDeg, 1e-5);
    }
    // A tap starts the measure over.
    Vask::LogicMgrTestAccess::Of(Rules()).mWheelTimer = 0;
    // The wheel's lock was lifted just before, since otherwise this move would be ignored. The
    // value 1000 stands for a path not yet measured, which brings the coarse step back.
    Rules().MouseMove(300, 300);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mGuideSensitivity, 1000.0f);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mWheelMove, 0.1f);
}

// The fixture's player has no profile at first and so counts as new. Once a profile with a higher
// level is set, the same press gives no hint.
TEST_F(TurnFixture, NewPlayerTappingDuringTheShotIsToldOneBallFlies)
{
    Start("set level none\n");
    LogicMgr& rules = Rules();
    rules.SetState(Vask::LOGIC_SHOT);
    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(TextOf(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId),
              "You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^");
    EXPECT_EQ(Texts().GetTextById(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId)->mDuration, 200);
    EXPECT_EQ(SoundCount(Vask::ResId::SOUND_COINSPIN_NO), 1);

    // While the hint shows, another tap only sounds.
    const int hint = Vask::LogicMgrTestAccess::Of(rules).mTurnTextId;
    rules.MouseDown(0, 0, 1, false, false);
    // The same id and a single text in the list show that the hint was neither replaced nor
    // doubled.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId, hint);
    EXPECT_EQ(Texts().mTexts.size(), 1u);

    // A player who has gone further gets no hint.
    mListener.mProgress.mHasProfile = true;
    mListener.mProgress.mMaxLevel = 2;
    // The old hint is removed first, because a hint still showing would hold back a new one and
    // hide the reason tested here.
    Vask::LogicMgrTestAccess::Of(rules).mTurnTextId = 0;
    Texts().Clear();
    rules.MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId, 0);
}

} // namespace
