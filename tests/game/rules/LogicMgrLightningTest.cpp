#include "game/Catalogue/Resources.h"
#include "game/Field/Hole.h"
#include "game/rules/LightningOrb.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tests/game/rules/RulesFieldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Vask::Ball;
using Vask::LightningOrb;
using Vask::PhysObj;
using Vask::RirType_Blue;
using Vask::RirType_Orange;
namespace ResId = Vask::ResId;
using Bolt = Vask::RulesEvents::LightningBolt;

// The struck peg at (400, 100) with the orb straight below it at (400, 500): the beam runs down
// the field, its edges spreading 7 units either side of the orb.
class LightningFixture : public VaskTest::RulesFieldFixture
{
  protected:
    void Begin(const std::string& options)
    {
        Start(options);
        Vask::LogicMgrTestAccess::Of(Rules()).mPegs.clear();
        Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.clear();
        Vask::LogicMgrTestAccess::Of(Rules()).mOtherPegs.clear();
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        Rules().SetState(Vask::LOGIC_SHOT);
        Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mX = 400;
        Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mY = 500;
        mBall = AddBall(400, 90);
        mStruck = AddPeg(RirType_Blue, 400, 100);
    }
    // Strikes from the struck peg as a hit of the electrified ball does.
    void Strike()
    {
        ++mListener.mUpdates;
        mBall->mElectrified = true;
        Rules().RirHit(mBall, mStruck, false);
    }
    // The bolts the rules asked for that the screen draws (those from a peg), in order.
    std::vector<Bolt> Bolts()
    {
        std::vector<Bolt> bolts;
        for (const Bolt& bolt : EventsOf<Bolt>())
            if (bolt.mFrom != nullptr)
                bolts.push_back(bolt);
        return bolts;
    }
    // The pegs of the chain in the order their bolts were added.
    std::vector<PhysObj*> Chain()
    {
        std::vector<PhysObj*> chain;
        for (const Bolt& bolt : Bolts())
            if (bolt.mTo != nullptr)
                chain.push_back(bolt.mTo);
        return chain;
    }
    // The start of each bolt.
    std::vector<int> BoltDelays()
    {
        std::vector<int> delays;
        for (const Bolt& bolt : Bolts())
            delays.push_back(bolt.mDelay);
        return delays;
    }
    bool IsHit(PhysObj* peg) { return peg->mRirInfo->mHit; }

    Ball* mBall = nullptr;
    PhysObj* mStruck = nullptr;
};

TEST_F(LightningFixture, ChainTakesTheBeamThenTheWideningSearchNearestFirst)
{
    Begin("set level none\n");
    PhysObj* below = AddPeg(RirType_Blue, 400, 300);   // inside the beam
    PhysObj* near = AddPeg(RirType_Orange, 400, 180);  // inside the beam
    PhysObj* right = AddPeg(RirType_Blue, 430, 250);   // 27.4 from edge b: taken at radius 17.5
    PhysObj* left = AddPeg(RirType_Orange, 372, 400);  // 22.7 from edge a: taken at radius 11
    PhysObj* far = AddPeg(RirType_Blue, 340, 200);     // 58.3 from edge a: beyond reach
    PhysObj* behind = AddPeg(RirType_Blue, 400, 50);   // before the struck peg
    PhysObj* earlier = AddPeg(RirType_Blue, 400, 350); // hit before
    PhysObj* hidden = AddPeg(RirType_Blue, 400, 360);  // switched off by a fireball
    earlier->mRirInfo->SetHit(true);
    hidden->SetActive(false);
    AddPeg(RirType_Orange, 100, 500); // keeps the fever away

    Strike();
    const std::vector<PhysObj*> expected{near, right, below, left};
    EXPECT_EQ(Chain(), expected);
    for (PhysObj* peg : expected)
        EXPECT_TRUE(IsHit(peg));
    for (PhysObj* peg : {far, behind, hidden})
        EXPECT_FALSE(IsHit(peg));
    EXPECT_FALSE(mBall->mElectrified) << "the chain's own hits start no chain";
    EXPECT_GE(LongestShake(), 40);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotPegsHit, 5);
}

TEST_F(LightningFixture, BoltsFollowOneAnotherOverThirtySteps)
{
    struct Case
    {
        int pegs;
        std::vector<int> delays; // each bolt's start, the last one to the orb
    } const cases[] = {{1, {0, 30}}, {4, {0, 7, 15, 22, 30}}};
    for (const Case& c : cases)
    {
        Begin("set level none\n");
        for (int i = 0; i < c.pegs; ++i)
            AddPeg(RirType_Blue, 400, 150.0f + 40.0f * static_cast<float>(i));
        Strike();
        EXPECT_EQ(BoltDelays(), c.delays) << c.pegs;
        const std::vector<Bolt> bolts = Bolts();
        ASSERT_EQ(bolts.size(), static_cast<size_t>(c.pegs + 1));
        EXPECT_EQ(bolts.back().mTo, nullptr) << "the last bolt ends in the orb";
        EXPECT_EQ(bolts.back().mFrom, bolts[bolts.size() - 2].mTo);
    }
}

TEST_F(LightningFixture, FireballChainBoltsBurnButNotTheLastOne)
{
    Begin("set level none\n");
    AddPeg(RirType_Blue, 400, 200);
    mBall->mFireball = true;
    Strike();
    const std::vector<Bolt> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_TRUE(bolts[0].mFire);
    EXPECT_FALSE(bolts[1].mFire);
}

TEST_F(LightningFixture, WideningStopsWhenTheHitsReachTheShrinkingLimit)
{
    // Pegs inside the beam, then one 10.4 units from edge a (taken at radius 0.5): with 16
    // inside the limit of 17 is not reached after the first widening and it joins; with 17
    // the limit is reached and the search stops before radius 0.5.
    for (int inside : {16, 17})
    {
        Begin("set level none\n");
        for (int i = 0; i < inside; ++i)
            AddPeg(RirType_Blue, 400, 120.0f + 20.0f * static_cast<float>(i));
        // Edge a at y = 300 runs through x = 396.5; 10.4 units to its left, blue size 10.
        PhysObj* edge = AddPeg(RirType_Blue, 396.5f - 10.4f * 400.06f / 400.0f, 300);
        Strike();
        EXPECT_EQ(IsHit(edge), inside == 16) << inside;
        EXPECT_EQ(static_cast<int>(Chain().size()), inside + (inside == 16 ? 1 : 0));
    }

    // Taken in one step, all stay although they exceed the limit.
    Begin("set level none\n");
    for (int i = 0; i < 20; ++i)
        AddPeg(RirType_Blue, 400, 120.0f + 18.0f * static_cast<float>(i));
    Strike();
    EXPECT_EQ(Chain().size(), 20u);
}

TEST_F(LightningFixture, TwelvePegsInTheChainAreAStyleShot)
{
    for (int inside : {11, 12})
    {
        Begin("set level none\n");
        for (int i = 0; i < inside; ++i)
            AddPeg(RirType_Blue, 400, 120.0f + 20.0f * static_cast<float>(i));
        Strike();
        ASSERT_EQ(static_cast<int>(Chain().size()), inside);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mLevelStyleShots[Vask::STYLESHOT_SHOCKITTOME],
                  inside == 12 ? 1 : 0)
            << inside;
    }
}

TEST_F(LightningFixture, NoCandidateGivesOnlyTheSoundAndTheShake)
{
    Begin("set level none\n");
    AddPeg(RirType_Blue, 100, 500);
    Strike();
    EXPECT_TRUE(Chain().empty());
    EXPECT_TRUE(Bolts().empty());
    EXPECT_EQ(LongestShake(), 40);
    EXPECT_EQ(SoundCount(ResId::SOUND_POWERUP_LIGHTNING_HIT), 1);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mState, LightningOrb::kIdle);
}

TEST_F(LightningFixture, OrbOverTheBucketIsStruck)
{
    Begin("");
    Vask::Hole* bucket = Bucket();
    ASSERT_NE(bucket, nullptr);
    AddPeg(RirType_Blue, 400, 200);
    Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mStateTimer = 17;
    Strike();
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mState, LightningOrb::kStruck);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mStateTimer, 0);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mLightningOrb->mX, static_cast<int>(bucket->GetXPos()));
}

TEST_F(LightningFixture, HintWeightsFallWithTheDistanceFromTheNearerEdge)
{
    Begin("set level none\n");
    PhysObj* below = AddPeg(RirType_Blue, 400, 300);
    PhysObj* near = AddPeg(RirType_Orange, 400, 180);
    AddPeg(RirType_Blue, 430, 250); // 27.4 from edge b: beyond 15 + 10
    PhysObj* left = AddPeg(RirType_Orange, 372, 400);
    AddPeg(RirType_Blue, 400, 50);

    std::vector<PhysObj*> pegs;
    std::vector<float> weights;
    Rules().getLightningHintPegs(*mStruck, pegs, weights);
    const std::vector<PhysObj*> expected{mStruck, below, near, left};
    EXPECT_EQ(pegs, expected);
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_FLOAT_EQ(weights[0], 1.0f) << "the aimed-at peg lies on its own beam";
    EXPECT_NEAR(weights[1], 1.0f - 3.4994f / 25.0f, 1e-4f);
    EXPECT_NEAR(weights[2], 1.0f - 1.39979f / 27.0f, 1e-4f);
    EXPECT_NEAR(weights[3], 1.0f - 22.7474f / 27.0f, 1e-4f);

    // A hit peg is never hinted, the aimed-at one included.
    mStruck->mRirInfo->SetHit(true);
    pegs.clear();
    weights.clear();
    Rules().getLightningHintPegs(*mStruck, pegs, weights);
    EXPECT_EQ(pegs.size(), 3u);
}

} // namespace
