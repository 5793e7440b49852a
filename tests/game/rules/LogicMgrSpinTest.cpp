/*
 * Exercises the lucky spin from the green peg to the reward. The fixture puts a ball and a green
 * peg on the field and fixes the master powers; tests then set the rules' private state through
 * LogicMgrTestAccess and read back turn counters, stored results, texts, sounds and events. In
 * normal play DoSlotMachine just asks for the wheel, DoSlotMachineResult stores and applies the
 * segment, and FinishSlotMachine must follow to show the text and attach a hat. Replay and auto
 * play settle the result inside DoSlotMachine, without a wheel.
 */
#include "framework/core/MTRand.h"
#include "game/Catalogue/Resources.h"
#include "game/model/PowerupType.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::PowerupType;
using Vask::RirType_Green;
namespace ResId = Vask::ResId;

class SpinFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void SetUp() override
    {
        mBall = StartWithBall(true);
        // With one power peg hit, results go to mSlotMachineResult1 and the random power is drawn
        // with mShotRand2; a count of 2 switches to mSlotMachineResult2 and mShotRand1.
        Vask::LogicMgrTestAccess::Of(Rules()).mShotPowerupPegsHit = 1;
        mGreen = AddPeg(RirType_Green, 300, 200);
        // Masters with known powers.
        mListener.mMasterPowers = {Vask::POWERUP_GUIDE, Vask::POWERUP_LUCKYSPIN, Vask::POWERUP_MULTIBALL,
                                   Vask::POWERUP_PYRAMID, Vask::POWERUP_FIREBALL};
    }
    // A profile that has reached the given stages of the two packs.
    void UseProfile(int firstPack, int secondPack)
    {
        mListener.mProgress.mHasProfile = true;
        mListener.mProgress.mPackMaxStage[0] = firstPack;
        mListener.mProgress.mPackMaxStage[1] = secondPack;
    }
    int HatObjects()
    {
        int hats = 0;
        // The shape test has to come before the cast, since the list also holds pegs, which are
        // not Ball objects.
        for (PhysObj* obj : Field().mObjects)
            hats += obj->mShapeType == PhysObj::SHAPE_BALL && static_cast<Ball*>(obj)->mIsHat ? 1 : 0;
        return hats;
    }
    // The lucky spins whose wheel the rules asked the screen to show (which pauses the music).
    size_t WheelsShown() { return EventsOf<Vask::RulesEvents::LuckySpinWanted>().size(); }

    Ball* mBall = nullptr;
    PhysObj* mGreen = nullptr;
};

TEST_F(SpinFixture, ExtraBallSegmentGrantsTheMagicHat)
{
    LogicMgr& rules = Rules();
    rules.DoSlotMachineResult(3, mBall);
    // Segment 3 is stored as result 1, the value from which a replay grants the hat.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1, 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[0], 1);
    EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mMagicHatActive);
    EXPECT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_FREEBALL});
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mNumBalls[0], 5);

    // The stored turn count is 1, but the text says 2 because it adds the shot in progress.
    rules.FinishSlotMachine(mBall, mGreen);
    EXPECT_TRUE(mBall->mHatBall.get() != nullptr);
    EXPECT_TRUE(HasText("Magic Hat!/2 Turns"));
}

TEST_F(SpinFixture, RewardWonWhileActiveShowsThree)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerActive = true;
    rules.DoSlotMachineResult(2, mBall);
    // A reward is worth two turns. With the tripler already running both are stored, so the text
    // reads 2 + 1 = 3; otherwise the current shot uses one up, as in the replay test, where 1 is
    // stored and 2 shown.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0], 2);
    EXPECT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_AAH});
    rules.FinishSlotMachine(mBall, mGreen);
    EXPECT_TRUE(HasText("Score Tripler/3 Turns"));
    EXPECT_TRUE(mBall->mHatBall.get() == nullptr);
}

// The random power comes from the masters of the stages reached, never the lucky spin itself,
// picked by the shot's random number of the green peg's slot.
TEST_F(SpinFixture, RandomPowerByStageAndSlot)
{
    LogicMgr& rules = Rules();
    EXPECT_EQ(rules.GetSlotMachinePowerup(), Vask::POWERUP_GUIDE); // no profile

    struct Case
    {
        // The draw indexes the reached masters with the lucky spin left out. Stage 3 gives guide
        // and multiball, so a draw of 1 is multiball; stage 5 gives guide, multiball, pyramid and
        // fireball, so a draw of 3 is fireball. Stage 0 still leaves guide.
        int firstPack, secondPack, pegsHit, rand1, rand2;
        PowerupType power;
    } const cases[] = {
        {0, 0, 1, 1, 1, Vask::POWERUP_GUIDE},     {3, 0, 1, 0, 1, Vask::POWERUP_MULTIBALL},
        {3, 0, 2, 1, 0, Vask::POWERUP_MULTIBALL}, {3, 0, 2, 0, 1, Vask::POWERUP_GUIDE},
        {5, 0, 1, 0, 3, Vask::POWERUP_FIREBALL},  {0, 15, 1, 0, 2, Vask::POWERUP_PYRAMID},
        {0, 13, 1, 0, 1, Vask::POWERUP_GUIDE},
    };
    for (const Case& c : cases)
    {
        UseProfile(c.firstPack, c.secondPack);
        Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = c.pegsHit;
        Vask::LogicMgrTestAccess::Of(rules).mShotRand1 = c.rand1;
        Vask::LogicMgrTestAccess::Of(rules).mShotRand2 = c.rand2;
        EXPECT_EQ(rules.GetSlotMachinePowerup(), c.power)
            << c.firstPack << " " << c.secondPack << " " << c.pegsHit;
    }

    // After a second power peg the result lands in the second slot and the getter reads that same
    // slot, while the first keeps -1, meaning no result yet.
    Vask::LogicMgrTestAccess::Of(rules).mShotPowerupPegsHit = 2;
    rules.SetSlotMachineResult(0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult2, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1, -1);
    EXPECT_EQ(rules.GetSlotMachineResult(), 0);
}

TEST_F(SpinFixture, SpinShowsTheWheel)
{
    Rules().DoSlotMachine(mBall, mGreen);
    EXPECT_EQ(SoundIds(), std::vector<int>{ResId::SOUND_POWERUP_07_LUCKYSPIN});
    const std::vector<Vask::RulesEvents::LuckySpinWanted> wheels =
        EventsOf<Vask::RulesEvents::LuckySpinWanted>();
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels.front().mBall, mBall);
    EXPECT_EQ(wheels.front().mRir, mGreen);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mSlotMachineResult1, -1);
}

TEST_F(SpinFixture, ReplayAppliesTheRecordedResult)
{
    LogicMgr& rules = Rules();
    Vask::LogicMgrTestAccess::Of(rules).mReplay = true;
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 2;
    rules.DoSlotMachine(mBall, mGreen);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mScoreTriplerTurns[0], 1);
    EXPECT_TRUE(HasText("Score Tripler/2 Turns"));
    EXPECT_EQ(WheelsShown(), 0u);

    // Result 0 grants the random power without the ting; a replay that stored nothing does nothing.
    ForgetEvents();
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 0;
    rules.DoSlotMachine(mBall, mGreen);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_GUIDE][0], 4);
    EXPECT_EQ(SoundCount(ResId::SOUND_TING), 0);

    ForgetEvents();
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = -1;
    rules.DoSlotMachine(mBall, mGreen);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mPowerupTurns[Vask::POWERUP_GUIDE][0], 4);
    EXPECT_TRUE(SoundIds().empty());
}

TEST_F(SpinFixture, HatSpinCreditsItsCarrier)
{
    LogicMgr& rules = Rules();
    mBall->SetHat(true, true);
    ASSERT_EQ(HatObjects(), 1);
    Vask::LogicMgrTestAccess::Of(rules).mReplay = true;
    Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1 = 1;
    // The spin comes from the hat ball itself. The turn is still credited, and the hat count stays
    // 1 because no second hat is made.
    rules.DoSlotMachine(mBall->mHatBall.get(), mGreen);
    EXPECT_EQ(HatObjects(), 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mMagicHatTurns[0], 1);
}

TEST_F(SpinFixture, AutoPlayDrawsTheResult)
{
    LogicMgr& rules = Rules();
    Context().mAutoPlay = 1;
    // The generator is seeded twice with the same value: the first run predicts the draw, the
    // second lets the rules make it. This holds as long as the result is the first number
    // DoSlotMachine draws.
    Vask::gCommonMTRand.SRand(5);
    const int expected = Vask::Rand() % 4;
    Vask::gCommonMTRand.SRand(5);
    rules.DoSlotMachine(mBall, mGreen);
    Context().mAutoPlay = 0;
    // A draw of 0 to 3 picks the segment, and 3 is stored as 1, like the extra ball segment above.
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mSlotMachineResult1, expected == 3 ? 1 : expected);
    EXPECT_EQ(WheelsShown(), 0u);
}

} // namespace
