/*
 * Drives simulated balls through collisions by hand and checks how they score a shot, rate it and
 * decide that it is over. The fixture supplies fake rules and an AIMgr; tests build pegs or
 * polygons, set the frame in the static AIBall::mThinkCount and call NotifyCollision or Update.
 * Frame, powerup, manager and skill level are static and shared by all balls, so they must be set
 * before the call that reads them. Scores depend on peg kind, shooter and orange pegs left, and
 * the rating also grows with the pegs hit earlier.
 */
#include "AIRulesFake.h"

#include "game/Field/CollisionMgr.h"
#include "game/Field/PlayField.h"
#include "game/Field/Poly.h"
#include "game/model/RulesContext.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"

#include <gtest/gtest.h>

using Vask::AIBall;
using Vask::AIMgr;
using Vask::Ball;
using Vask::PhysObj;
using Vask::RirType;
using VaskTest::FakeRules;

namespace
{

// A simulated ball of a search with fake rules, without a board.
class AIBallTest : public ::testing::Test
{
  protected:
    AIBallTest()
    {
        // The static members outlive a test, and several tests change them, so each one is set
        // again here.
        mAI.SetRules(&mRules);
        AIBall::mAIMgr = &mAI;
        AIBall::mThinkCount = 1;
        AIBall::mPowerup = Vask::POWERUP_GUIDE;
        AIBall::mHadPowerup = false;
        AIMgr::mSkillLevel = 0;
        mBall = new AIBall();
        mHold = mBall;
    }
    // mAI goes away with the fixture; without this the static pointer would be left dangling for
    // whatever runs next.
    ~AIBallTest() override { AIBall::mAIMgr = nullptr; }

    // A round rir of a kind at (x, y), not in the rules' lists.
    Ball* MakeRir(RirType type, float x = 100, float y = 100)
    {
        auto* rir = new Ball(true);
        // The list shares ownership, so the plain pointer returned stays valid until the fixture
        // is destroyed.
        mObjects.emplace_back(rir);
        rir->SetIsRir(true);
        rir->SetRirType(type);
        rir->SetPos(x, y);
        return rir;
    }

    // A rir of the rules' level list.
    Ball* AddPeg(RirType type, float x, float y)
    {
        Ball* rir = MakeRir(type, x, y);
        mRules.AddPeg(rir);
        return rir;
    }

    // A plain polygon with an id.
    PhysObj* MakePoly(const std::string& id)
    {
        auto* poly = new Vask::Poly();
        mObjects.emplace_back(poly);
        poly->mId = id;
        return poly;
    }

    void HitAt(int frame, PhysObj* obj)
    {
        // The frame has to be set first, because the ball logs its hits under the value of this
        // static counter.
        AIBall::mThinkCount = frame;
        mBall->NotifyCollision(obj);
    }

    // Members are built in this order and destroyed in reverse: mAI needs the field and the
    // context to exist, and the rules it points to outlive it.
    FakeRules mRules;
    Vask::PlayField mField;
    Vask::RulesContext mContext;
    AIMgr mAI{mField, mContext};
    AIBall* mBall;
    // Owns the ball; mBall is only a shorthand for it.
    Vask::SmartPtr<AIBall> mHold;
    std::vector<Vask::SmartPtr<PhysObj>> mObjects;
};

TEST_F(AIBallTest, StartsAsASimulatedBallThatMeetsNoOtherBall)
{
    EXPECT_FALSE(mBall->mRealBall);
    EXPECT_EQ(mBall->mShapeType, PhysObj::SHAPE_BALL);
    EXPECT_EQ(mBall->mBombFrame, -1);
    EXPECT_EQ(mBall->mBombOrangeLeft, 100);
    AIBall other;
    // Two plain simulated balls do not meet. The Multiball test shows the exception, a ball and
    // its partner.
    EXPECT_FALSE(Vask::CollisionMgr::PairRule(mBall, &other));
}

// The example rating: a computer shooter, 2 orange pegs left, a blue rir as first hit.
TEST_F(AIBallTest, AFirstBlueHitOfTheComputerWithTwoOrangeLeftRates660)
{
    mBall->mOrangeLeft = 2;
    HitAt(7, MakeRir(Vask::RirType_Blue));
    EXPECT_EQ(mBall->mShotScore, 660);
    // On the first hit the rating equals the score, since nothing has been hit before that could
    // raise it.
    EXPECT_EQ(mBall->mRating, 660);
    EXPECT_EQ(mBall->mRirHitFrames[0], 7);
    EXPECT_EQ(mBall->mContactFrames[0], 7);
    EXPECT_EQ(mBall->mOrangeHits, 0);
}

TEST_F(AIBallTest, ValuesFollowKindShooterAndPegsHit)
{
    struct Case
    {
        const char* name;
        RirType type;
        bool computer;
        bool duel;
        int orangeLeft;
        int score;
    };
    // In the duel row the division is done in whole numbers: 100 x 10 / 3 = 333, then x 4 and x 5
    // give 6660.
    const Case cases[] = {
        // 100 x 1.5 = 150, x 10 / 3 = 500, x 10 / 4 = 1250, x 10 (one left before the hit).
        {"last orange by the computer", Vask::RirType_Orange, true, false, 1, 12500},
        {"orange in a duel counts four times", Vask::RirType_Orange, true, true, 5, 333 * 4 * 5},
        {"a purple is capped", Vask::RirType_Purple, false, false, 0, 10000},
        {"a player's green", Vask::RirType_Green, false, false, 20, 50},
        {"the computer's Guide green", Vask::RirType_Green, true, false, 20, 1000},
    };
    for (const Case& c : cases)
    {
        // A new ball for each case, so that each hit is the first and no earlier peg or score has
        // an influence.
        AIBall ball;
        ball.mOrangeLeft = c.orangeLeft;
        mRules.mComputer[1] = c.computer;
        mRules.mDuel = c.duel;
        ball.NotifyCollision(MakeRir(c.type));
        EXPECT_EQ(ball.mShotScore, c.score) << c.name;
    }
}

TEST_F(AIBallTest, TheRatingGrowsWithThePegsAlreadyHit)
{
    // With a player as shooter and 20 orange pegs left, the plain values of 10 for blue and 100
    // for orange apply.
    mRules.mComputer[1] = false;
    mBall->mOrangeLeft = 20;
    HitAt(1, MakeRir(Vask::RirType_Blue, 10, 10));
    HitAt(2, MakeRir(Vask::RirType_Blue, 30, 10));
    HitAt(3, MakeRir(Vask::RirType_Orange, 50, 10));
    // 10; 10 (t = 10 + 20); 100 (t = 200 + 120).
    EXPECT_EQ(mBall->mShotScore, 120);
    // Each hit adds its value times the pegs hit before it, plus the shot score including itself:
    // 10 x 0 + 10, then 10 x 1 + 20, then 100 x 2 + 120. The sum is 360.
    EXPECT_EQ(mBall->mRating, 10 + 30 + 320);
    EXPECT_EQ(mBall->mOrangeHits, 1);
    EXPECT_EQ(mBall->mOrangeLeft, 19);
    EXPECT_EQ(mBall->mOrangeFrames[0], 3);
}

TEST_F(AIBallTest, APegHitBeforeTheShotIsNeitherScoredNorLoggedAsAHit)
{
    Ball* rir = MakeRir(Vask::RirType_Blue);
    rir->mRirInfo->mHit = true;
    HitAt(4, rir);
    // The contact log takes in each peg touched, the hit log only those that still count, which is
    // why the two differ here.
    EXPECT_EQ(mBall->mContactFrames[0], 4);
    EXPECT_EQ(mBall->mRirHitFrames[0], -1);
    EXPECT_EQ(mBall->mRating, 0);
}

TEST_F(AIBallTest, ACrumbleRirHitFourTimesScoresOnceAndGoes97FramesAfterItsThirdHit)
{
    Ball* rir = MakeRir(Vask::RirType_Blue);
    rir->mRirInfo->mCrumble = true;
    mBall->mOrangeLeft = 20;
    HitAt(10, rir);
    const int score = mBall->mShotScore;
    EXPECT_GT(score, 0);
    HitAt(20, rir);
    HitAt(30, rir);
    // mHitPegs is keyed by the peg's info record. From the third hit on, its value is the frame
    // from which the peg's remaining time is counted.
    EXPECT_EQ(mBall->mHitPegs[rir->mRirInfo.get()], 30) << "the third hit stores its frame";
    HitAt(40, rir);
    EXPECT_EQ(mBall->mShotScore, score) << "scored on the first contact only";
    EXPECT_EQ(mBall->mHitPegs[rir->mRirInfo.get()], 30);
    // The fourth contact falls within the 96 frames in which the peg is still solid, but it raises
    // neither the score nor this count.
    EXPECT_EQ(mBall->mRirHitCount, 3);

    AIBall::mThinkCount = 30 + 96;
    EXPECT_TRUE(mBall->IsCollidableWith(rir)) << "still solid 96 frames after the third hit";
    AIBall::mThinkCount = 30 + 97;
    EXPECT_FALSE(mBall->IsCollidableWith(rir)) << "gone from the 97th";
}

TEST_F(AIBallTest, AFireballTouchingTheCoverTwiceGains5000OnceAndIsFinished)
{
    mBall->SetFireball(true);
    PhysObj* cover = MakePoly("freeballcover");
    HitAt(5, cover);
    EXPECT_EQ(mBall->mRating, 5000);
    // The first touch pays out and lets the ball go on; only the second ends the shot.
    EXPECT_EQ(mBall->mDoneState, AIBall::DONE_RUNNING);
    HitAt(6, cover);
    EXPECT_EQ(mBall->mRating, 5000);
    EXPECT_EQ(mBall->mDoneState, AIBall::DONE_FINISHED);
}

TEST_F(AIBallTest, FieldPartsFinishOrRateTheShotBySkill)
{
    struct Case
    {
        const char* id;
        int skill;
        bool fireball;
        int orangeLeft;
        bool finished;
        int rating;
    };
    // Each case starts from a rating of 1000. The fireball on the freeball adds 5000, and the
    // freeball at skill 10 with one orange left costs 15000. Where the shot is finished, the
    // rating stays at 1000. The wall shows that other polygons do nothing.
    const Case cases[] = {
        {"flipper", 10, false, 5, true, 1000},    {"freeball", 0, false, 5, true, 1000},
        {"freeball", 0, true, 5, false, 6000},    {"freeball", 10, false, 1, false, 1000 - 15000},
        {"bumperhole", -1, false, 5, true, 1000}, {"bumperhole", 10, false, 2, false, 100},
        {"wall", 10, false, 2, false, 1000},
    };
    for (const Case& c : cases)
    {
        AIBall ball;
        // The skill level is static, so it holds for the ball made just above and for those after
        // it.
        AIMgr::mSkillLevel = c.skill;
        mRules.mDuel = true;
        ball.mRating = 1000;
        ball.mOrangeLeft = c.orangeLeft;
        if (c.fireball)
            ball.SetFireball(true);
        ball.NotifyCollision(MakePoly(c.id));
        EXPECT_EQ(ball.mDoneState == AIBall::DONE_FINISHED, c.finished) << c.id << " skill " << c.skill;
        EXPECT_EQ(ball.mRating, c.rating) << c.id << " skill " << c.skill;
    }
}

TEST_F(AIBallTest, ASpawnedMultiballBallSharesItsOrangeHitsAndRatingWithItsPartner)
{
    AIMgr::mSkillLevel = 10;
    mRules.mComputer[1] = false;
    AIBall::mPowerup = Vask::POWERUP_MULTIBALL;
    // The ball's place relative to the peg matters: the spawned ball starts at the peg, and its
    // sideways speed points towards the side on which the peg lies.
    mBall->SetAbsPos(100, 50);
    mBall->mOrangeLeft = 20;
    Ball* green = MakeRir(Vask::RirType_Green, 80, 100);
    HitAt(3, green);
    ASSERT_EQ(mAI.mBalls.size(), 1u);
    // The manager's list owns the new ball; this plain pointer is good only until the list is
    // cleared.
    AIBall* spawned = mAI.mBalls.front().get();
    EXPECT_TRUE(spawned->mIsSpawned);
    EXPECT_EQ(spawned->mPartner, mBall);
    EXPECT_EQ(mBall->mPartner, spawned);
    // Both balls change from simulated to real, which goes with their being able to hit each
    // other, as checked further down.
    EXPECT_TRUE(mBall->mRealBall && spawned->mRealBall);
    EXPECT_EQ(spawned->GetX(), 80);
    EXPECT_EQ(spawned->mVelX, -0.5f) << "the rir lies left of the ball";
    EXPECT_EQ(spawned->mVelY, -3.0f);
    EXPECT_FALSE(mBall->IsCollidableWith(green)) << "a Multiball green passes once hit";

    const int rating = mBall->mRating;
    const int spawnedRating = spawned->mRating;
    AIBall::mThinkCount = 9;
    spawned->NotifyCollision(MakeRir(Vask::RirType_Orange, 200, 200));
    // Only the spawned ball touched the orange peg, yet both balls count it, so neither goes on
    // rating with a stale number of pegs left.
    EXPECT_EQ(spawned->mOrangeLeft, 19);
    EXPECT_EQ(mBall->mOrangeLeft, 19);
    EXPECT_EQ(mBall->mOrangeHits, 1);
    EXPECT_GT(spawned->mRating, spawnedRating);
    EXPECT_EQ(mBall->mRating - rating, spawned->mRating - spawnedRating) << "the partner gains the same t";
    EXPECT_TRUE(mBall->IsCollidableWith(spawned));
    AIBall stranger;
    // Made real as well, so that the refusal below is due to the partner rule and not to this
    // flag.
    stranger.mRealBall = true;
    EXPECT_FALSE(mBall->IsCollidableWith(&stranger)) << "a partnered ball meets only its partner";
    // This has to come last, since it lets go of the ball that spawned points to.
    mAI.Clear();
}

TEST_F(AIBallTest, SpaceBlastAndFlowerPowerScoreTheRulesPegsNearTheGreen)
{
    mRules.mComputer[1] = false;
    mBall->mOrangeLeft = 20;
    AddPeg(Vask::RirType_Blue, 150, 100);   // 50 away
    AddPeg(Vask::RirType_Blue, 300, 100);   // too far
    AddPeg(Vask::RirType_Orange, 100, 190); // 90 away
    // Only 20 away, so it is its being invisible that keeps it out of the blast.
    Ball* hidden = AddPeg(Vask::RirType_Orange, 120, 100);
    hidden->mVisible = false;

    AIBall::mPowerup = Vask::POWERUP_SPACEBLAST;
    HitAt(2, MakeRir(Vask::RirType_Green, 100, 100));
    EXPECT_EQ(mBall->mHitPegs.size(), 3u) << "the green and the two live pegs in reach";
    EXPECT_EQ(mBall->mOrangeHits, 1);

    // A second ball starts with no pegs hit, so what mBall hit does not count against it.
    AIBall flower;
    flower.mOrangeLeft = 20;
    AIBall::mPowerup = Vask::POWERUP_FLOWERPOWER;
    // With the two orange pegs added above, hidden one included, the rules' list now has 8. A
    // fifth of that is 1.6, and mOrangeLeft, still 20 for this ball, does not enter into it.
    for (float x : {400.0f, 500.0f, 600.0f, 700.0f, 800.0f, 900.0f})
        AddPeg(Vask::RirType_Orange, x, 400);
    // 8 orange pegs left: ceil(1.6) = 2, the nearest first.
    flower.NotifyCollision(MakeRir(Vask::RirType_Green, 350, 400));
    EXPECT_EQ(flower.mOrangeHits, 2);
    // The frame is still 2 from HitAt above, as nothing has moved the static counter on.
    EXPECT_EQ(flower.mOrangeFrames[0], 2);
}

TEST_F(AIBallTest, AnArmedTimeBombKeepsTheBestExplosionAndOutlivesTheBudget)
{
    AIMgr::mSkillLevel = 10;
    mBall->mOrangeLeft = 5;
    // A value of 0 arms the bomb; a new ball has -1. Once an explosion is kept, the field holds
    // its frame.
    mBall->mBombFrame = 0;
    AddPeg(Vask::RirType_Orange, 100, 100);
    AddPeg(Vask::RirType_Blue, 140, 100);

    mBall->SetAbsPos(500, 500);
    AIBall::mThinkCount = 520;
    mBall->Update();
    EXPECT_EQ(mBall->mBombFrame, 0) << "nothing in reach: no explosion is kept";
    EXPECT_EQ(mBall->mDoneState, AIBall::DONE_RUNNING) << "an armed bomb runs past 500 frames";

    // Moves the ball within reach of both pegs, 10 away from the orange one and 30 from the blue
    // one.
    mBall->SetAbsPos(110, 100);
    mBall->SetVelocity(0, 0);
    AIBall::mThinkCount = 540;
    mBall->Update();
    // Orange: 100 x 5 = 500 (r 500); blue with 4 left: 10 x 5 = 50 (s 550, r 500 + 50 + 550).
    EXPECT_EQ(mBall->mBombFrame, 540);
    // The explosion is rated by the same rule as ordinary hits: 500 for the orange peg, then 50 x
    // 1 + 550 = 600 for the blue one.
    EXPECT_EQ(mBall->mBombRating, 1100);
    EXPECT_EQ(mBall->mBombOrangeLeft, 4);

    // Without an armed bomb a ball is stopped by the frame limit, and 501 is the first frame past
    // it.
    AIBall plain;
    AIBall::mThinkCount = 501;
    plain.Update();
    EXPECT_EQ(plain.mDoneState, AIBall::DONE_FINISHED);
}

TEST_F(AIBallTest, CopyAttributesSharesTheLogicCopiesButNotTheirContacts)
{
    mBall->mLogicObjects.emplace_back(MakePoly("gate"));
    mBall->mLogicContacts.assign(1, true);
    mBall->mRating = 77;
    // The map is keyed by the peg's info pointer, so the copy refers to the same pegs and not to
    // copies of them.
    mBall->mHitPegs[MakeRir(Vask::RirType_Blue)->mRirInfo.get()] = 3;
    AIBall copy;
    copy.CopyAttributes(mBall);
    EXPECT_EQ(copy.mRating, 77);
    EXPECT_EQ(copy.mHitPegs, mBall->mHitPegs);
    EXPECT_EQ(copy.mLogicObjects.front().get(), mBall->mLogicObjects.front().get());
    // The flags keep one entry for each logic object but start as false, so the copy has to make
    // its own contacts.
    EXPECT_EQ(copy.mLogicContacts, std::vector<bool>{false});
}

} // namespace
