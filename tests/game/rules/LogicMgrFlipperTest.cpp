/*
 * Exercises the flippers: pressing and releasing, the power-up that shows them, the clearing of
 * pegs from their space, and the computer's presses. StartLevel loads either a generated level
 * with paddles or an empty field on which a test places its own pegs. Tests then call the rules
 * directly and read the outcome from the objects, from the sounds raised and from fields reached
 * through LogicMgrTestAccess.
 */
#include "game/Catalogue/Resources.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;

class FlipperFixture : public VaskTest::RulesFieldFixture
{
  protected:
    // A generated level (its flippers rest at move count 0, raised at half their period of 40),
    // or an empty field.
    void StartLevel(bool withLevel)
    {
        Start(withLevel ? "set level 0/0\n" : "set level none\n");
        Rules().SetState(Vask::LOGIC_SHOT);
        mFlippers = Objects("flipper");
    }
    // Puts all paddles at one point of their swing and stops them, so that movement seen
    // afterwards comes from the call under test.
    void SetCounts(int count)
    {
        for (PhysObj* flipper : mFlippers)
        {
            flipper->SetMoveUpdateCnt(count);
            flipper->mMoving = false;
        }
    }
    // Pointers to the field's own objects, looked up again at each StartLevel because a new start
    // brings new ones.
    std::vector<PhysObj*> mFlippers;
};

TEST_F(FlipperFixture, PressAndRelease)
{
    StartLevel(true);
    // Stops here if the level has no paddles; the loops over them would otherwise pass without
    // checking anything.
    ASSERT_EQ(mFlippers.size(), 2u);
    LogicMgr& rules = Rules();
    struct Case
    {
        int count;
        bool up;
        int countAfter; // the move counter once the call is done
        // Also decides the sound: one is expected exactly when the paddles are set moving. A
        // falling paddle is turned by mirroring its count in the period of 40, so 30 becomes 10
        // and the height does not jump.
        bool moves;
    } const cases[] = {
        {0, true, 0, true},    // at rest: rises
        {30, true, 10, true},  // falling: turned round at the same height
        {10, true, 10, true},  // rising: goes on
        {20, true, 20, false}, // already raised
        {0, false, 0, false},  // a release at rest is silent
        {20, false, 20, true}, // raised: falls
    };
    for (const Case& c : cases)
    {
        SetCounts(c.count);
        // Drops the previous case's sounds, so the list below holds this click alone.
        ForgetEvents();
        ++mListener.mUpdates;
        rules.FlipperClick(c.up);
        for (PhysObj* flipper : mFlippers)
        {
            EXPECT_EQ(flipper->mMoveUpdateCnt, c.countAfter) << c.count << " " << c.up;
            EXPECT_EQ(flipper->IsMoving(), c.moves) << c.count << " " << c.up;
        }
        const int sound = c.up ? ResId::SOUND_FLIPPERUP : ResId::SOUND_FLIPPERDOWN;
        // Both paddles move but the list has one entry: the sound belongs to the click, not to
        // each paddle.
        EXPECT_EQ(SoundIds(), c.moves ? std::vector<int>{sound} : std::vector<int>{})
            << c.count << " " << c.up;
    }

    // A press from rest stops fully raised: half the period later.
    SetCounts(0);
    rules.FlipperClick(true);
    // Thirty updates are ten more than the rise needs, so a paddle that failed to stop at 20 would
    // be found past it.
    for (int i = 0; i < 30; ++i)
        for (PhysObj* flipper : mFlippers)
            flipper->Update();
    for (PhysObj* flipper : mFlippers)
    {
        EXPECT_EQ(flipper->mMoveUpdateCnt, 20);
        EXPECT_FALSE(flipper->IsMoving());
    }
}

TEST_F(FlipperFixture, ActivationShowsAndHidesThePaddles)
{
    StartLevel(true);
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0] = 3;
    rules.ActivatePowerup(Vask::POWERUP_FLIPPERS, true);
    for (PhysObj* flipper : mFlippers)
        EXPECT_TRUE(flipper->IsVisible() && flipper->IsCollidable());
    // The target radius is halved while the flippers are out, 130 against 260.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius, 130);

    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0] = 0;
    rules.ActivatePowerup(Vask::POWERUP_FLIPPERS, false);
    // Collision alone is checked here; the test does not say whether a paddle is still drawn just
    // after switching off.
    for (PhysObj* flipper : mFlippers)
        EXPECT_FALSE(flipper->IsCollidable());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mFreeBallTargetRadius, 260);
}

TEST_F(FlipperFixture, ZonesByPositionAndFlag)
{
    StartLevel(false);
    struct Case
    {
        // The pairs bracket a sloping edge: at x 75 the limit lies between 399 and 420, at x 100
        // between 460 and 470. The middle stays free at y 500, and the right side has a zone of
        // its own. Flag 1 clears a peg far from either zone, and flag 2 keeps one low on the left.
        float x, y;
        int flag;
        bool cleared;
    } const cases[] = {
        {75, 399, 0, false},  {75, 420, 0, true},   {100, 460, 0, false}, {100, 470, 0, true},
        {140, 500, 0, false}, {300, 500, 0, false}, {575, 420, 0, true},  {545, 480, 0, true},
        {545, 460, 0, false}, {300, 100, 1, true},  {30, 500, 2, false},
    };
    std::vector<PhysObj*> pegs;
    for (const Case& c : cases)
    {
        pegs.push_back(AddPeg(RirType_Blue, c.x, c.y));
        pegs.back()->mFlipperFlags = c.flag;
    }
    // One call for all the pegs, since a second call during the shot would clear nothing more.
    Rules().ClearFlipperSpace();
    for (size_t i = 0; i < pegs.size(); ++i)
    {
        EXPECT_EQ(!pegs[i]->IsVisible(), cases[i].cleared) << cases[i].x << "," << cases[i].y;
        // A cleared peg must also leave the rules' set, or they would go on counting a peg that is
        // no longer there.
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mOtherPegs.count(pegs[i]) == 0, cases[i].cleared)
            << cases[i].x << "," << cases[i].y;
    }
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mFlipperSpaceCleared);
}

// Two oranges lost with one other peg left: a hidden variable peg outside the zones comes back
// first, then two pegs turn orange.
TEST_F(FlipperFixture, LostOrangesMoveToOtherPegs)
{
    StartLevel(false);
    LogicMgr& rules = Rules();
    AddPeg(RirType_Orange, 50, 500);
    AddPeg(RirType_Orange, 600, 500);
    PhysObj* other = AddPeg(RirType_Blue, 300, 200);
    std::vector<PhysObj*> hidden;
    for (float x : {200.0f, 250.0f, 350.0f})
    {
        // Each of these looks like a peg already hit: inactive, marked hit and gone from the
        // rules' set.
        PhysObj* peg = AddPeg(RirType_Blue, x, 300);
        peg->SetActive(false);
        peg->mRirInfo->SetHit(true);
        Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.erase(peg);
        hidden.push_back(peg);
    }
    // A peg that is not variable may not be brought back, so the search has to pass over this one.
    hidden[0]->mRirInfo->mVariable = false;

    rules.ClearFlipperSpace();
    EXPECT_FALSE(hidden[0]->IsVisible());
    EXPECT_TRUE(hidden[1]->IsVisible() && hidden[1]->IsCollidable());
    EXPECT_FALSE(hidden[1]->mRirInfo->mHit);
    // Two oranges are lost and one other peg is left, so a single peg has to return. hidden[1]
    // fills the gap and hidden[2] stays hidden.
    EXPECT_FALSE(hidden[2]->IsVisible());
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), 2u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.count(other), 1u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.count(hidden[1]), 1u);
    EXPECT_EQ(other->mRirInfo->mType, RirType_Orange);
    // The remaining peg and the returned one have both turned orange, which leaves no others.
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mOtherPegs.empty());
}

TEST_F(FlipperFixture, WithoutSparePegsOnlyOneTurnsOrange)
{
    StartLevel(false);
    LogicMgr& rules = Rules();
    AddPeg(RirType_Orange, 50, 500);
    AddPeg(RirType_Orange, 600, 500);
    PhysObj* other = AddPeg(RirType_Blue, 300, 200);
    rules.ClearFlipperSpace();
    // Two oranges were lost, but with no hidden peg to bring back the goal count drops to the one
    // peg available.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.size(), 1u);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mGoalPegs.count(other), 1u);
}

TEST_F(FlipperFixture, IntroductionDoesNotCountAsCleared)
{
    StartLevel(false);
    LogicMgr& rules = Rules();
    PhysObj* first = AddPeg(RirType_Blue, 50, 500);
    // During the level's introduction pegs are cleared without setting the flag, so the clearing
    // in the shot still takes place.
    rules.SetState(Vask::LOGIC_INITLEVEL);
    rules.ClearFlipperSpace();
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mFlipperSpaceCleared);

    rules.SetState(Vask::LOGIC_SHOT);
    PhysObj* second = AddPeg(RirType_Blue, 60, 500);
    rules.ClearFlipperSpace();
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mFlipperSpaceCleared);
    PhysObj* third = AddPeg(RirType_Blue, 70, 500);
    // The flag is set by now, so this call does nothing and the third peg stays although it lies
    // in the zone.
    rules.ClearFlipperSpace();
    EXPECT_TRUE(third->IsVisible());
}

// The computer presses at most once per 50 shot frames and holds for 5, 55 or 105 frames.
TEST_F(FlipperFixture, ComputerPacesItsPresses)
{
    StartLevel(true);
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mIsComputer[0] = true;
    Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_FLIPPERS][0] = 3;
    Vask::LogicMgrTestAccess::Of(rules).mFlipperAIState = -1000;
    // Below zero means that no press is held; during a press the field holds the frame of its
    // release.
    Vask::LogicMgrTestAccess::Of(rules).mFlipperAIFrame = -1;
    Vask::Ball* ball = AddBall(50, 420);
    // The board is never stepped, so the ball stays beside the left paddle and offers the same
    // chance on every frame.
    ball->SetVelocity(3, 2);

    std::vector<int> presses, releases;
    int lastAction = -1000;
    for (int t = 0; t < 1500; ++t)
    {
        Vask::LogicMgrTestAccess::Of(rules).mStateFrame = t;
        // Read before the call, so that comparing it with the value afterwards shows a press or a
        // release.
        const bool held = Vask::LogicMgrTestAccess::Of(rules).mFlipperAIFrame >= 0;
        rules.CheckDoFlippers();
        if (!held && Vask::LogicMgrTestAccess::Of(rules).mFlipperAIFrame >= 0)
        {
            EXPECT_GE(t - lastAction, 50) << t;
            presses.push_back(t);
            // The release frame less the present one is how long the press will last.
            const int hold = Vask::LogicMgrTestAccess::Of(rules).mFlipperAIFrame - t;
            EXPECT_TRUE(hold == 5 || hold == 55 || hold == 105) << hold;
            EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mMouseHeld);
            lastAction = t;
        }
        else if (held && Vask::LogicMgrTestAccess::Of(rules).mFlipperAIFrame < 0)
        {
            releases.push_back(t);
            EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mMouseHeld);
            // A release counts as an action too, so the 50 frames to the next press run from here
            // and not from the press before.
            lastAction = t;
        }
    }
    EXPECT_GT(presses.size(), 3u);
    // The last press may still be held when the loop ends, so one release may be lacking.
    EXPECT_GE(releases.size() + 1, presses.size());
}

} // namespace
