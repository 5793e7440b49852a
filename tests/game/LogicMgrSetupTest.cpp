#include "framework/core/MTRand.h"
#include "game/LogicMgr.h"
#include "game/PlayerInfo.h"
#include "game/SkelvanderApp.h"
#include "tests/game/LogicMgrFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;
using Vask::RirType;
using Vask::RirType_Blue;
using Vask::RirType_Green;
using Vask::RirType_Orange;
using Vask::RirType_Purple;

class SetupFixture : public Vask::Testing::RulesFixture
{
  protected:
    void SetUp() override
    {
        Start("set level none\n");
        Rules().mNumBalls[0] = 5;
        mBall = AddBall(300, 100);
    }
    void TearDown() override
    {
        Vask::SkelvanderApp::mGameLevelPack = 0;
        RulesFixture::TearDown();
    }
    void Hit(PhysObj* peg)
    {
        ++App().mUpdateCount;
        Rules().RirHit(mBall, peg, false);
    }
    // The pegs of a type among pegs.
    static int CountOf(const std::vector<PhysObj*>& pegs, RirType type)
    {
        int count = 0;
        for (const PhysObj* peg : pegs)
            count += peg->mRirInfo->mType == type ? 1 : 0;
        return count;
    }

    Ball* mBall = nullptr;
};

// --- The purple peg ---

TEST_F(SetupFixture, PurplePegMovesToAnotherBluePegAfterAShotThatHitAPeg)
{
    LogicMgr& rules = Rules();
    AddPeg(RirType_Orange, 20, 500);
    std::vector<PhysObj*> blues;
    for (int i = 0; i < 4; ++i)
        blues.push_back(AddPeg(RirType_Blue, 100 + 50 * i, 200));
    rules.SetState(Vask::LOGIC_NONE);
    rules.MakeScoreRir();
    ASSERT_NE(rules.mScoreRir.get(), nullptr);
    EXPECT_EQ(CountOf(blues, RirType_Purple), 1);
    EXPECT_EQ(rules.mScoreRir->mRirInfo->mFlashCnt, 0) << "no flash during the level set-up";

    for (int turn = 0; turn < 6; ++turn)
    {
        PhysObj* before = rules.mScoreRir.get();
        rules.BeginTurn(false); // no peg hit: it stays
        EXPECT_EQ(rules.mScoreRir.get(), before);
        rules.mShotPegsHit = 1;
        rules.BeginTurn(false);
        EXPECT_NE(rules.mScoreRir.get(), before) << turn;
        EXPECT_EQ(before->mRirInfo->mType, RirType_Blue) << turn;
        EXPECT_EQ(CountOf(blues, RirType_Purple), 1) << turn;
        EXPECT_GT(rules.mScoreRir->mRirInfo->mFlashCnt, 0) << turn;
    }

    // A lit purple peg keeps its colour; the next purple is another peg.
    rules.SetState(Vask::LOGIC_SHOT);
    PhysObj* lit = rules.mScoreRir.get();
    Hit(lit);
    rules.MakeScoreRir();
    EXPECT_EQ(lit->mRirInfo->mType, RirType_Purple);
    EXPECT_NE(rules.mScoreRir.get(), lit);

    // With no blue peg left the purple peg stays where it is.
    for (PhysObj* peg : blues)
        if (peg->mRirInfo->mType == RirType_Blue)
            Hit(peg);
    PhysObj* last = rules.mScoreRir.get();
    rules.MakeScoreRir();
    EXPECT_EQ(rules.mScoreRir.get(), last);
}

TEST_F(SetupFixture, PurplePegNeverLandsOnOrangeOrGreenAndTakesALevelsOwnPurple)
{
    LogicMgr& rules = Rules();
    std::vector<PhysObj*> others = {AddPeg(RirType_Green, 100, 100), AddPeg(RirType_Blue, 200, 100)};
    AddPeg(RirType_Orange, 300, 100);
    for (int i = 0; i < 20; ++i)
    {
        rules.MakeScoreRir();
        EXPECT_EQ(rules.mScoreRir.get(), others[1]) << "the only blue peg, or the purple it became";
    }

    // A purple peg the level placed is taken as it is, without a draw.
    Start("set level none\n");
    PhysObj* placed = AddPeg(RirType_Purple, 100, 100);
    AddPeg(RirType_Blue, 200, 100);
    const unsigned long drawn = Vask::gCommonMTRand.GetDrawCount();
    Rules().MakeScoreRir();
    EXPECT_EQ(Rules().mScoreRir.get(), placed);
    EXPECT_EQ(Vask::gCommonMTRand.GetDrawCount(), drawn);
}

TEST_F(SetupFixture, NewPlayersFirstLevelsOfAPackHaveNoPurplePeg)
{
    struct Case
    {
        int pack, stagesPlayed, maxLevel;
        bool purple;
    } const cases[] = {
        {0, 0, 0, false}, {0, 0, 2, false}, {0, 0, 3, true}, {0, 1, 0, true},
        {1, 0, 1, false}, {1, 0, 2, true},  {1, 1, 0, true},
    };
    for (const Case& c : cases)
    {
        Start("set level none\n");
        Vask::SkelvanderApp::mGameLevelPack = c.pack;
        Vask::PlayerInfo profile;
        profile.mPackFirstStage = c.pack == 1 ? 11 : 0;
        profile.SetmMaxStage(profile.mPackFirstStage + c.stagesPlayed);
        profile.SetmMaxLevel(c.maxLevel);
        App().mPlayerInfo = &profile;
        AddPeg(RirType_Blue, 100, 200);
        Rules().MakeScoreRir();
        EXPECT_EQ(Rules().mScoreRir.get() != nullptr, c.purple)
            << c.pack << " " << c.stagesPlayed << " " << c.maxLevel;
        Stop();
    }
    // Without a profile nothing is held back.
    Start("set level none\n");
    AddPeg(RirType_Blue, 100, 200);
    Rules().MakeScoreRir();
    EXPECT_NE(Rules().mScoreRir.get(), nullptr);
}

} // namespace
